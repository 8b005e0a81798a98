// SPDX-License-Identifier: GPL-3.0-or-later
#include "login_service.h"

#include <httplib.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "sim_text.h"

namespace sim {

namespace {

// Runs a small HTTP login service. Start wires the routes to the Serve methods, whose Reply values
// a shared wrapper turns into HTTP responses. ServeCaptcha stores a code under a session cookie,
// ServeSignIn uses that code up and issues an skey, and LandingPage recognises the skey
// afterwards. Requests run on the server's own threads beside the callers of the setters and
// getters, so mutex_ guards the options, the random engine, the stored codes and keys and the
// counters; address_ and port_ are set in Start before serving begins.
constexpr char kCaptchaAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr char kKeyAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kCaptchasKept = 64;
constexpr char kLandingPath[] = "/index.php?mod=login&adtag=from_index";

// The sign-in's query keys, in the order the login page sends them.
constexpr const char* kSignInKeys[] = {"u",          "p",      "verifycode", "aid",  "u1", "h",
                                       "ptredirect", "ptlang", "from_ui",    "dumy", "fp"};

// The login page's digest: MD5 over the upper-case hex of the thrice-hashed
// password followed by the captcha in upper case.
std::string ExpectedDigest(std::string_view password, std::string_view code) {
  const std::string hashed = HexOf(Md5Raw(Md5Raw(Md5Raw(password))), /*upper=*/true);
  return HexOf(Md5Raw(hashed + AsciiUpper(code)), /*upper=*/true);
}

// Splits without decoding, keeping order, duplicates and empty pieces. "a=1&b" gives (a, 1) and
// (b, empty) with flags true and false, so a caller can tell "b" from "b=".
std::vector<std::pair<std::string, std::string>> SplitQuery(std::string_view query,
                                                            std::vector<bool>* has_equals) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::size_t start = 0;
  // With <= a trailing & still yields an empty last pair: for "a=1&" start reaches 4, the size,
  // and one more piece is taken.
  while (start <= query.size() && !query.empty()) {
    std::size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view piece = query.substr(start, end - start);
    const std::size_t eq = piece.find('=');
    if (has_equals) has_equals->push_back(eq != std::string_view::npos);
    pairs.emplace_back(std::string(piece.substr(0, eq)),
                       eq == std::string_view::npos ? "" : std::string(piece.substr(eq + 1)));
    start = end + 1;
  }
  return pairs;
}

std::string CookieNamed(std::string_view header, std::string_view name) {
  std::size_t pos = 0;
  while (pos < header.size()) {
    while (pos < header.size() && (header[pos] == ' ' || header[pos] == ';')) ++pos;
    std::size_t end = header.find(';', pos);
    if (end == std::string_view::npos) end = header.size();
    const std::string_view item = header.substr(pos, end - pos);
    const std::size_t eq = item.find('=');
    // The whole name must match, so asking for skey passes over p_skey; the first match wins.
    if (eq != std::string_view::npos && item.substr(0, eq) == name) {
      return std::string(item.substr(eq + 1));
    }
    pos = end + 1;
  }
  return "";
}

// u1 must carry exactly the five escapes of the login page and nothing
// else escaped; gives the decoded address, or "" when it does not.
std::string DecodeRedirect(std::string_view raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == ':' || c == '/' || c == '?' || c == '=') return "";
    if (c != '%') {
      out += c;
      continue;
    }
    // Near the end substr gives fewer than three characters, which match no escape. The comparison
    // is case-sensitive, so %3a is refused too.
    const std::string_view esc = raw.substr(i, 3);
    if (esc == "%3A")
      out += ':';
    else if (esc == "%2F")
      out += '/';
    else if (esc == "%3F")
      out += '?';
    else if (esc == "%3D")
      out += '=';
    else if (esc == "%26")
      out += '&';
    else
      return "";
    i += 2;
  }
  return out;
}

bool AllDigits(std::string_view text) {
  // At most ten digits, so std::stoull in ServeSignIn cannot overflow 64 bits.
  if (text.empty() || text.size() > 10) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string Page(std::string_view title, std::string_view body) {
  return "<html><head><meta charset=\"utf-8\"><title>" + std::string(title) +
         "</title></head><body>" + std::string(body) + "</body></html>";
}

}  // namespace

LoginService::LoginService(World& world, LoginServiceOptions options)
    : world_(world), options_(std::move(options)), random_(std::random_device{}()) {}

LoginService::~LoginService() { Stop(); }

