// SPDX-License-Identifier: GPL-3.0-or-later
// One HTTP request over libcurl, driven by our own multi loop so that the
// caller decides what happens between reads (the inline form handles the
// window's pending events there) and another thread can cut a transfer short
// (the worker form's caller does when its deadline runs out).
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "web/cookie_store.h"
#include "web/url_parts.h"

namespace web {

inline constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

// The raw response headers are handed out only when they fit a buffer of
// this many characters, terminating NUL included.
inline constexpr std::size_t kRawHeaderBuffer = 1024;

// Pieces in which a response body is read.
inline constexpr std::size_t kReadPiece = 512;

// The largest body a fetch takes; a longer one fails the fetch. Nothing the
// program asks for comes near it (a captcha picture, a page, a version text).
inline constexpr std::size_t kMaxBodyBytes = 8 * 1024 * 1024;

// Redirects followed, plain HTTP only; the cookies of every hop are stored
// and go with the next one as with any request. A hop to another host (or
// port) carries none of the caller's lines that speak for the first host:
// no Referer, no Cookie or Authorization line.
inline constexpr long kMaxRedirects = 5;

// A request's URL and its Referer line may carry a secret (the sign-in's
// login digest): every copy of a request is wiped when it goes.
struct TransferRequest {
  TransferRequest() = default;
  TransferRequest(const TransferRequest&) = default;
  TransferRequest& operator=(const TransferRequest&) = default;
  ~TransferRequest();
  UrlParts url;
  bool post = false;        // otherwise GET
  std::string header_text;  // completed header lines, each ending CR LF
  std::string body;         // bytes, POST only
  std::string proxy;        // host:port of an HTTP proxy; empty: direct
};

// Lets another thread interrupt a transfer's poll at once. The transfer
// publishes its multi handle here while it runs.
class TransferInterrupt {
 public:
  void Publish(CURLM* multi);
  void Withdraw();
  // Thread-safe; sticky: a poll that starts after the call returns at once.
  void Interrupt();

 private:
  std::mutex mutex_;
  CURLM* multi_ = nullptr;
};

struct TransferControl {
  int64_t connect_timeout_ms = 0;  // 0: libcurl's default
  // Once connected, the transfer fails when no byte moves either way for
  // this long (real ms); 0: no limit.
  int64_t stall_limit_ms = 0;
  // The whole transfer, connecting included, fails after this long (real
  // ms), however steadily its bytes move; time spent in `before_read` does
  // not count. 0: no limit.
  int64_t total_limit_ms = 0;
  // libcurl's receive buffer; it reads the socket in pieces of at most this.
  long receive_buffer = CURL_MAX_WRITE_SIZE;
  // Runs before every read of at most kReadPiece bytes of the body and
  // before the final read that finds the body at its end. Runs outside every
  // libcurl call, so it may start other transfers.
  std::function<void()> before_read;
  const std::atomic<bool>* abort = nullptr;
  TransferInterrupt* interrupt = nullptr;
};

struct TransferResult {
  std::string body;
  std::string raw_headers;  // of the last response: status line and header lines, each with CR LF
  std::string final_host;   // of the last response, lower case, no port (redirects move it)
};

// Sets libcurl up, once per process, with allocation functions that wipe
// every block it frees: the URLs, header lines and request buffers it
// copies may carry a secret. Thread-safe.
void SetUpLibcurl();

// Makes the request; false when it failed in any way (the result is then
// incomplete and must not be used). HTTP error statuses are not failures.
bool RunTransfer(CookieStore& store, const TransferRequest& request, const TransferControl& control,
                 TransferResult* result);

// The raw headers as the caller may see them: whole when they fit
// kRawHeaderBuffer, else empty.
std::string FittingRawHeaders(const std::string& raw_headers);

// FetchInline with a total limit of its own (real ms, already scaled),
// for the logout on exit, which must never keep the program from ending.
class HttpClient;
std::string FetchInlineWithin(HttpClient& client, const std::string& url, int64_t total_limit_ms);

}  // namespace web
