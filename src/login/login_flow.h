// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-in: captcha, the web login, the check on the social site's
// landing page, and the hand-over of the session to the main window.
//
// Re-entrancy: the captcha download waits on a worker while window events
// are handled, and the login's inline requests handle them between reads,
// so clicks and timers run nested inside these calls. The hand-over pumps
// the event loop for seconds (its refreshes and its 1 s pauses).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "shell/file_lock.h"
#include "shell/settings.h"

namespace web {
class HttpClient;
}

namespace login {

struct LoginWindow;
class SavedAccounts;

// What the hand-over does outside the login window, in the order the login
// calls it.
struct HandOver {
  // The lock file that holds the account (its QQ number trimmed) for this
  // process; empty, or an empty result: the account is not held. Asked
  // before anything is sent: an account another instance holds is refused.
  std::function<std::string(const std::string& qq)> account_lock_path;
  // The account signed in (the QQ number as typed), before the main window
  // shows: what it kept from its last run goes onto the window.
  std::function<void(const std::string& qq)> open_account;
  std::function<void()> show_main_window;
  // Writes 加密 (the session key) and 我的求求 (the QQ number as typed).
  std::function<void(const std::string& session_key, const std::string& qq)> start_session;
  std::function<void()> refresh_recipes;
  std::function<void()> refresh_own_restaurant;
  // Both friend lists.
  std::function<void()> refresh_friend_lists;
};

class LoginFlow {
 public:
  // Everything is referenced and must outlive the flow.
  LoginFlow(LoginWindow& window, web::HttpClient& http, const shell::Settings& settings,
            SavedAccounts& accounts, HandOver hand_over);

  // "/getimage" of the login service into 画板1 (an empty result clears
  // it): on a worker with the 90 s deadline, or inline after a failed login.
  // The response's cookie names the captcha for the next sign-in. A load
  // that a later one (started nested in its wait) has replaced shows
  // nothing; when its reply came all the same, one more load follows once
  // every load has ended, so that the picture shown and the cookie stored
  // are of the same reply.
  void LoadCaptchaOnWorker();
  void LoadCaptchaInline();

  // The click on 按钮1. True when the landing page showed the user signed
  // in and the session was handed over (the login window is then
  // destroyed). A click while a sign-in is already running (nested in its
  // requests' event handling) is ignored. Nothing is sent while a box is
  // empty (the message names the ones missing) or while another instance
  // holds the account; a service that did not answer is told apart from a
  // refused sign-in.
  bool Login();

  // The hold on the account signed in with; kept until the process ends.
  const shell::FileLock& account_lock() const { return account_lock_; }

  bool signing_in() const { return signing_in_; }

 private:
  void HandOverSession(const std::string& session_key, const std::string& qq_text,
                       const std::string& password_digest);
  void LoadCaptcha(bool on_worker);

  LoginWindow& window_;
  web::HttpClient& http_;
  const shell::Settings& settings_;
  SavedAccounts& accounts_;
  HandOver hand_over_;
  shell::FileLock account_lock_;
  bool signing_in_ = false;
  uint64_t captcha_loads_ = 0;  // started so far; the latest is current
  int captchas_in_flight_ = 0;
  bool stale_captcha_cookie_ = false;
};

inline constexpr char kLoginFailedText[] = "登陆失败，请检查是否输入正确！";
// The sign-in or the landing page got no answer (no connection, a time-out)
// or an HTTP error status: the input was never judged.
inline constexpr char kServiceUnreachableText[] = "无法连接登录服务器，请检查网络后重试";
inline constexpr char kAccountInUseText[] = "该账号已在另一个窗口中运行";
// Under the QQ number box, when a key it refuses was typed.
inline constexpr char kDigitsOnlyHint[] = "QQ号码只由数字组成，字母和符号不能输入。";
inline constexpr char kLoginFailedTitle[] = "提示";
inline constexpr char kHandOverText[] = "登陆配置文件中，请稍等.........";
inline constexpr char kSaveFailedText[] = "保存帐号失败，密码没有记住！";
inline constexpr char kSaveFailedTitle[] = "信息：";
// Shown in place of a captcha that could not be loaded, broken between its
// two phrases: the picture box is too narrow for one line.
inline constexpr char kCaptchaFailedText[] = "验证码加载失败，\n点击重试";

// "请输入" and the boxes left empty (blanks count as empty), in the window's
// order; empty when none is.
std::string MissingFieldsText(const std::string& qq, const std::string& password,
                              const std::string& captcha);

// Whether a fetch reached its server: an answer with a status below 400.
// `headers` is what the fetch gave (empty when they did not fit its buffer:
// then any bytes received count).
bool ServiceAnswered(const std::string& body, const std::string& headers);

// A captcha is drawn for a box of 80 × 30 pixels (the service's own are
// about 130 × 53); a picture declaring more than four times the box's width
// or height is no captcha.
inline constexpr uint32_t kCaptchaMaxWidth = 320;
inline constexpr uint32_t kCaptchaMaxHeight = 120;

// True when `bytes` are a PNG, JPEG, GIF or BMP picture whose header
// declares a size within the captcha's bounds. Reads the header only.
bool CaptchaPicture(std::string_view bytes);

}  // namespace login
