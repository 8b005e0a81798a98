// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/http_client.h"

#include "platform/pump.h"
#include "web/cookie_store.h"
#include "web/transfer.h"
#include "web/url_parts.h"

namespace web {

namespace {
// The cookie store hands out no more than this many characters at once,
// terminating NUL included; a longer text counts as no cookies at all.
constexpr std::size_t kCookieBuffer = 2048;
// The logout runs while the program ends: however the social site answers,
// it gives up after the inline form's connect limit.
constexpr int64_t kLogOutLimitMs = 18000;
}  // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() = default;

CookieStore& HttpClient::store() {
  if (!store_) store_ = std::make_unique<CookieStore>();
  return *store_;
}

std::string HttpClient::GetCookieValue(const std::string& host, const std::string& name) {
  const std::string text = store().CookieText(CookieHost(host));
  if (text.empty() || text.size() >= kCookieBuffer) return "";
  return CookieValue(text, name);
}

void LogOut(HttpClient& client, const std::string& logout_host) {
  FetchInlineWithin(client, "http://" + logout_host + "/index.php?mod=login&act=out",
                    platform::ScaledMs(kLogOutLimitMs));
}

}  // namespace web
