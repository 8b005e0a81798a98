// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/cookie_store.h"

#include <arpa/inet.h>
#include <libpsl.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "platform/text.h"
#include "web/transfer.h"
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

// One entry of libcurl's cookie list, in the Netscape cookie-file form it
// reads and writes: domain, tail match, path, secure, expires, name, value,
// tab-separated, "#HttpOnly_" in front of an HTTP-only cookie's domain.
struct Entry {
  bool http_only = false;
  std::string domain;  // lower case, no leading dot
  bool tail_match = false;
  std::string path;
  bool secure = false;
  int64_t expires = 0;  // 0: a session cookie; else seconds since 1970 UTC
  std::string name;
  std::string value;
};

std::optional<Entry> ReadEntry(std::string_view line) {
  Entry entry;
  entry.http_only = line.starts_with("#HttpOnly_");
  if (entry.http_only) line.remove_prefix(10);
  const std::vector<std::string> fields = platform::Split(line, "\t");
  if (fields.size() < 6 || fields.size() > 7) return std::nullopt;
  entry.domain = platform::AsciiLower(fields[0]);
  if (entry.domain.starts_with('.')) entry.domain.erase(0, 1);
  entry.tail_match = fields[1] == "TRUE";
  entry.path = fields[2];
  entry.secure = fields[3] == "TRUE";
  entry.expires = platform::ToInt64(fields[4]);
  entry.name = fields[5];
  entry.value = fields.size() > 6 ? fields[6] : "";
  return entry;
}

std::string EntryLine(const Entry& entry) {
  std::string line = entry.http_only ? "#HttpOnly_" : "";
  line += entry.domain;
  line += entry.tail_match ? "\tTRUE\t" : "\tFALSE\t";
  line += entry.path;
  line += entry.secure ? "\tTRUE\t" : "\tFALSE\t";
  line += std::to_string(entry.expires) + "\t" + entry.name + "\t" + entry.value;
  return line;
}

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

// The cookie list of an easy handle's engine (the store's, once attached).
Slist CookieList(CURL* easy) {
  curl_slist* lines = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_COOKIELIST, &lines) != CURLE_OK) return nullptr;
  return Slist(lines);
}

}  // namespace

CookieStore::CookieStore() {
  SetUpLibcurl();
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

void CookieStore::FileResponseCookies(std::string_view host, std::string_view raw_headers) {
  constexpr std::string_view kSetCookie = "Set-Cookie: ";
  if (host.empty() || raw_headers.find(kSetCookie) == std::string_view::npos) return;
  const std::string lower_host = platform::AsciiLower(host);
  for (const std::string& line : platform::Split(raw_headers, "\r\n")) {
    if (line.find(kSetCookie) == std::string::npos) continue;
    File(lower_host, std::string_view(line).substr(std::min(line.size(), kSetCookie.size())));
  }
}

void CookieStore::File(const std::string& host, std::string_view set_cookie) {
  // A tab would split the entry's line, a line break the header.
  if (set_cookie.find_first_of("\t\r\n") != std::string_view::npos) return;
  // libcurl reads a Set-Cookie line handed to it outside a response without
  // a host to check it against, and drops one without a domain attribute.
  // So the line goes to a scratch engine of its own with the host as a
  // domain attribute right after the value: a domain attribute of the
  // cookie's own comes later and, the last of its name, wins. Whether that
  // domain may be set from this host is checked here, as libcurl checks it
  // in a response.
  const std::size_t semicolon = set_cookie.find(';');
  std::string line =
      "Set-Cookie: " + std::string(set_cookie.substr(0, semicolon)) + "; domain=" + host;
  if (semicolon != std::string_view::npos) line += set_cookie.substr(semicolon);
  EasyHandle scratch(curl_easy_init());
  if (!scratch) return;
  curl_easy_setopt(scratch.get(), CURLOPT_COOKIEFILE, "");
  curl_easy_setopt(scratch.get(), CURLOPT_COOKIELIST, line.c_str());
  const Slist parsed = CookieList(scratch.get());
  if (!parsed) return;  // libcurl refused it: no name, an empty line
  std::optional<Entry> entry = ReadEntry(parsed->data);
  if (!entry) return;
  const std::optional<std::string> domain =
      CookieDomain(host, entry->domain == host ? "" : entry->domain);
  if (!domain) return;
  // A domain equal to the host itself stays host-only, as a response would
  // have stored it; "http://host" asks for "/" when no path is given.
  entry->tail_match = !domain->empty();
  entry->domain = entry->tail_match ? *domain : host;
  if (!entry->path.starts_with('/')) entry->path = "/";

  EasyHandle easy(curl_easy_init());
  if (!easy) return;
  Attach(easy.get());
  curl_easy_setopt(easy.get(), CURLOPT_COOKIELIST, EntryLine(*entry).c_str());
}

std::string CookieStore::CookieText(std::string_view host) {
  EasyHandle easy(curl_easy_init());
  if (!easy) return "";
  Attach(easy.get());
  const Slist lines = CookieList(easy.get());
  const std::string lower_host = platform::AsciiLower(host);
  const bool ip_host = IsIpAddress(lower_host);
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  std::string text;
  for (const curl_slist* line = lines.get(); line; line = line->next) {
    const std::optional<Entry> entry = ReadEntry(line->data);
    // "http://host" asks for the path "/": a cookie kept for a deeper path
    // ("/sub", the default of a response to "/sub/set") is not one of its.
    if (!entry || entry->path != "/" || entry->secure) continue;
    if (entry->expires != 0 && entry->expires < now) continue;
    // As libcurl sends them: an IP host gets the cookies of its own
    // address only.
    const bool matches = entry->tail_match && !ip_host ? TailMatches(lower_host, entry->domain)
                                                       : lower_host == entry->domain;
    if (!matches) continue;
    if (!text.empty()) text += "; ";
    text += entry->name + "=" + entry->value;
  }
  return text;
}

}  // namespace web