// Stops a running server first, so it can be called again, perhaps for another port; issued keys,
// captchas and counters carry over.
void LoginService::Start(uint16_t port, std::string address) {
  Stop();
  address_ = std::move(address);
  server_ = std::make_unique<httplib::Server>();
  auto serve = [this](auto handler) {
    return [this, handler](const httplib::Request& req, httplib::Response& res) {
      // The raw target is cut here instead of using the library's parsed parameters, because
      // ServeSignIn checks order, escapes and a missing =.
      const std::size_t q = req.target.find('?');
      const std::string query = q == std::string::npos ? "" : req.target.substr(q + 1);
      const Reply reply = handler(this, query, req.get_header_value("Cookie"));
      res.status = reply.status;
      for (const std::string& cookie : reply.set_cookies) res.set_header("Set-Cookie", cookie);
      // PlantedCookies locks mutex_ itself, so it has to come after the handler has returned and
      // released it. set_header adds a line per call, so several Set-Cookie lines coexist.
      for (const std::string& cookie : PlantedCookies()) res.set_header("Set-Cookie", cookie);
      if (!reply.location.empty()) res.set_header("Location", reply.location);
      res.set_content(reply.body, reply.content_type.c_str());
    };
  };
  server_->Get("/getimage", serve([](LoginService* s, const std::string&, const std::string&) {
                 return s->ServeCaptcha();
               }));
  server_->Get("/login", serve([](LoginService* s, const std::string& q, const std::string& c) {
                 return s->ServeSignIn(q, c);
               }));
  server_->Get("/index.php", serve([](LoginService* s, const std::string& q, const std::string& c) {
                 return s->ServeIndex(q, c);
               }));
  // Where the landing page redirects to, in that mode.
  server_->Get("/home.php", serve([](LoginService* s, const std::string&, const std::string& c) {
                 return s->ServeLanding(c);
               }));
  server_->Get("/ver5.txt", serve([](LoginService* s, const std::string&, const std::string&) {
                 return s->ServeVersion();
               }));
  // Not part of the real service: the code of the latest picture, for tests
  // that drive a practice world in another process.
  server_->Get("/sim/captcha", [this](const httplib::Request&, httplib::Response& res) {
    // The /sim routes bypass the wrapper, so these replies carry no planted cookies.
    res.set_content(CurrentCaptcha(), "text/plain");
  });
  // Not part of the real service either: what the game server has seen so
  // far, for the same tests.
  server_->Get("/sim/requests", [this](const httplib::Request&, httplib::Response& res) {
    std::function<std::string()> summary;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Copied under the lock and called after it, so the summary function may take its own locks
      // or call this service without a deadlock.
      summary = request_summary_;
    }
    res.set_content(summary ? summary() : std::string(), "text/plain; charset=utf-8");
  });

  // cpp-httplib's default socket options set SO_REUSEPORT, with which a
  // second service binds a port already in use and the kernel splits the
  // connections between the two; SO_REUSEADDR alone still lets a restart
  // bind over connections in TIME_WAIT.
  server_->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  int bound = port == 0 ? server_->bind_to_any_port(address_)
                        : (server_->bind_to_port(address_, port) ? port : -1);
  if (bound <= 0) {
    server_.reset();
    throw std::runtime_error("cannot listen on " + address_ + ":" + std::to_string(port));
  }
  port_ = static_cast<uint16_t>(bound);
  // The thread uses the server through a plain pointer, which stays valid because Stop joins
  // before it resets server_.
  thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
  // stop() is lost on a server that is not running yet, and Stop() would
  // then wait for ever: return only once it serves.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LoginService::Stop() {
  if (!server_) return;
  // The order matters: stop() makes the listening call return, join waits for it, and then the
  // server object may go.
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

std::string LoginService::host() const { return address_ + ":" + std::to_string(port_); }

std::vector<std::string> LoginService::PlantedCookies() const {
  std::lock_guard lock(mutex_);
  return options_.planted_cookies;
}

// Uses the shared random_, so the caller holds mutex_. The alphabet must not be empty, or size() -
// 1 would wrap.
std::string LoginService::RandomText(std::string_view alphabet, int length) {
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string out;
  for (int i = 0; i < length; ++i) out += alphabet[pick(random_)];
  return out;
}

