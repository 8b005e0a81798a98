// SPDX-License-Identifier: GPL-3.0-or-later
// The practice world's web side: the login service (captcha picture and
// sign-in), the social site's landing and logout pages, and the update
// endpoint, over HTTP on 127.0.0.1 with cpp-httplib on threads of its own.
//
//   GET /getimage      a PNG with a fresh 4-character code; the cookie
//                      "verifysession" names it for the next sign-in
//   GET /login?...     checks every query pair; on success sets the cookie
//                      "skey" (10 characters) and tells the World that this
//                      (QQ, skey) is a session, so the game server accepts
//                      only frames that carry it
//   GET /index.php?mod=login&adtag=from_index
//                      UTF-8 page; holds "好友" only for a request carrying
//                      an issued skey
//   GET /index.php?mod=login&act=out
//                      the logout page (counted)
//   GET /ver5.txt      the version text (configurable)
//   GET /sim/captcha   the code of the latest picture (for tests driving a
//                      practice world in another process)
//
// Modes for the client's tests (LoginServiceOptions): the landing page
// answers with a redirect to /home.php, which serves it; the sign-in
// answers with a redirect to a URL of the test's choosing; the sign-in sets a
// second cookie whose name contains "skey" ("p_skey") before the real one;
// every reply plants extra Set-Cookie lines (a second, hostile host on
// another loopback address, see Start); captcha replies are held back.
//
// The accounts are the World's player QQ number and its second player's,
// each with a password of ASCII characters (the service hashes its bytes).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ladlewise_sim/world.h"

namespace httplib {
class Server;
}

namespace sim {

inline constexpr char kPracticePassword[] = "practice";
// The second practice account's (World::second_player_qq).
inline constexpr char kSecondPracticePassword[] = "practice2";

struct LoginServiceOptions {
  std::string password = kPracticePassword;  // of the World's player QQ
  std::string second_password = kSecondPracticePassword;  // of its second player
  std::string version_text = "5";            // the body of /ver5.txt
  // The landing page answers 302 to "http://" + host() + "/home.php",
  // which serves what the landing page would.
  bool redirect_landing = false;
  // A successful sign-in also sets "p_skey", before "skey", with another
  // value.
  bool overlapping_cookie_names = false;
  // When not empty, a successful sign-in answers 302 to this URL (as the
  // service sends a browser on when ptredirect=1 asks it to), its cookies
  // set all the same.
  std::string sign_in_redirect;
  // Set-Cookie values that every reply carries as well.
  std::vector<std::string> planted_cookies;
};

// One request to /login, as the service judged it.
struct SignInAttempt {
  std::string query;  // raw, as received
  bool accepted = false;
  std::string reason;  // why it was refused; "" when accepted
  std::string skey;    // issued on success
};

class LoginService {
 public:
  // References the World, which must outlive the service.
  explicit LoginService(World& world, LoginServiceOptions options = {});
  ~LoginService();  // Stop()
  LoginService(const LoginService&) = delete;
  LoginService& operator=(const LoginService&) = delete;

  // Listens on `address`:`port` (0 = an ephemeral port) and serves on a
  // thread of its own. Any loopback address will do (127.1.0.1 plays a
  // second host beside 127.0.0.1). Throws std::runtime_error when the port
  // cannot be bound.
  void Start(uint16_t port = 0, std::string address = "127.0.0.1");
  // Stops serving and joins the thread. Idempotent.
  void Stop();
  uint16_t port() const { return port_; }
  // "<address>:<port>", the host[:port] the client's settings take.
  std::string host() const;

  // The code drawn into the latest captcha picture; "" before the first.
  std::string CurrentCaptcha() const;
  // What GET /sim/requests answers (the practice world's summary of the
  // requests and refusals its game server logged); empty: an empty body.
  void SetRequestSummary(std::function<std::string()> summary);
  // The code drawn into `png`, one of the recent pictures; "" for others.
  std::string CodeOfPicture(std::string_view png) const;
  // The next captcha replies wait these many milliseconds each, in order,
  // before they are made (later ones do not wait).
  void DelayCaptchas(std::vector<int> delays_ms);
  void SetVersionText(std::string text);
  void SetPassword(std::string password);
  // The modes of LoginServiceOptions, for a service already running.
  void SetRedirectLanding(bool redirect);
  void SetOverlappingCookieNames(bool overlapping);
  void SetSignInRedirect(std::string url);
  void SetPlantedCookies(std::vector<std::string> cookies);

  std::vector<SignInAttempt> SignIns() const;
  int captcha_requests() const;
  int landing_requests() const;
  int logout_requests() const;
  int version_requests() const;

 private:
  struct Reply {
    int status = 200;
    std::string content_type;
    std::string body;
    std::vector<std::string> set_cookies;
    std::string location;  // of a redirect
  };
  Reply ServeCaptcha();
  Reply ServeSignIn(std::string_view query, std::string_view cookie_header);
  Reply ServeIndex(std::string_view query, std::string_view cookie_header);
  Reply ServeLanding(std::string_view cookie_header);
  Reply LandingPage(std::string_view cookie_header) const;  // mutex_ held
  std::vector<std::string> PlantedCookies() const;
  Reply ServeVersion();
  std::string RandomText(std::string_view alphabet, int length);

  World& world_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  uint16_t port_ = 0;
  std::string address_ = "127.0.0.1";

  mutable std::mutex mutex_;
  LoginServiceOptions options_;
  std::mt19937_64 random_;
  std::map<std::string, std::string> captchas_;  // verifysession -> code
  std::vector<std::string> captcha_order_;       // oldest first, to bound the map
  std::map<std::string, std::string> pictures_;  // picture -> code, as bounded
  std::vector<int> captcha_delays_ms_;
  std::string current_captcha_;
  std::function<std::string()> request_summary_;
  std::set<std::string> issued_keys_;
  std::vector<SignInAttempt> sign_ins_;
  int captcha_requests_ = 0;
  int landing_requests_ = 0;
  int logout_requests_ = 0;
  int version_requests_ = 0;
};

// A PNG of 80 × 30 pixels with `code` (letters A-Z without I and O, digits
// 2-9) drawn large enough to read, each character shifted a little up or
// down, over a sprinkle of grey noise. Exposed for the service's own use.
std::string CaptchaPng(std::string_view code, std::mt19937_64& random);

}  // namespace sim
