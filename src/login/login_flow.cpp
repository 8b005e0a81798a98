// SPDX-License-Identifier: GPL-3.0-or-later
#include "login/login_flow.h"

#include <optional>
#include <string_view>

#include "login/digest.h"
#include "login/login_window.h"
#include "login/saved_accounts.h"
#include "platform/png.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "platform/wipe.h"
#include "web/http_client.h"

namespace login {

namespace {

constexpr int64_t kHandOverPauseUs = 1000000;

std::string CaptchaUrl(const shell::Settings& settings) {
  return "http://" + settings.login_service_host + "/getimage";
}

// The status of the last response in `headers` ("HTTP/1.1 502 Bad
// Gateway"); 0 when there is none.
int StatusOf(const std::string& headers) {
  const std::size_t last = headers.rfind("HTTP/");
  if (last == std::string::npos) return 0;
  const std::size_t space = headers.find(' ', last);
  if (space == std::string::npos) return 0;
  int status = 0;
  for (std::size_t i = space + 1; i < headers.size() && i < space + 4; ++i) {
    if (headers[i] < '0' || headers[i] > '9') return 0;
    status = status * 10 + (headers[i] - '0');
  }
  return status;
}

}  // namespace

std::string MissingFieldsText(const std::string& qq, const std::string& password,
                              const std::string& captcha) {
  std::string missing;
  for (const auto& [text, name] : {std::pair{&qq, "QQ号码"}, std::pair{&password, "QQ密码"},
                                   std::pair{&captcha, "验证码"}}) {
    if (!text->empty()) continue;
    if (!missing.empty()) missing += "、";
    missing += name;
  }
  return missing.empty() ? "" : "请输入" + missing;
}

bool ServiceAnswered(const std::string& body, const std::string& headers) {
  if (headers.empty()) return !body.empty();
  const int status = StatusOf(headers);
  return status > 0 && status < 400;
}

bool CaptchaPicture(std::string_view bytes) {
  const std::optional<platform::PictureSize> size = platform::DeclaredPictureSize(bytes);
  return size && size->width <= kCaptchaMaxWidth && size->height <= kCaptchaMaxHeight;
}

LoginFlow::LoginFlow(LoginWindow& window, web::HttpClient& http, const shell::Settings& settings,
                     SavedAccounts& accounts, HandOver hand_over)
    : window_(window),
      http_(http),
      settings_(settings),
      accounts_(accounts),
      hand_over_(std::move(hand_over)) {}

void LoginFlow::LoadCaptchaOnWorker() { LoadCaptcha(/*on_worker=*/true); }

void LoginFlow::LoadCaptchaInline() { LoadCaptcha(/*on_worker=*/false); }

void LoginFlow::LoadCaptcha(bool on_worker) {
  // Loads nest: a press on the picture while a load waits starts another
  // inside that wait, which returns first. Only the latest load's picture
  // is shown; the sign-in takes whichever captcha cookie was stored last.
  const uint64_t load = ++captcha_loads_;
  ++captchas_in_flight_;
  std::string picture = on_worker ? http_.FetchOnWorker(CaptchaUrl(settings_))
                                  : http_.FetchInline(CaptchaUrl(settings_));
  --captchas_in_flight_;
  // The window may have gone while the request handled its events.
  if (window_.destroyed()) return;
  if (load == captcha_loads_) {
    // Without a picture the box would be blank, and nobody would know a
    // press on it tries again. Bytes that are no captcha (an error page, a
    // picture declaring more pixels than a captcha has) never reach the
    // picture reader, which would allocate what the header declares.
    const bool shown = CaptchaPicture(picture);
    window_.画板1.SetText(shown ? "" : kCaptchaFailedText);
    window_.画板1.SetImage(shown ? std::move(picture) : std::string());
    // What was typed read the picture that is gone.
    window_.编辑框3.SetText("");
  } else if (!picture.empty()) {
    // A replaced load whose reply came: its cookie may have been stored
    // after the one of the picture shown.
    stale_captcha_cookie_ = true;
  }
  if (captchas_in_flight_ == 0 && stale_captcha_cookie_) {
    // Every load has ended, so no reply can land after this one's.
    stale_captcha_cookie_ = false;
    LoadCaptcha(/*on_worker=*/true);
  }
}

bool LoginFlow::Login() {
  if (signing_in_ || window_.destroyed()) return false;

  // The texts are read once, here; typing nested in the requests below does
  // not change this attempt.
  const std::string qq_text = window_.组合框1.text();
  const std::string qq = platform::TrimBlanks(qq_text);
  const std::string captcha = platform::TrimBlanks(window_.编辑框3.text());
  // An empty box could only be refused by the service, and would spend the
  // captcha; the user is told which one to fill instead. (The password is
  // not copied to be looked at: only whether it holds more than blanks.)
  const bool password_given =
      window_.编辑框QQ密码.text().find_first_not_of(' ') != std::string::npos;
  const std::string missing =
      MissingFieldsText(qq, password_given ? std::string("*") : std::string(), captcha);
  if (!missing.empty()) {
    platform::ShowMessageBox(missing, kLoginFailedTitle, platform::MessageButtons::kOk);
    return false;
  }
  signing_in_ = true;

  // One process per account: a second instance signed in with it would
  // write into the same daily file and act on the same restaurant.
  const std::string lock_path =
      hand_over_.account_lock_path ? hand_over_.account_lock_path(qq) : std::string();
  if (!lock_path.empty() && !(account_lock_.held() && account_lock_.path() == lock_path) &&
      account_lock_.Take(lock_path) == shell::FileLock::Outcome::kHeldElsewhere) {
    platform::ShowMessageBox(kAccountInUseText, kLoginFailedTitle, platform::MessageButtons::kOk);
    signing_in_ = false;
    return false;
  }

  std::string password_digest = PasswordDigest(window_.编辑框QQ密码.text());
  // The password has served once its digest is made. Every copy of it, of
  // the digest and of the login digest is wiped as soon as it has served,
  // and none outlives this call (the saved digest is what "记住密码" keeps).
  // After a failure the box stays empty, to be typed again.
  window_.编辑框QQ密码.WipeText();
  std::string login_digest = LoginDigest(password_digest, captcha);
  std::string sign_in_url = SignInUrl(settings_.login_service_host, settings_.social_site_host,
                                      qq, login_digest, captcha);
  platform::Wipe(login_digest);
  // The sign-in's reply is not read: what counts are the cookies it sets,
  // and whether it came at all.
  std::string sign_in_headers;
  const std::string sign_in = http_.FetchInline(sign_in_url, "", "", "", "", &sign_in_headers);
  platform::Wipe(sign_in_url);
  std::string landing_headers;
  const std::string landing = http_.FetchInline(LandingPageUrl(settings_.social_site_host), "",
                                                "", "", "", &landing_headers);
  const std::string session_key = http_.GetCookieValue(settings_.login_service_host, "skey");

  if (window_.destroyed()) {  // closed while the requests handled events
    platform::Wipe(password_digest);
    signing_in_ = false;
    return false;
  }
  if (!LandingPageSignedIn(landing)) {
    platform::Wipe(password_digest);
    // Another account may be tried now; this one is nobody's again.
    account_lock_.Release();
    const bool answered =
        ServiceAnswered(sign_in, sign_in_headers) && ServiceAnswered(landing, landing_headers);
    platform::ShowMessageBox(answered ? kLoginFailedText : kServiceUnreachableText,
                             kLoginFailedTitle, platform::MessageButtons::kOk);
    // The box's own loop may have seen the window closed (a stop signal).
    // A service that did not answer may not answer the captcha either: that
    // load waits on a worker, so the window stays usable meanwhile.
    if (!window_.destroyed()) answered ? LoadCaptchaInline() : LoadCaptchaOnWorker();
    signing_in_ = false;
    return false;
  }
  HandOverSession(session_key, qq_text, password_digest);
  platform::Wipe(password_digest);
  signing_in_ = false;
  return true;
}

void LoginFlow::HandOverSession(const std::string& session_key, const std::string& qq_text,
                                const std::string& password_digest) {
  window_.标签3.SetText(kHandOverText);
  if (hand_over_.open_account) hand_over_.open_account(qq_text);
  if (hand_over_.show_main_window) hand_over_.show_main_window();
  window_.Hide();
  // 我的求求 keeps the QQ number exactly as typed, blanks and all; only the
  // requests above used the trimmed form.
  if (hand_over_.start_session) hand_over_.start_session(session_key, qq_text);
  // A save that failed (a store that could not be opened, a refused key, a
  // file locked or gone) is said, not passed over; but only once the
  // session's first requests are out, since the box waits for the user.
  bool save_failed = false;
  if (window_.选择框1.checked()) {
    save_failed = !accounts_.Save(qq_text, password_digest);
  } else {
    // A saved account signed in with is the one chosen at the next start.
    accounts_.MarkUsed(qq_text);
  }
  // A new sign-in for a running session refreshes nothing (its requests
  // go on by themselves), and so has no pauses between refreshes either.
  if (hand_over_.refresh_recipes) hand_over_.refresh_recipes();
  if (hand_over_.refresh_own_restaurant) {
    platform::PumpWait(kHandOverPauseUs);
    hand_over_.refresh_own_restaurant();
  }
  if (hand_over_.refresh_friend_lists) {
    platform::PumpWait(kHandOverPauseUs);
    hand_over_.refresh_friend_lists();
  }
  if (save_failed) {
    platform::ShowMessageBox(kSaveFailedText, kSaveFailedTitle, platform::MessageButtons::kOk);
  }
  // Closing the window also closes the account store (its destroy handler).
  window_.Destroy();
}

}  // namespace login
