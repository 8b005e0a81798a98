#include "web/cookie_store.h"

#include <ctime>
#include <memory>
#include <vector>

#include "platform/text.h"
#include "web/url_parts.h"

namespace web {

namespace {

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

// True when `host` lies in `domain` (both lower case, the domain without a
// leading dot): the domain itself or any host below it.
bool TailMatches(std::string_view host, std::string_view domain) {
  if (host == domain) return true;
  return host.size() > domain.size() && host.ends_with(domain) &&
         host[host.size() - domain.size() - 1] == '.';
}

bool HasLineBreakOrTab(std::string_view text) {
  return text.find_first_of("\t\r\n") != std::string_view::npos;
}

// The "n=v" attribute pieces of a Set-Cookie data text after its value.
struct CookieAttributes {
  std::string domain;  // lower case, no leading dot; empty: host-only
  std::string path = "/";
  int64_t expires = 0;  // 0: a session cookie; otherwise seconds since 1970 UTC
  bool secure = false;
  bool http_only = false;
};

CookieAttributes ParseAttributes(std::string_view attributes) {
  CookieAttributes parsed;
  bool has_max_age = false;
  for (const std::string& piece : platform::Split(attributes, ";")) {
    const std::size_t eq = piece.find('=');
    const std::string key = AsciiLower(platform::TrimBlanks(piece.substr(0, eq)));
    const std::string value =
        eq == std::string::npos ? "" : platform::TrimBlanks(piece.substr(eq + 1));
    if (key == "domain") {
      parsed.domain = AsciiLower(value.starts_with('.') ? value.substr(1) : value);
    } else if (key == "path") {
      if (value.starts_with('/')) parsed.path = value;
    } else if (key == "max-age") {
      const int64_t seconds = platform::ToInt64(value);
      parsed.expires = seconds > 0 ? static_cast<int64_t>(std::time(nullptr)) + seconds : 1;
      has_max_age = true;
    } else if (key == "expires" && !has_max_age) {
      const time_t when = curl_getdate(value.c_str(), nullptr);
      // A date at or before 1970 deletes the cookie; 0 would mean "session".
      if (when != -1) parsed.expires = when > 0 ? static_cast<int64_t>(when) : 1;
    } else if (key == "secure") {
      parsed.secure = true;
    } else if (key == "httponly") {
      parsed.http_only = true;
    }
  }
  return parsed;
}

}  // namespace

CookieStore::CookieStore() {
  static std::once_flag global_init;
  std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  share_ = curl_share_init();
  curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CookieStore::Lock);
  curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CookieStore::Unlock);
  curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

CookieStore::~CookieStore() { curl_share_cleanup(share_); }

void CookieStore::Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
  static_cast<CookieStore*>(self)->locks_.at(data).lock();
}

void CookieStore::Unlock(CURL*, curl_lock_data data, void* self) {
  static_cast<CookieStore*>(self)->locks_.at(data).unlock();
}

void CookieStore::Attach(CURL* easy) {
  curl_easy_setopt(easy, CURLOPT_SHARE, share_);
  // An empty file name starts the cookie engine without reading any file.
  curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
}

void CookieStore::Store(std::string_view host, std::string_view name, std::string_view data) {
  const std::string cookie_name = platform::TrimBlanks(name);
  if (cookie_name.empty() || host.empty() || HasLineBreakOrTab(cookie_name) ||
      HasLineBreakOrTab(data) || HasLineBreakOrTab(host)) {
    return;
  }
  const std::size_t semicolon = data.find(';');
  const std::string value = platform::TrimBlanks(data.substr(0, semicolon));
  const CookieAttributes attributes = ParseAttributes(
      semicolon == std::string_view::npos ? std::string_view() : data.substr(semicolon + 1));
  const std::string lower_host = AsciiLower(host);
  if (!attributes.domain.empty() && !TailMatches(lower_host, attributes.domain)) return;

  // A Set-Cookie line handed to libcurl without a request behind it has no
  // host to belong to (libcurl drops it), so the cookie goes in as a line of
  // the Netscape cookie file, where the domain is explicit. A domain equal
  // to the host itself stays host-only, as a response would have stored it.
  const bool tail_match = !attributes.domain.empty() && attributes.domain != lower_host;
  std::string line = attributes.http_only ? "#HttpOnly_" : "";
  line += tail_match ? attributes.domain : lower_host;
  line += tail_match ? "\tTRUE\t" : "\tFALSE\t";
  line += attributes.path;
  line += attributes.secure ? "\tTRUE\t" : "\tFALSE\t";
  line += std::to_string(attributes.expires) + "\t" + cookie_name + "\t" + value;

  EasyHandle easy(curl_easy_init());
  if (!easy) return;
  Attach(easy.get());
  curl_easy_setopt(easy.get(), CURLOPT_COOKIELIST, line.c_str());
}

std::string CookieStore::CookieText(std::string_view host) {
  EasyHandle easy(curl_easy_init());
  if (!easy) return "";
  Attach(easy.get());
  curl_slist* lines = nullptr;
  if (curl_easy_getinfo(easy.get(), CURLINFO_COOKIELIST, &lines) != CURLE_OK) return "";
  const std::string lower_host = AsciiLower(host);
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  std::string text;
  for (curl_slist* entry = lines; entry; entry = entry->next) {
    // domain, tail match, path, secure, expires, name, value
    std::string_view line = entry->data;
    if (line.starts_with("#HttpOnly_")) line.remove_prefix(10);
    const std::vector<std::string> fields = platform::Split(line, "\t");
    if (fields.size() < 6) continue;
    std::string domain = AsciiLower(fields[0]);
    if (domain.starts_with('.')) domain.erase(0, 1);
    const bool tail_match = fields[1] == "TRUE";
    // "http://host" asks for the path "/": a cookie kept for a deeper path
    // ("/sub", the default of a response to "/sub/set") is not one of its.
    if (fields[2] != "/") continue;
    const bool secure = fields[3] == "TRUE";
    const int64_t expires = platform::ToInt64(fields[4]);
    if (secure || (expires != 0 && expires < now)) continue;
    if (tail_match ? !TailMatches(lower_host, domain) : lower_host != domain) continue;
    if (!text.empty()) text += "; ";
    text += fields[5] + "=" + (fields.size() > 6 ? fields[6] : "");
  }
  curl_slist_free_all(lines);
  return text;
}

}  // namespace web