LoginService::Reply LoginService::ServeCaptcha() {
  int delay_ms = 0;
  {
    std::lock_guard lock(mutex_);
    if (!captcha_delays_ms_.empty()) {
      delay_ms = captcha_delays_ms_.front();
      captcha_delays_ms_.erase(captcha_delays_ms_.begin());
    }
  }
  // Held back outside the lock: other requests go on meanwhile.
  if (delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
  // The code is made after the wait, so the current captcha is that of the reply made last. With
  // delays 500 and 0 and two requests close together, the second is answered first and the first
  // one's code ends up current.
  std::lock_guard lock(mutex_);
  ++captcha_requests_;
  const std::string code = RandomText(std::string_view(kCaptchaAlphabet), 4);
  const std::string session = RandomText("0123456789abcdef", 24);
  captchas_[session] = code;
  captcha_order_.push_back(session);
  // The 65th session drops the oldest. That one may have been used up by a sign-in already;
  // erasing a missing key does nothing.
  if (captcha_order_.size() > kCaptchasKept) {
    captchas_.erase(captcha_order_.front());
    captcha_order_.erase(captcha_order_.begin());
  }
  // Unlike the sessions, the pictures go all at once: with 64 stored, the next picture starts an
  // empty map, and CodeOfPicture no longer knows the earlier ones.
  if (pictures_.size() >= kCaptchasKept) pictures_.clear();
  current_captcha_ = code;
  Reply reply;
  reply.content_type = "image/png";
  reply.body = CaptchaPng(code, random_);
  pictures_[reply.body] = code;
  reply.set_cookies.push_back("verifysession=" + session + "; Path=/");
  return reply;
}

LoginService::Reply LoginService::ServeSignIn(std::string_view query, std::string_view cookies) {
  std::lock_guard lock(mutex_);
  SignInAttempt attempt;
  attempt.query = std::string(query);

  std::vector<bool> has_equals;
  const auto pairs = SplitQuery(query, &has_equals);
  auto refuse = [&](std::string reason) {
    attempt.reason = std::move(reason);
    sign_ins_.push_back(attempt);
    Reply reply;
    reply.content_type = "text/plain; charset=utf-8";
    reply.body = "ptuiCB('4','0','','0','" + attempt.reason + "')";
    return reply;
  };

  constexpr std::size_t kKeyCount = std::size(kSignInKeys);
  if (pairs.size() != kKeyCount) return refuse("expected 11 query pairs");
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    if (pairs[i].first != kSignInKeys[i]) {
      return refuse("pair " + std::to_string(i + 1) + " is " + pairs[i].first + ", expected " +
                    kSignInKeys[i]);
    }
    if (!has_equals[i]) return refuse(std::string(kSignInKeys[i]) + " without =");
  }
  const std::string& u = pairs[0].second;
  const std::string& p = pairs[1].second;
  const std::string& verifycode = pairs[2].second;
  const std::pair<const char*, const char*> fixed[] = {
      {"aid", "15000102"}, {"h", "1"},   {"ptredirect", "1"},      {"ptlang", "2052"},
      {"from_ui", "1"},    {"dumy", ""}, {"fp", "loginerroralert"}};
  for (const auto& [key, value] : fixed) {
    for (const auto& pair : pairs) {
      if (pair.first == key && pair.second != value) return refuse(std::string(key) + " is wrong");
    }
  }
  const std::string landing = DecodeRedirect(pairs[4].second);
  if (landing.rfind("http://", 0) != 0 || landing.size() <= 7 + std::strlen(kLandingPath) ||
      landing.compare(landing.size() - std::strlen(kLandingPath), std::string::npos,
                      kLandingPath) != 0) {
    return refuse("u1 is not the encoded landing page");
  }

  // A captcha serves one attempt, whatever its outcome.
  const std::string session = CookieNamed(cookies, "verifysession");
  const auto captcha = captchas_.find(session);
  if (session.empty() || captcha == captchas_.end()) return refuse("no captcha for this cookie");
  const std::string code = captcha->second;
  captchas_.erase(captcha);
  if (AsciiUpper(verifycode) != code) return refuse("验证码不正确");
  const uint64_t qq = AllDigits(u) ? std::stoull(u) : 0;
  const bool first = qq == world_.player_qq();
  const bool second = !first && qq <= UINT32_MAX && qq == world_.second_player_qq() && qq != 0;
  if (!first && !second) return refuse("帐号不存在");
  const std::string& password = first ? options_.password : options_.second_password;
  if (p != ExpectedDigest(password, code)) return refuse("密码不正确");

  // skeys look like the real ones: "@" and nine letters or digits.
  attempt.skey = "@" + RandomText(std::string_view(kKeyAlphabet), 9);
  attempt.accepted = true;
  issued_keys_.insert(attempt.skey);
  world_.IssueSession(static_cast<uint32_t>(qq), attempt.skey);
  sign_ins_.push_back(attempt);

  Reply reply;
  reply.content_type = "text/plain; charset=utf-8";
  reply.body = "ptuiCB('0','0','" + landing + "','1','登录成功！')";
  // A cookie whose name holds "skey", set before it: only the cookie named
  // "skey" itself is the session key.
  if (options_.overlapping_cookie_names) {
    reply.set_cookies.push_back("p_skey=" + RandomText(std::string_view(kKeyAlphabet), 12) +
                                "; Path=/");
  }
  reply.set_cookies.push_back("skey=" + attempt.skey + "; Path=/");
  if (!options_.sign_in_redirect.empty()) {
    reply.status = 302;
    reply.location = options_.sign_in_redirect;
  }
  return reply;
}

