// SPDX-License-Identifier: GPL-3.0-or-later
// The process's one cookie store: libcurl's own cookie engine, in a share
// that every request's easy handle attaches to. libcurl reads every
// response's Set-Cookie lines into it and sends what matches; this class
// adds the two things the program asks beyond that, through the same
// engine: filing a worker's cookies for its host, and reading the cookies
// of a host. Workers of FetchOnWorker use it at the same time as the GUI
// thread, so the share locks each kind of data it holds with a mutex.
#pragma once

#include <curl/curl.h>

#include <array>
#include <mutex>
#include <string>
#include <string_view>

namespace web {

class CookieStore {
 public:
  CookieStore();
  ~CookieStore();
  CookieStore(const CookieStore&) = delete;
  CookieStore& operator=(const CookieStore&) = delete;

  // Attaches `easy` to the store and turns its cookie engine on, so every
  // Set-Cookie of its responses lands here and matching cookies go out with
  // its requests.
  void Attach(CURL* easy);

  // Files the cookies of a response's raw headers (CR LF separated) for
  // "http://" + host, as if that host had set them from its top folder:
  // each line holding "Set-Cookie: " gives one cookie, the text after the
  // prefix read by libcurl's own parser (value, path, domain, expires,
  // max-age, secure, httponly). Without a domain attribute the cookie
  // belongs to the host alone; without a path it is for "/". A cookie whose
  // domain the host does not lie in, or that is a public suffix, or a domain
  // cookie from an IP host, is refused (RFC 6265), as libcurl refuses it in
  // a response.
  void FileResponseCookies(std::string_view host, std::string_view raw_headers);

  // The cookies the store would send to "http://" + host (a normalised host,
  // see CookieHost), as "n1=v1; n2=v2": domain matches, path "/", not
  // expired, not secure. Empty when there is none.
  std::string CookieText(std::string_view host);

 private:
  void File(const std::string& host, std::string_view set_cookie);

  static void Lock(CURL* easy, curl_lock_data data, curl_lock_access access, void* self);
  static void Unlock(CURL* easy, curl_lock_data data, void* self);

  CURLSH* share_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
};

}  // namespace web
