// The process's one cookie store: a libcurl share that every request's easy
// handle attaches to. Workers of FetchOnWorker use it at the same time as the
// GUI thread, so the share locks each kind of data it holds with a mutex.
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

  // Stores one cookie for "http://" + host, the way a response from that
  // host would have set it: `name` is the text before the first "=" of a
  // Set-Cookie line, `data` the value with its attributes (path, domain,
  // expires, max-age, secure, httponly). Without a domain attribute the
  // cookie belongs to the host alone; without a path it is for "/".
  // A cookie whose domain the host does not lie in, or that is a public
  // suffix, or a domain cookie from an IP host, is refused (RFC 6265).
  void Store(std::string_view host, std::string_view name, std::string_view data);

  // The cookies the store would send to "http://" + host (a normalised host,
  // see CookieHost), as "n1=v1; n2=v2": domain matches, path "/", not
  // expired, not secure. Empty when there is none.
  std::string CookieText(std::string_view host);

 private:
  static void Lock(CURL* easy, curl_lock_data data, curl_lock_access access, void* self);
  static void Unlock(CURL* easy, curl_lock_data data, void* self);

  CURLSH* share_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
};

}  // namespace web
