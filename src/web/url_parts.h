// SPDX-License-Identifier: GPL-3.0-or-later
// Text helpers of the HTTP client: splitting a request URL, completing
// the caller's header lines, and reading one cookie out of a cookie text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace web {

// The parts a request is made from. `host` is lower-cased and carries no
// port; `object` is the path with the query, "/" when the URL has none.
struct UrlParts {
  std::string host;
  int port = 80;
  std::string object;
};

// "http://host[:port]/path?query", read by libcurl's URL parser; the
// "http://" prefix may be missing, in which case the host starts at the
// beginning of the text. An empty port is the default one, as in any URL.
// Nothing when libcurl refuses the URL (a port that is no number or above
// 65535, a host it cannot hold): such a request fails without connecting.
// A fragment ("#...") is never sent, so it is not part of the object.
std::optional<UrlParts> SplitUrl(std::string_view url);

// The host a cookie is looked up for: a leading "http://" or "https://"
// (any case) dropped, cut at the first "/", the port cut off, lower case;
// "" when there is no host to read.
std::string CookieHost(std::string_view host);

// Which of the two fetch forms completes the headers: they differ only in
// how a POST body's Content-Type is added.
enum class FetchForm { kWorker, kInline };

// The caller's header text `headers` (complete lines, each ending CR LF)
// with the lines every request carries appended when missing: Accept,
// Referer (the URL exactly as the caller gave it), Accept-Language, and for
// a POST with a body, Content-Type and Content-Length (`body_length` bytes).
// Every "missing" test is a case-insensitive substring search in the
// caller's text.
std::string CompleteHeaders(std::string_view headers, std::string_view url, bool is_post,
                            std::size_t body_length, FetchForm form);

// The value of cookie `name` in a cookie text "n1=v1; n2=v2": the first
// cookie whose name is exactly `name` (same letters, same case), from past
// its "=" to the next ";", or to the end. An empty name gives the whole
// text; a name that no cookie has gives "".
std::string CookieValue(std::string_view cookie_text, std::string_view name);

}  // namespace web