LoginService::Reply LoginService::ServeIndex(std::string_view query, std::string_view cookies) {
  std::lock_guard lock(mutex_);
  Reply reply;
  reply.content_type = "text/html; charset=utf-8";
  if (query == "mod=login&act=out") {
    ++logout_requests_;
    reply.body = Page("退出", "您已安全退出。");
    return reply;
  }
  // Counts wrong queries and redirected requests too, but not logouts or visits to /home.php.
  ++landing_requests_;
  if (query != "mod=login&adtag=from_index") {
    reply.body = Page("校友", "请先登录。");
    return reply;
  }
  // The cookie is not looked at here; /home.php checks it when the client follows.
  if (options_.redirect_landing) {
    reply.status = 302;
    reply.location = "http://" + address_ + ":" + std::to_string(port_) + "/home.php";
    reply.body = Page("校友", "");
    return reply;
  }
  return LandingPage(cookies);
}

LoginService::Reply LoginService::ServeLanding(std::string_view cookies) {
  // LandingPage expects the lock held. ServeIndex calls it with mutex_ already taken, and a
  // std::mutex cannot be locked twice by one thread.
  std::lock_guard lock(mutex_);
  return LandingPage(cookies);
}

LoginService::Reply LoginService::LandingPage(std::string_view cookies) const {
  Reply reply;
  reply.content_type = "text/html; charset=utf-8";
  const std::string skey = CookieNamed(cookies, "skey");
  // A request without the cookie gives an empty skey, which was not issued: issued keys have ten
  // characters.
  if (issued_keys_.count(skey) != 0) {
    reply.body = Page("校友", "<div class=\"nav\">首页 | 我的好友 | 餐厅</div>");
  } else {
    reply.body = Page("校友", "请先登录。");
  }
  return reply;
}

LoginService::Reply LoginService::ServeVersion() {
  std::lock_guard lock(mutex_);
  ++version_requests_;
  Reply reply;
  reply.content_type = "text/plain";
  reply.body = options_.version_text;
  return reply;
}

// The function is called later on a server thread, so what it captures must stay valid until Stop
// returns.
void LoginService::SetRequestSummary(std::function<std::string()> summary) {
  std::lock_guard<std::mutex> lock(mutex_);
  request_summary_ = std::move(summary);
}

std::string LoginService::CurrentCaptcha() const {
  std::lock_guard lock(mutex_);
  return current_captcha_;
}

std::string LoginService::CodeOfPicture(std::string_view png) const {
  std::lock_guard lock(mutex_);
  // Looks up by the complete PNG bytes, so a re-encoded picture is not found.
  const auto it = pictures_.find(std::string(png));
  return it == pictures_.end() ? "" : it->second;
}

void LoginService::DelayCaptchas(std::vector<int> delays_ms) {
  std::lock_guard lock(mutex_);
  // Replaces delays still waiting to be used; it does not add to them.
  captcha_delays_ms_ = std::move(delays_ms);
}

void LoginService::SetVersionText(std::string text) {
  std::lock_guard lock(mutex_);
  options_.version_text = std::move(text);
}

void LoginService::SetPassword(std::string password) {
  std::lock_guard lock(mutex_);
  options_.password = std::move(password);
}

void LoginService::SetSignInRedirect(std::string url) {
  std::lock_guard lock(mutex_);
  options_.sign_in_redirect = std::move(url);
}

void LoginService::SetRedirectLanding(bool redirect) {
  std::lock_guard lock(mutex_);
  options_.redirect_landing = redirect;
}

void LoginService::SetOverlappingCookieNames(bool overlapping) {
  std::lock_guard lock(mutex_);
  options_.overlapping_cookie_names = overlapping;
}

void LoginService::SetPlantedCookies(std::vector<std::string> cookies) {
  std::lock_guard lock(mutex_);
  options_.planted_cookies = std::move(cookies);
}

std::vector<SignInAttempt> LoginService::SignIns() const {
  std::lock_guard lock(mutex_);
  return sign_ins_;
}

int LoginService::captcha_requests() const {
  std::lock_guard lock(mutex_);
  // A request still being held back is not counted yet.
  return captcha_requests_;
}

int LoginService::landing_requests() const {
  std::lock_guard lock(mutex_);
  return landing_requests_;
}

int LoginService::logout_requests() const {
  std::lock_guard lock(mutex_);
  return logout_requests_;
}

int LoginService::version_requests() const {
  std::lock_guard lock(mutex_);
  return version_requests_;
}

}  // namespace sim
