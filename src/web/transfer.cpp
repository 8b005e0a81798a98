// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/transfer.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/text.h"

namespace web {

void TransferInterrupt::Publish(CURLM* multi) {
  std::lock_guard<std::mutex> lock(mutex_);
  multi_ = multi;
}

void TransferInterrupt::Withdraw() {
  std::lock_guard<std::mutex> lock(mutex_);
  multi_ = nullptr;
}

void TransferInterrupt::Interrupt() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (multi_) curl_multi_wakeup(multi_);
}

std::string FittingRawHeaders(const std::string& raw_headers) {
  return raw_headers.size() < kRawHeaderBuffer ? raw_headers : "";
}

namespace {

// Microseconds on the steady clock: the stall limit is a few milliseconds at
// a large time scale, too short for whole-millisecond ticks.
int64_t NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// State the libcurl callbacks write; read by the loop between performs.
struct Progress {
  std::string pending;         // body bytes received, not yet read
  std::size_t body_bytes = 0;  // received in all
  std::string raw_headers;     // of the last response seen
  bool connected = false;
  int64_t last_move_us = 0;
  curl_off_t last_upload = 0;
  const std::atomic<bool>* abort = nullptr;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* progress = static_cast<Progress*>(user);
  // A body past the limit fails the transfer before it is held: returning
  // less than was handed over makes libcurl stop with a write error.
  if (size * count > kMaxBodyBytes - progress->body_bytes) return 0;
  progress->body_bytes += size * count;
  progress->pending.append(data, size * count);
  progress->last_move_us = NowUs();
  return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* progress = static_cast<Progress*>(user);
  const std::string_view line(data, size * count);
  // A status line starts a new response (an interim 1xx one came before).
  if (line.starts_with("HTTP/")) progress->raw_headers.clear();
  progress->raw_headers.append(line);
  progress->last_move_us = NowUs();
  return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t upload_now) {
  auto* progress = static_cast<Progress*>(user);
  if (upload_now != progress->last_upload) {
    progress->last_upload = upload_now;
    progress->last_move_us = NowUs();
  }
  return progress->abort && progress->abort->load() ? 1 : 0;
}

// Called once the connection stands, just before the request goes out: the
// stall limit starts counting here (connecting has its own limit).
int OnConnected(void* user, char*, char*, int, int) {
  auto* progress = static_cast<Progress*>(user);
  progress->connected = true;
  progress->last_move_us = NowUs();
  return CURL_PREREQFUNC_OK;
}

bool HasHeaderNamed(const std::vector<std::string>& lines, std::string_view name) {
  return std::any_of(lines.begin(), lines.end(), [name](const std::string& line) {
    return platform::StartsWithNoCase(line, name);
  });
}

// The completed header text as libcurl's list. libcurl adds lines of its own
// to a POST (Content-Type, Content-Length: 0, Expect); a line "Name:" with
// nothing after it removes libcurl's line, so a POST carries only the body
// lines the header completion gave it.
std::unique_ptr<curl_slist, SlistDeleter> HeaderList(const TransferRequest& request) {
  std::vector<std::string> lines;
  for (std::string& line : platform::Split(request.header_text, "\r\n")) {
    if (!line.empty()) lines.push_back(std::move(line));
  }
  if (request.post) {
    if (!HasHeaderNamed(lines, "Content-Type:")) lines.push_back("Content-Type:");
    if (!HasHeaderNamed(lines, "Content-Length:")) lines.push_back("Content-Length:");
    lines.push_back("Expect:");
  }
  curl_slist* list = nullptr;
  for (const std::string& line : lines) {
    curl_slist* longer = curl_slist_append(list, line.c_str());
    if (!longer) break;
    list = longer;
  }
  return std::unique_ptr<curl_slist, SlistDeleter>(list);
}

void SetRequestOptions(CURL* easy, const TransferRequest& request, const TransferControl& control,
                       const std::string& url, curl_slist* headers, Progress* progress) {
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  // Plain HTTP only, never TLS, for the request and every redirect. The
  // sign-in asks the service to redirect (ptredirect=1), and the landing
  // page may answer with one.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  // A body announced longer than the limit fails before any of it arrives.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // An empty proxy also keeps libcurl from taking one from the environment;
  // a proxy goes with an empty bypass list.
  const std::string proxy = request.proxy.empty() ? "" : "http://" + request.proxy;
  curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
  if (request.post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
  }
  if (control.connect_timeout_ms > 0) {
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(control.connect_timeout_ms));
  }
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, control.receive_buffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, progress);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, progress);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, progress);
  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &OnConnected);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, progress);
}

