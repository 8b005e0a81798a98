// FetchOnWorker: the request runs on a thread of its own while the GUI
// thread waits with a deadline that every window event restarts.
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

// The parameter block: items written and read in order from its start.
// Request: marker, URL, method, proxy, server user name, server password,
// extra header lines, body bytes. Result: marker, raw response headers,
// body bytes.
struct ParameterBlock {
  std::vector<std::string> items;
};

struct WorkerShare {
  WorkerShare(HttpClient& client) : client(client) {}
  HttpClient& client;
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
  if (method.empty() || EqualsNoCase(method, "GET")) {
    request.post = false;
    request.body.clear();
  } else if (EqualsNoCase(method, "POST")) {
    request.post = true;
  } else {
    return;  // nothing is sent for any other method
  }
  request.header_text =
      CompleteHeaders(headers, url, request.post, request.body.size(), FetchForm::kWorker);

  TransferControl control;
  control.abort = &share.abort;
  control.interrupt = &share.interrupt;
  TransferResult result;
  if (!RunTransfer(share.client.store(), request, control, &result)) return;

  const std::string raw_headers = FittingRawHeaders(result.raw_headers);
  items = {kDoneMarker, raw_headers, std::move(result.body)};
  // libcurl has already stored the response's cookies for the request's own
  // path; this copy files them for "http://host" itself, as the program's
  // later requests to that host expect.
  CopyCookies(share.client.store(), request.url.host, raw_headers);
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
  auto share = std::make_shared<WorkerShare>(*this);
  share->block.items = {
      kRequestMarker, url, method, "", "", "", headers, platform::ToGbkBytes(body)};
  std::thread worker;
  try {
    worker = std::thread(RunWorker, share);
  } catch (const std::system_error&) {
    return "";
  }

  // The deadline runs from the last window event: an event handled while
  // waiting restarts the full window. The worker's end also wakes the wait.
  const int64_t window_us =
      platform::ScaledMs(int64_t{timeout_s > 0 ? timeout_s : kDefaultTimeoutS} * 1000) * 1000;
  int64_t deadline_us = NowUs() + window_us;
  bool ran_out = false;
  while (!share->ended.load()) {
    const int64_t left_us = deadline_us - NowUs();
    if (left_us <= 0) {
      ran_out = true;
      break;
    }
    platform::Loop().WaitForEvents((left_us + 999) / 1000);
    if (share->ended.load()) break;
    if (NowUs() < deadline_us) {
      // Woken before the deadline: an event was handled.
      platform::Loop().ProcessPending();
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
