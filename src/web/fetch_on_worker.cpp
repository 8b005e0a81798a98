// SPDX-License-Identifier: GPL-3.0-or-later
// FetchOnWorker: the request runs on a thread of its own while the GUI
// thread waits with a deadline that the user's input restarts.
//
// The two threads share one block: the request, which the caller writes
// before the worker starts, and the result, which the worker writes and the
// caller reads only after the worker has ended. The block lives in a
// shared_ptr held by both, so even a worker that outlived its caller could
// never write freed memory.
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "platform/pump.h"
#include "platform/text.h"
#include "platform/wipe.h"
#include "web/cookie_store.h"
#include "web/http_client.h"
#include "web/transfer.h"

namespace web {

namespace {

constexpr int kDefaultTimeoutS = 90;
// The transfer's total limit, in deadlines.
constexpr int64_t kTotalDeadlines = 4;

struct WorkerShare {
  WorkerShare(CookieStore& store, TransferRequest request, int64_t total_limit_ms)
      : store(store), request(std::move(request)), total_limit_ms(total_limit_ms) {}
  CookieStore& store;
  const TransferRequest request;
  const int64_t total_limit_ms;
  // Set by the worker when the request was made; the raw headers in it are
  // those the caller may see (whole when they fit, else empty).
  std::optional<TransferResult> result;
  std::atomic<bool> ended{false};
  std::atomic<bool> abort{false};
  TransferInterrupt interrupt;
};

// Whether the worker form sends `method` as a POST (true) or a GET
// (false); nothing for any other method, which sends nothing at all.
std::optional<bool> WorkerSendsPost(const std::string& method) {
  if (method.empty() || platform::EqualsNoCase(method, "GET")) return false;
  if (platform::EqualsNoCase(method, "POST")) return true;
  return std::nullopt;
}

void Work(WorkerShare& share) {
  TransferControl control;
  control.abort = &share.abort;
  control.interrupt = &share.interrupt;
  control.total_limit_ms = share.total_limit_ms;
  TransferResult result;
  if (!RunTransfer(share.store, share.request, control, &result)) return;
  result.raw_headers = FittingRawHeaders(result.raw_headers);
  // libcurl has already stored the response's cookies for the request's own
  // path; this copy files them for "http://host" itself, as the program's
  // later requests to that host expect. After a redirect the headers are
  // those of the last host, and so is the copy: a host's cookies are never
  // filed for another. Headers too long to hand out give no copy.
  share.store.FileResponseCookies(result.final_host, result.raw_headers);
  share.result = std::move(result);
}

void RunWorker(std::shared_ptr<WorkerShare> share) {
  Work(*share);
  share->ended.store(true);
  if (platform::HasEventLoop()) platform::Loop().Wake();
}

int64_t NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string HttpClient::FetchOnWorker(const std::string& url, const std::string& method,
                                      const std::string& headers, const std::string& body,
                                      int timeout_s, std::string* response_headers) {
  if (response_headers) response_headers->clear();
  const std::optional<bool> post = WorkerSendsPost(method);
  std::optional<UrlParts> parts = SplitUrl(url);
  if (!post || !parts) {
    if (parts) platform::Wipe(parts->object);
    return "";
  }
  TransferRequest request;
  request.url = *parts;
  platform::Wipe(parts->object);
  request.post = *post;
  if (request.post) request.body = platform::ToGbkBytes(body);
  request.header_text =
      CompleteHeaders(headers, url, request.post, request.body.size(), FetchForm::kWorker);

  const int64_t window_us =
      platform::ScaledMs(int64_t{timeout_s > 0 ? timeout_s : kDefaultTimeoutS} * 1000) * 1000;
  // The user's input keeps the wait going; the transfer itself ends after a
  // few deadlines at most, so a server that drips its reply cannot hold the
  // caller for as long as the user keeps typing.
  auto share = std::make_shared<WorkerShare>(store(), std::move(request),
                                             kTotalDeadlines * window_us / 1000);
  std::thread worker;
  try {
    worker = std::thread(RunWorker, share);
  } catch (const std::system_error&) {
    return "";
  }

  // The deadline runs from the user's last input (a key, the mouse): the
  // events handled while waiting restart the full window only when they
  // include some. Timer events do not: a text cursor blinking in a focused
  // box would otherwise keep a silent server's wait going for ever. The
  // worker's end also wakes the wait.
  int64_t deadline_us = NowUs() + window_us;
  uint64_t input_seen = platform::Loop().UserInputCount();
  bool ran_out = false;
  while (!share->ended.load()) {
    const int64_t left_us = deadline_us - NowUs();
    if (left_us <= 0) {
      ran_out = true;
      break;
    }
    platform::Loop().WaitForEvents((left_us + 999) / 1000);
    if (share->ended.load()) break;
    platform::Loop().ProcessPending();
    const uint64_t input = platform::Loop().UserInputCount();
    if (input != input_seen) {
      input_seen = input;
      deadline_us = NowUs() + window_us;
    }
  }
  if (ran_out) {
    share->abort.store(true);
    share->interrupt.Interrupt();
  }
  worker.join();
  if (ran_out) return "";

  if (!share->result) return "";
  if (response_headers) *response_headers = share->result->raw_headers;
  return std::move(share->result->body);
}

}  // namespace web
