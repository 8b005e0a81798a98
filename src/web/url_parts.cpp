#include "web/url_parts.h"

#include <algorithm>
#include <cstdint>

#include "platform/text.h"

namespace web {

namespace {
constexpr std::string_view kHttp = "http://";
}  // namespace

UrlParts SplitUrl(std::string_view url) {
  UrlParts parts;
  const std::size_t host_start = platform::StartsWithNoCase(url, kHttp) ? kHttp.size() : 0;
  const std::size_t slash = url.find('/', host_start);
  std::string_view host_text = url.substr(
      host_start, slash == std::string_view::npos ? std::string_view::npos : slash - host_start);
  const std::size_t colon = host_text.find(':');
  if (colon != std::string_view::npos) {
    // A port that does not read as a number gives 0, and the connection
    // to it fails like any other.
    const int64_t port = platform::ToInt64(host_text.substr(colon + 1));
    parts.port = (port < 0 || port > 65535) ? 0 : static_cast<int>(port);
    host_text = host_text.substr(0, colon);
  }
  parts.host = platform::AsciiLower(host_text);
  parts.object = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
  return parts;
}

std::string CookieHost(std::string_view host) {
  if (platform::StartsWithNoCase(host, "http://")) {
    host.remove_prefix(7);
  } else if (platform::StartsWithNoCase(host, "https://")) {
    host.remove_prefix(8);
  }
  host = host.substr(0, host.find('/'));
  host = host.substr(0, host.find(':'));
  return platform::AsciiLower(host);
}

}  // namespace web
