// SPDX-License-Identifier: GPL-3.0-or-later
// FetchInline: the request runs on the calling (GUI) thread. It blocks while
// connecting and sending; window events are handled between reads only, so
// their handlers run nested inside this call.
#include "platform/pump.h"
#include "platform/text.h"
#include "platform/wipe.h"
#include "web/http_client.h"
#include "web/transfer.h"

namespace web {

namespace {

// Limit for connecting, and for a transfer in which nothing moves.
constexpr int64_t kInlineTimeoutMs = 18000;
// Limit for the whole transfer: a server that sends a byte now and then
// never stalls, but it cannot hold the caller longer than this.
constexpr int64_t kInlineTotalMs = 4 * kInlineTimeoutMs;

std::string Inline(CookieStore& store, const std::string& url, const std::string& method,
                   const std::string& proxy, const std::string& headers, const std::string& body,
                   std::string* response_headers, int64_t total_limit_ms) {
  if (response_headers) response_headers->clear();
  std::optional<UrlParts> parts = SplitUrl(url);
  if (!parts) return "";
  TransferRequest request;
  request.url = *parts;
  platform::Wipe(parts->object);
  request.post = platform::EqualsNoCase(method, "POST");
  request.proxy = proxy;
  if (request.post) request.body = platform::ToGbkBytes(body);
  request.header_text =
      CompleteHeaders(headers, url, request.post, request.body.size(), FetchForm::kInline);

  TransferControl control;
  control.connect_timeout_ms = platform::ScaledMs(kInlineTimeoutMs);
  control.stall_limit_ms = platform::ScaledMs(kInlineTimeoutMs);
  control.total_limit_ms = total_limit_ms;
  // libcurl reads the socket in pieces of at least 1024 bytes; its smallest
  // buffer keeps each socket read close to the 512-byte reads, and the body
  // is then taken from it 512 bytes at a time with the events handled
  // before each piece.
  control.receive_buffer = 1024;
  if (platform::HasEventLoop()) control.before_read = [] { platform::Loop().ProcessPending(); };

  TransferResult result;
  if (!RunTransfer(store, request, control, &result)) return "";
  if (response_headers) *response_headers = FittingRawHeaders(result.raw_headers);
  return std::move(result.body);
}

}  // namespace

std::string HttpClient::FetchInline(const std::string& url, const std::string& method,
                                    const std::string& proxy, const std::string& headers,
                                    const std::string& body, std::string* response_headers) {
  return Inline(store(), url, method, proxy, headers, body, response_headers,
                platform::ScaledMs(kInlineTotalMs));
}

std::string FetchInlineWithin(HttpClient& client, const std::string& url, int64_t total_limit_ms) {
  return Inline(client.store(), url, "", "", "", "", nullptr, total_limit_ms);
}

}  // namespace web
