// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/url_parts.h"

#include <curl/curl.h>

#include <memory>

#include "platform/text.h"
#include "platform/wipe.h"
#include "web/transfer.h"

namespace web {

namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

struct PartDeleter {
  void operator()(char* part) const { curl_free(part); }
};

// One part of a parsed URL; nothing when the URL has none.
std::optional<std::string> Part(CURLU* url, CURLUPart which, unsigned flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, flags) != CURLUE_OK || text == nullptr) return std::nullopt;
  const std::unique_ptr<char, PartDeleter> owned(text);
  return std::string(text);
}

// The URL as libcurl reads it, with "http://" put in front when the text
// does not start with a scheme of its own. Paths stay as they are written
// (no "/../" folding, no encoding), as the request sends them.
// A URL may carry a secret (the sign-in's login digest): the copies made
// here are wiped, and libcurl's are wiped when it frees them
// (SetUpLibcurl).
UrlHandle Parse(std::string_view url, bool any_scheme) {
  SetUpLibcurl();
  UrlHandle handle(curl_url());
  if (!handle) return nullptr;
  const bool has_scheme = platform::StartsWithNoCase(url, "http://") ||
                          (any_scheme && platform::StartsWithNoCase(url, "https://"));
  std::string text;
  text.reserve(url.size() + 7);
  if (!has_scheme) text.append("http://");
  text.append(url);
  constexpr unsigned kFlags = CURLU_NON_SUPPORT_SCHEME | CURLU_PATH_AS_IS | CURLU_ALLOW_SPACE;
  const CURLUcode set = curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), kFlags);
  platform::Wipe(text);
  if (set != CURLUE_OK) return nullptr;
  return handle;
}

}  // namespace

std::optional<UrlParts> SplitUrl(std::string_view url) {
  const UrlHandle handle = Parse(url, /*any_scheme=*/false);
  if (!handle) return std::nullopt;
  const std::optional<std::string> host = Part(handle.get(), CURLUPART_HOST);
  const std::optional<std::string> port = Part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!host || !port) return std::nullopt;
  UrlParts parts;
  parts.host = platform::AsciiLower(*host);
  parts.port = static_cast<int>(platform::ToInt64(*port));
  std::string path = Part(handle.get(), CURLUPART_PATH).value_or("/");
  std::optional<std::string> query = Part(handle.get(), CURLUPART_QUERY);
  parts.object.reserve(path.size() + (query ? 1 + query->size() : 0));
  parts.object.append(path);
  if (query) parts.object.append("?").append(*query);
  platform::Wipe(path);
  if (query) platform::Wipe(*query);
  return parts;
}

std::string CookieHost(std::string_view host) {
  const UrlHandle handle = Parse(host, /*any_scheme=*/true);
  if (!handle) return "";
  return platform::AsciiLower(Part(handle.get(), CURLUPART_HOST).value_or(""));
}

}  // namespace web