// Hands the bytes received so far to the body, one read of at most
// kReadPiece bytes at a time. Returns the microseconds spent in
// `before_read`.
int64_t ReadPending(Progress& progress, const TransferControl& control, std::string& body) {
  if (progress.pending.empty()) return 0;
  const int64_t start_us = NowUs();
  const std::string received = std::move(progress.pending);
  progress.pending.clear();
  for (std::size_t at = 0; at < received.size(); at += kReadPiece) {
    if (control.before_read) control.before_read();
    body.append(received, at, kReadPiece);
  }
  if (!control.before_read) return 0;
  // Time spent in the window's handlers is not time the network stalled.
  progress.last_move_us = NowUs();
  return progress.last_move_us - start_us;
}

bool Aborted(const TransferControl& control) { return control.abort && control.abort->load(); }

// Runs the multi loop to the end of the transfer; the CURLcode of the
// finished transfer, or an error when it was stopped.
CURLcode Drive(CURLM* multi, Progress& progress, const TransferControl& control,
               std::string& body) {
  // The total limit runs on the transfer's own time: the window's handlers
  // that run between reads may take as long as they like.
  int64_t total_deadline_us = NowUs() + control.total_limit_ms * 1000;
  while (true) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) return CURLE_FAILED_INIT;
    total_deadline_us += ReadPending(progress, control, body);
    if (!running) break;
    if (Aborted(control)) return CURLE_ABORTED_BY_CALLBACK;
    int poll_ms = 1000;
    if (control.total_limit_ms > 0) {
      const int64_t left_us = total_deadline_us - NowUs();
      if (left_us <= 0) return CURLE_OPERATION_TIMEDOUT;
      poll_ms = static_cast<int>(std::min<int64_t>(poll_ms, (left_us + 999) / 1000));
    }
    if (control.stall_limit_ms > 0 && progress.connected) {
      const int64_t left_us = control.stall_limit_ms * 1000 - (NowUs() - progress.last_move_us);
      if (left_us <= 0) return CURLE_OPERATION_TIMEDOUT;
      poll_ms = static_cast<int>(std::min<int64_t>(poll_ms, (left_us + 999) / 1000));
    }
    if (curl_multi_poll(multi, nullptr, 0, poll_ms, nullptr) != CURLM_OK) {
      return CURLE_FAILED_INIT;
    }
  }
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg == CURLMSG_DONE) return message->data.result;
  }
  return CURLE_FAILED_INIT;
}

}  // namespace

bool RunTransfer(CookieStore& store, const TransferRequest& request, const TransferControl& control,
                 TransferResult* result) {
  if (Aborted(control)) return false;
  std::unique_ptr<CURL, void (*)(CURL*)> easy(curl_easy_init(), &curl_easy_cleanup);
  std::unique_ptr<CURLM, CURLMcode (*)(CURLM*)> multi(curl_multi_init(), &curl_multi_cleanup);
  if (!easy || !multi) return false;

  Progress progress;
  progress.abort = control.abort;
  progress.last_move_us = NowUs();
  const std::string url =
      "http://" + request.url.host + ":" + std::to_string(request.url.port) + request.url.object;
  auto headers = HeaderList(request);
  store.Attach(easy.get());
  SetRequestOptions(easy.get(), request, control, url, headers.get(), &progress);
  if (curl_multi_add_handle(multi.get(), easy.get()) != CURLM_OK) return false;

  if (control.interrupt) control.interrupt->Publish(multi.get());
  std::string body;
  const CURLcode code = Drive(multi.get(), progress, control, body);
  if (control.interrupt) control.interrupt->Withdraw();
  curl_multi_remove_handle(multi.get(), easy.get());
  if (code != CURLE_OK) return false;

  const char* final_url = nullptr;
  curl_easy_getinfo(easy.get(), CURLINFO_EFFECTIVE_URL, &final_url);
  // The read that finds the body at its end.
  if (control.before_read) control.before_read();
  result->body = std::move(body);
  result->raw_headers = std::move(progress.raw_headers);
  const std::optional<UrlParts> final_parts =
      final_url != nullptr ? SplitUrl(final_url) : std::nullopt;
  result->final_host = final_parts ? final_parts->host : request.url.host;
  return true;
}

}  // namespace web
