// FetchOnWorker: the request runs on a thread of its own while the GUI
// thread waits with a deadline that the user's input restarts.
//
// The two threads share one parameter block. The caller writes it before the
// worker starts and reads it only after the worker has ended; the worker
// touches it only in between. The block lives in a shared_ptr held by both,
// so even a worker that outlived its caller could never write freed memory.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/pump.h"
#include "platform/text.h"
#include "web/http_client.h"
#include "web/transfer.h"

namespace web {

namespace {

constexpr const char* kRequestMarker = "Quillet";
constexpr const char* kDoneMarker = "Quillet_OK";
constexpr int kDefaultTimeoutS = 90;
// The transfer's total limit, in deadlines.
constexpr int64_t kTotalDeadlines = 4;

// The parameter block: items written and read in order from its start.
// Request: marker, URL, method, proxy, server user name, server password,
// extra header lines, body bytes. Result: marker, raw response headers,
// body bytes.
struct ParameterBlock {
  std::vector<std::string> items;
};

struct WorkerShare {
  WorkerShare(HttpClient& client, int64_t total_limit_ms)
      : client(client), total_limit_ms(total_limit_ms) {}
  HttpClient& client;
  const int64_t total_limit_ms;
  ParameterBlock block;
  std::atomic<bool> ended{false};
  std::atomic<bool> abort{false};
  TransferInterrupt interrupt;
};

// Copies the cookies of a response into the store, from the raw headers the
// worker read: each "Set-Cookie: " line as name (before the first "=") and
// data (the value with its attributes), for "http://" + host.
void CopyCookies(CookieStore& store, const std::string& host, const std::string& raw_headers) {
  constexpr std::string_view kSetCookie = "Set-Cookie: ";
  if (raw_headers.find(kSetCookie) == std::string::npos) return;
  for (const std::string& line : platform::Split(raw_headers, "\r\n")) {
    if (line.find(kSetCookie) == std::string::npos) continue;
    const std::string cookie = line.substr(std::min(line.size(), kSetCookie.size()));
    const std::size_t eq = cookie.find('=');
    if (eq == std::string::npos) continue;
    store.Store(host, cookie.substr(0, eq), cookie.substr(eq + 1));
  }
}

void Work(WorkerShare& share) {
  std::vector<std::string>& items = share.block.items;
  if (items.size() != 8 || items[0] != kRequestMarker) return;
  const std::string url = items[1];
  const std::string method = items[2];
  TransferRequest request;
  request.proxy = platform::ReplaceAll(items[3], " ", "");
  request.user = items[4];
  request.password = items[5];
  const std::string headers = items[6];
  request.body = items[7];
  items.clear();

  request.url = SplitUrl(url);
  if (method.empty() || platform::EqualsNoCase(method, "GET")) {
    request.post = false;
    request.body.clear();
  } else if (platform::EqualsNoCase(method, "POST")) {
    request.post = true;
  } else {
    return;  // nothing is sent for any other method
  }
  request.header_text =
      CompleteHeaders(headers, url, request.post, request.body.size(), FetchForm::kWorker);

  TransferControl control;
  control.abort = &share.abort;
  control.interrupt = &share.interrupt;
  control.total_limit_ms = share.total_limit_ms;
  TransferResult result;
  if (!RunTransfer(share.client.store(), request, control, &result)) return;

  const std::string raw_headers = FittingRawHeaders(result.raw_headers);
  items = {kDoneMarker, raw_headers, std::move(result.body)};
  // libcurl has already stored the response's cookies for the request's own
  // path; this copy files them for "http://host" itself, as the program's
  // later requests to that host expect. After a redirect the headers are
  // those of the last host, and so is the copy: a host's cookies are never
  // filed for another.
  CopyCookies(share.client.store(), result.final_host, raw_headers);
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
  const int64_t window_us =
      platform::ScaledMs(int64_t{timeout_s > 0 ? timeout_s : kDefaultTimeoutS} * 1000) * 1000;
  // The user's input keeps the wait going; the transfer itself ends after a
  // few deadlines at most, so a server that drips its reply cannot hold the
  // caller for as long as the user keeps typing.
  auto share = std::make_shared<WorkerShare>(*this, kTotalDeadlines * window_us / 1000);
  share->block.items = {
      kRequestMarker, url, method, "", "", "", headers, platform::ToGbkBytes(body)};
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

  std::vector<std::string>& items = share->block.items;
  if (items.size() != 3 || items[0] != kDoneMarker) return "";
  if (response_headers) *response_headers = items[1];
  return std::move(items[2]);
}

}  // namespace web
