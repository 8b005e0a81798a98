#include "web/cookie_store.h"

#include <arpa/inet.h>
#include <libpsl.h>

#include <ctime>
#include <memory>
#include <optional>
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

// A dotted IPv4 or an IPv6 address, which has no parent domain: its cookies
// belong to it alone.
bool IsIpAddress(const std::string& host) {
  unsigned char address[16];
  return inet_pton(AF_INET, host.c_str(), address) == 1 ||
         inet_pton(AF_INET6, host.c_str(), address) == 1;
}

// The public suffix list: the system's latest copy, else libpsl's own.
// Made once and only read after, from any thread.
const psl_ctx_t* PublicSuffixes() {
  static const psl_ctx_t* const psl = [] {
    const psl_ctx_t* latest = psl_latest(nullptr);
    return latest != nullptr ? latest : psl_builtin();
  }();
  return psl;
}

// RFC 6265 (5.3, steps 5 and 6) for a Domain attribute `domain` (lower
// case, no leading dot) on a response from `host`: the domain the cookie is
// kept for, "" for the host alone, or nothing when the cookie must be
// ignored. An IP host sets cookies for itself only; a name may set them for
// a domain it lies in, unless that domain is a public suffix ("com",
// "co.uk"), which would hand the cookie to every site below it.
std::optional<std::string> CookieDomain(const std::string& host, const std::string& domain) {
  if (domain.empty() || domain == host) return "";
  if (IsIpAddress(host) || !TailMatches(host, domain)) return std::nullopt;
  const psl_ctx_t* psl = PublicSuffixes();
  if (psl == nullptr || psl_is_public_suffix(psl, domain.c_str())) return std::nullopt;
  return domain;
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
    const std::string key = platform::AsciiLower(platform::TrimBlanks(piece.substr(0, eq)));
    const std::string value =
        eq == std::string::npos ? "" : platform::TrimBlanks(piece.substr(eq + 1));
    if (key == "domain") {
      parsed.domain = platform::AsciiLower(value.starts_with('.') ? value.substr(1) : value);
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
  const std::string lower_host = platform::AsciiLower(host);
  const std::optional<std::string> domain = CookieDomain(lower_host, attributes.domain);
  if (!domain) return;

  // A Set-Cookie line handed to libcurl without a request behind it has no
  // host to belong to (libcurl drops it, or takes any domain it names
  // unchecked), so the cookie goes in as a line of the Netscape cookie file,
  // where the domain is explicit and checked above. A domain equal to the
  // host itself stays host-only, as a response would have stored it.
  const bool tail_match = !domain->empty();
  std::string line = attributes.http_only ? "#HttpOnly_" : "";
  line += tail_match ? *domain : lower_host;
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
  const std::string lower_host = platform::AsciiLower(host);
  const bool ip_host = IsIpAddress(lower_host);
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  std::string text;
  for (curl_slist* entry = lines; entry; entry = entry->next) {
    // domain, tail match, path, secure, expires, name, value
    std::string_view line = entry->data;
    if (line.starts_with("#HttpOnly_")) line.remove_prefix(10);
    const std::vector<std::string> fields = platform::Split(line, "\t");
    if (fields.size() < 6) continue;
    std::string domain = platform::AsciiLower(fields[0]);
    if (domain.starts_with('.')) domain.erase(0, 1);
    const bool tail_match = fields[1] == "TRUE";
    // "http://host" asks for the path "/": a cookie kept for a deeper path
    // ("/sub", the default of a response to "/sub/set") is not one of its.
    if (fields[2] != "/") continue;
    const bool secure = fields[3] == "TRUE";
    const int64_t expires = platform::ToInt64(fields[4]);
    if (secure || (expires != 0 && expires < now)) continue;
    // As libcurl sends them: an IP host gets the cookies of its own
    // address only.
    if (tail_match && !ip_host ? !TailMatches(lower_host, domain) : lower_host != domain) continue;
    if (!text.empty()) text += "; ";
    text += fields[5] + "=" + (fields.size() > 6 ? fields[6] : "");
  }
  curl_slist_free_all(lines);
  return text;
}

}  // namespace web
