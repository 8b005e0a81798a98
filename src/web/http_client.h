// SPDX-License-Identifier: GPL-3.0-or-later
// The program's few web requests (captcha picture, login, landing page,
// version file, logout page), over plain HTTP only, with one cookie store for
// the whole process: a cookie set by any response goes out with every later
// request to a matching host, whichever form made either request.
//
// Every failure gives empty bytes; nothing else reports an error.
#pragma once

#include <memory>
#include <string>

namespace web {

class CookieStore;

// Both forms follow up to five redirects (plain HTTP only) and fail on a
// body longer than 8 MiB. A hop to another host or port carries none of
// the lines that speak for the first host: no Referer (the sign-in's names
// its own URL, login digest and captcha in the query), no Cookie or
// Authorization line of the caller's; the cookie store sends each host its
// own cookies.
//
// One per process: the application creates it and hands it to whatever
// makes requests. Not copyable; must outlive every request it makes.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Makes the request on a worker thread of its own while the calling GUI
  // thread waits, handling window events. The wait gives up `timeout_s`
  // seconds (scaled; 0 means 90) after the user's last input (keys, mouse),
  // not after the start; other events (timers, sockets) do not restart it.
  // The transfer itself gives up after four such deadlines in any case.
  // Events run nested inside this call and may start further requests.
  //
  // `method`: "" or GET, or POST, in any case; any other method sends
  // nothing and gives empty bytes. `headers`: complete lines, each ending
  // CR LF. `body`: UTF-8, sent in the local code page (GBK).
  // `response_headers`, when given, receives the status line and header
  // lines (CR LF separated) when they fit 1024 characters, else "".
  std::string FetchOnWorker(const std::string& url, const std::string& method = "",
                            const std::string& headers = "", const std::string& body = "",
                            int timeout_s = 90, std::string* response_headers = nullptr);

  // Makes the request on the calling thread: connecting may take 18000 ms
  // and the transfer may stall 18000 ms (both scaled) before it fails, and
  // it fails after 72000 ms (scaled) in all, however steadily bytes move.
  // Pending window events are handled before every read of 512 bytes of the
  // body, and only there. Every method but POST (any case) is sent as GET.
  // `proxy`: host:port of an HTTP proxy, or "".
  std::string FetchInline(const std::string& url, const std::string& method = "",
                          const std::string& proxy = "", const std::string& headers = "",
                          const std::string& body = "", std::string* response_headers = nullptr);

  // The value of cookie `name` that the store holds for "http://" + host
  // ("http://"/"https://", a path and a port on `host` are ignored); ""
  // when there is none. The name must be a cookie's whole name, in the same
  // case, in the cookie text "n1=v1; n2=v2". An empty name gives that whole
  // text.
  std::string GetCookieValue(const std::string& host, const std::string& name);

  // The process's cookie store, made at the first request rather than with
  // the client: making it sets libcurl up, which initialises OpenSSL (a
  // millisecond and more than a megabyte of its pages), and the login
  // window shows before any request. GUI thread only.
  CookieStore& store();

 private:
  std::unique_ptr<CookieStore> store_;
};

// Requests the social site's logout page "http://" + logout_host +
// "/index.php?mod=login&act=out" inline and ignores the reply and any
// failure. It gives up after 18000 ms (scaled) in all: the program is
// ending and must end whatever the social site does.
void LogOut(HttpClient& client, const std::string& logout_host);

}  // namespace web
