// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text.h"
#include "web/url_parts.h"

namespace web {

std::string CompleteHeaders(std::string_view headers, std::string_view url, bool is_post,
                            std::size_t body_length, FetchForm form) {
  const auto lacks = [headers](std::string_view name) {
    return platform::FindNoCase(headers, name) == std::string_view::npos;
  };
  // The Referer line repeats the URL, which may carry a secret: the text is
  // made in one buffer of its full size, so no shorter copy of it is freed
  // on the way (the request wipes it when it goes).
  std::string completed;
  completed.reserve(headers.size() + url.size() + 512);
  completed.append(headers);
  if (lacks("Accept: ")) {
    completed +=
        "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
        "application/x-shockwave-flash, application/vnd.ms-excel, "
        "application/vnd.ms-powerpoint, application/msword, */*\r\n";
  }
  // Every request names itself as its referrer.
  if (lacks("Referer: ")) {
    completed += "Referer: ";
    completed += url;
    completed += "\r\n";
  }
  if (lacks("Accept-Language: ")) completed += "Accept-Language: zh-cn\r\n";
  if (is_post && body_length > 0) {
    if (form == FetchForm::kInline || lacks("Content-Type: ")) {
      completed += "Content-Type: application/x-www-form-urlencoded\r\n";
    }
    completed += "Content-Length: " + std::to_string(body_length) + "\r\n";
  }
  return completed;
}

std::string CookieValue(std::string_view cookie_text, std::string_view name) {
  if (name.empty()) return std::string(cookie_text);
  // Only a cookie's own name counts: "skey" is not found inside "p_skey",
  // whose value would otherwise become the session key.
  std::size_t start = 0;
  while (start < cookie_text.size()) {
    std::size_t end = cookie_text.find(';', start);
    if (end == std::string_view::npos) end = cookie_text.size();
    std::string_view cookie = cookie_text.substr(start, end - start);
    while (!cookie.empty() && cookie.front() == ' ') cookie.remove_prefix(1);
    // The size test keeps the index in range. For "skey", "uin=o1; skey=a=b" resumes at 7, drops
    // the space and gives "a=b"; the first match wins.
    if (cookie.size() > name.size() && cookie.starts_with(name) && cookie[name.size()] == '=') {
      return std::string(cookie.substr(name.size() + 1));
    }
    start = end + 1;
  }
  return "";
}

}  // namespace web
