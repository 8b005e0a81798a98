// SPDX-License-Identifier: GPL-3.0-or-later
// URLs and cookies come from outside: a redirect's Location, a page's
// Set-Cookie lines, the cookie text the store hands back. The URL is split
// as a request would be made from it; a response's cookies are filed for
// a host and read back; a cookie's value is read out of a cookie text. No
// network: libcurl's URL parser and cookie engine work on their own.
#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "web/cookie_store.h"
#include "web/url_parts.h"

namespace {

bool HasUpper(const std::string& text) {
  for (const char c : text) {
    if (c >= 'A' && c <= 'Z') return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string url = input.ConsumeRandomLengthString(512);
  const std::string name = input.ConsumeRandomLengthString(32);
  const std::string headers = input.ConsumeRemainingBytesAsString();

  if (const std::optional<web::UrlParts> parts = web::SplitUrl(url)) {
    FUZZ_CHECK(!HasUpper(parts->host));
    FUZZ_CHECK(parts->port >= 0 && parts->port <= 65535);
    FUZZ_CHECK(!parts->object.empty() && parts->object[0] == '/');
    FUZZ_CHECK(parts->object.find('#') == std::string::npos);
  }
  const std::string host = web::CookieHost(url);
  FUZZ_CHECK(!HasUpper(host));
  FUZZ_CHECK(host.find('/') == std::string::npos);

  // The headers as a response's, filed for the host and read back (a store
  // of its own for each input).
  if (!host.empty()) {
    web::CookieStore store;
    store.FileResponseCookies(host, headers);
    const std::string text = store.CookieText(host);
    FUZZ_CHECK(text.find_first_of("\r\n\t") == std::string::npos);
    const std::string value = web::CookieValue(text, name);
    if (name.empty()) FUZZ_CHECK(value == text);
    FUZZ_CHECK(value.size() <= text.size());
  }
  // A cookie text of any shape: a value ends before the next ";".
  const std::string value = web::CookieValue(headers, name);
  if (!name.empty()) FUZZ_CHECK(value.find(';') == std::string::npos);

  // Header completion keeps the caller's lines and adds what is missing.
  const std::string completed =
      web::CompleteHeaders(name, url, !headers.empty(), headers.size(), web::FetchForm::kInline);
  FUZZ_CHECK(completed.compare(0, name.size(), name) == 0);
  return 0;
}
