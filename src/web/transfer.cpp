// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/transfer.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/md5.h"
#include "platform/text.h"
#include "platform/wipe.h"

namespace web {

TransferRequest::~TransferRequest() {
  platform::Wipe(url.object);
  platform::Wipe(header_text);
  platform::Wipe(body);
}

namespace {

// libcurl's allocations, wiped when freed. glibc's allocator tells a block's
// usable size, so the free needs no size of its own; a growing block moves
// to a new one and the old is wiped before it is freed.
void WipingFree(void* block) {
  if (block == nullptr) return;
  platform::WipeBytes(block, malloc_usable_size(block));
  std::free(block);
}

void* WipingRealloc(void* block, size_t size) {
  if (block == nullptr) return std::malloc(size);
  if (size == 0) {
    WipingFree(block);
    return nullptr;
  }
  const std::size_t usable = malloc_usable_size(block);
  if (size <= usable) return block;
  void* moved = std::malloc(size);
  if (moved == nullptr) return nullptr;
  std::memcpy(moved, block, usable);
  WipingFree(block);
  return moved;
}

char* WipingStrdup(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(std::malloc(size));
  if (copy != nullptr) std::memcpy(copy, text, size);
  return copy;
}

void* Malloc(size_t size) { return std::malloc(size); }
void* Calloc(size_t count, size_t size) { return std::calloc(count, size); }

}  // namespace

void SetUpLibcurl() {
  static std::once_flag set_up;
  std::call_once(set_up, [] {
    platform::SetUpLibcrypto();
    curl_global_init_mem(CURL_GLOBAL_DEFAULT, &Malloc, &WipingFree, &WipingRealloc, &WipingStrdup,
                         &Calloc);
  });
}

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
std::unique_ptr<curl_slist, SlistDeleter> HeaderList(const std::string& header_text, bool post) {
  std::vector<std::string> lines;
  for (std::string& line : platform::Split(header_text, "\r\n")) {
    if (!line.empty()) lines.push_back(std::move(line));
  }
  if (post) {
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
  for (std::string& line : lines) platform::Wipe(line);
  return std::unique_ptr<curl_slist, SlistDeleter>(list);
}

// The options of the whole transfer, set once on its easy handle.
void SetTransferOptions(CURL* easy, const TransferRequest& request, const TransferControl& control,
                        Progress* progress) {
  // Plain HTTP only, never TLS. Redirects are followed by RunTransfer, hop
  // by hop, not by libcurl, which would send the caller's header lines
  // (the Referer naming the first URL, query and all) to whatever host a
  // redirect names.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  // A body announced longer than the limit fails before any of it arrives.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // An empty proxy also keeps libcurl from taking one from the environment;
  // a proxy goes with an empty bypass list.
  const std::string proxy = request.proxy.empty() ? "" : "http://" + request.proxy;
  curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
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

// One hop of the transfer: where it goes, how, and with which lines.
struct Hop {
  void Wipe() {
    platform::Wipe(url.object);
    platform::Wipe(header_text);
  }
  UrlParts url;
  bool post = false;
  std::string header_text;
};

// `header_text` less the lines whose name is one of `names`.
std::string LinesWithout(const std::string& header_text,
                         std::initializer_list<std::string_view> names) {
  std::vector<std::string> lines = platform::Split(header_text, "\r\n");
  std::string kept;
  kept.reserve(header_text.size());
  for (const std::string& line : lines) {
    if (line.empty() || std::any_of(names.begin(), names.end(), [&line](std::string_view name) {
          return platform::StartsWithNoCase(line, name);
        })) {
      continue;
    }
    kept.append(line).append("\r\n");
  }
  for (std::string& line : lines) platform::Wipe(line);
  return kept;
}

void SetHopOptions(CURL* easy, const Hop& hop, const std::string& body, const std::string& url,
                   curl_slist* headers) {
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  if (hop.post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
}

bool SameOrigin(const UrlParts& a, const UrlParts& b) { return a.host == b.host && a.port == b.port; }

// The caller's lines less those that speak for the first host alone: its
// Referer names the first URL with its query (the sign-in's holds the login
// digest and the captcha), and a Cookie or Authorization line the caller
// wrote belongs to that host. The cookie engine sends another host's own
// cookies by itself.
std::string LinesForAnotherHost(const std::string& header_text) {
  return LinesWithout(header_text, {"Referer:", "Cookie:", "Authorization:"});
}

// The next hop of a response to `hop`, when it is a redirect to follow:
// 301, 302, 303, 307 or 308 with a Location libcurl resolved against the
// hop's URL, over plain HTTP. A 303, and a 301 or 302 after a POST, go on
// as a GET, as libcurl and browsers do; 307 and 308 keep the method and
// body. `refused` is set for a redirect that must fail the transfer (to
// another protocol, or to a URL that cannot be read).
std::optional<Hop> NextHop(CURL* easy, const TransferRequest& request, const Hop& hop,
                           bool* refused) {
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) {
    return std::nullopt;
  }
  const char* location = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
      location == nullptr) {
    return std::nullopt;
  }
  const std::string_view target(location);
  const std::optional<UrlParts> parts =
      platform::StartsWithNoCase(target, "http://") ? SplitUrl(target) : std::nullopt;
  if (!parts) {
    *refused = true;
    return std::nullopt;
  }
  Hop next;
  next.url = *parts;
  next.post = hop.post && (status == 307 || status == 308);
  // Every hop on the first host carries the caller's lines as they are,
  // as libcurl sent them; a hop anywhere else carries them less the lines
  // that speak for the first host.
  next.header_text = SameOrigin(next.url, request.url) ? request.header_text
                                                       : LinesForAnotherHost(request.header_text);
  if (hop.post && !next.post) {
    // A GET carries no body lines.
    std::string kept = LinesWithout(next.header_text, {"Content-Type:", "Content-Length:"});
    platform::Wipe(next.header_text);
    next.header_text = std::move(kept);
  }
  return next;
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
// The total limit runs on the transfer's own time, across its hops: the
// window's handlers that run between reads may take as long as they like,
// and push `total_deadline_us` out by the time they took.
CURLcode Drive(CURLM* multi, Progress& progress, const TransferControl& control,
               std::string& body, int64_t& total_deadline_us) {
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
  SetUpLibcurl();
  std::unique_ptr<CURL, void (*)(CURL*)> easy(curl_easy_init(), &curl_easy_cleanup);
  std::unique_ptr<CURLM, CURLMcode (*)(CURLM*)> multi(curl_multi_init(), &curl_multi_cleanup);
  if (!easy || !multi) return false;

  Progress progress;
  progress.abort = control.abort;
  progress.last_move_us = NowUs();
  store.Attach(easy.get());
  SetTransferOptions(easy.get(), request, control, &progress);

  // Every hop runs on the one easy handle in the one multi handle, so a
  // hop to a host already connected reuses the connection, as it did when
  // libcurl followed.
  Hop hop;
  hop.url = request.url;
  hop.post = request.post;
  hop.header_text = request.header_text;
  int64_t total_deadline_us = NowUs() + control.total_limit_ms * 1000;
  std::string body;
  bool made = false;
  for (long redirects = 0;; ++redirects) {
    const std::string port = ":" + std::to_string(hop.url.port);
    std::string url;
    url.reserve(7 + hop.url.host.size() + port.size() + hop.url.object.size());
    url.append("http://").append(hop.url.host).append(port).append(hop.url.object);
    auto headers = HeaderList(hop.header_text, hop.post);
    SetHopOptions(easy.get(), hop, request.body, url, headers.get());
    if (curl_multi_add_handle(multi.get(), easy.get()) != CURLM_OK) break;
    if (control.interrupt) control.interrupt->Publish(multi.get());
    body.clear();
    progress.pending.clear();
    progress.body_bytes = 0;
    const CURLcode code = Drive(multi.get(), progress, control, body, total_deadline_us);
    if (control.interrupt) control.interrupt->Withdraw();
    curl_multi_remove_handle(multi.get(), easy.get());
    platform::Wipe(url);
    if (code != CURLE_OK) break;

    bool refused = false;
    std::optional<Hop> next = NextHop(easy.get(), request, hop, &refused);
    if (refused || (next && redirects == kMaxRedirects)) {
      if (next) next->Wipe();
      break;
    }
    if (!next) {
      made = true;
      break;
    }
    hop.Wipe();
    hop = *next;
    next->Wipe();
  }
  const std::string final_host = hop.url.host;
  hop.Wipe();
  if (!made) return false;

  // The read that finds the body at its end.
  if (control.before_read) control.before_read();
  result->body = std::move(body);
  result->raw_headers = std::move(progress.raw_headers);
  result->final_host = final_host;
  return true;
}

}  // namespace web
