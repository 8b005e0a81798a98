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

}  // namespace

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
  signing_in_ = true;

  // Nothing is checked beforehand: empty fields go out as they are. The
  // texts are read once, here; typing nested in the requests below does not
  // change this attempt.
  const std::string qq_text = window_.组合框1.text();
  const std::string qq = platform::TrimBlanks(qq_text);
  std::string password_digest = PasswordDigest(window_.编辑框QQ密码.text());
  // The password has served once its digest is made. Every copy of it, of
  // the digest and of the login digest is wiped as soon as it has served,
  // and none outlives this call (the saved digest is what "记住密码" keeps).
  window_.编辑框QQ密码.WipeText();
  const std::string captcha = platform::TrimBlanks(window_.编辑框3.text());
  std::string login_digest = LoginDigest(password_digest, captcha);
  std::string sign_in_url = SignInUrl(settings_.login_service_host, settings_.social_site_host,
                                      qq, login_digest, captcha);
  platform::Wipe(login_digest);

  // The sign-in's reply is not read: what counts are the cookies it sets.
  http_.FetchInline(sign_in_url);
  platform::Wipe(sign_in_url);
  const std::string landing = http_.FetchInline(LandingPageUrl(settings_.social_site_host));
  const std::string session_key = http_.GetCookieValue(settings_.login_service_host, "skey");

  if (window_.destroyed()) {  // closed while the requests handled events
    platform::Wipe(password_digest);
    signing_in_ = false;
    return false;
  }
  if (!LandingPageSignedIn(landing)) {
    // The QQ number and the captcha stay as typed; the password box stays
    // empty, to be typed again (or filled by choosing a saved account).
    platform::Wipe(password_digest);
    platform::ShowMessageBox(kLoginFailedText, kLoginFailedTitle, platform::MessageButtons::kOk);
    // The box's own loop may have seen the window closed (a stop signal).
    if (!window_.destroyed()) LoadCaptchaInline();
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
  if (hand_over_.show_main_window) hand_over_.show_main_window();
  window_.Hide();
  // 我的求求 keeps the QQ number exactly as typed, blanks and all; only the
  // requests above used the trimmed form.
  if (hand_over_.start_session) hand_over_.start_session(session_key, qq_text);
  // A save that failed (a store that could not be opened, a refused key, a
  // file locked or gone) is said, not passed over.
  if (window_.选择框1.checked()) {
    if (!accounts_.Save(qq_text, password_digest)) {
      platform::ShowMessageBox(kSaveFailedText, kSaveFailedTitle, platform::MessageButtons::kOk);
    }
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
  // Closing the window also closes the account store (its destroy handler).
  window_.Destroy();
}

}  // namespace login
