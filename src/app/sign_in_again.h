// SPDX-License-Identifier: GPL-3.0-or-later
// A new sign-in for the running session. When its requests have failed for
// minutes, the session key may have died (the game server then answers
// nothing, exactly as when it is down): the login window comes back over
// the main window with the account chosen and a new captcha, since only a
// person can read the captcha. A sign-in there gives the running session
// its new key, with which every channel's next attempt goes out; the
// automatic mode never stopped. Closing the window changes nothing: the
// requests go on retrying.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/game.h"
#include "login/login_flow.h"
#include "login/login_window.h"
#include "login/saved_accounts.h"
#include "shell/settings.h"

namespace web {
class HttpClient;
}

namespace app {

inline constexpr char kSignInAgainTip[] = "连接中断，登录可能已失效：请输入验证码重新登录。";
// The log lines (the date-time text follows them).
std::string SignInAgainLine(int64_t failing_ms);
inline constexpr char kSignedInAgainLine[] = "已重新登录，继续运行";

class SignInAgain {
 public:
  // Everything is referenced and must outlive this; `window_created` is
  // told each new login window (the backend renders it).
  SignInAgain(Game& game, web::HttpClient& http, const shell::Settings& settings,
              login::SavedAccounts& accounts,
              std::function<void(platform::Window&)> window_created);
  ~SignInAgain();
  SignInAgain(const SignInAgain&) = delete;
  SignInAgain& operator=(const SignInAgain&) = delete;

  // Requests have failed for `failing_ms`: asks for a sign-in, once per
  // outage, and again only an hour after a window that was closed without
  // one (or whose sign-in did not bring the requests back); a new outage
  // whose failures began before the last window went waits that hour too.
  // Called from inside a channel's start: the window is opened from the
  // event loop.
  void Ask(int64_t failing_ms);

  // The login window of the new sign-in while it is open, else nullptr.
  login::LoginWindow* window();
  // The main window goes: so does an open login window of a new sign-in.
  void End();

  static constexpr int64_t kAskAgainAfterMs = 60 * 60 * 1000;

 private:
  struct Open_;
  void Open();

  Game& game_;
  web::HttpClient& http_;
  const shell::Settings& settings_;
  login::SavedAccounts& accounts_;
  std::function<void(platform::Window&)> window_created_;
  // Every window opened so far. A destroyed one is kept, with its flow, for
  // the rest of the run: its sign-in (or a captcha load) may still be on
  // the stack below the handler that destroyed it, and one window an hour
  // at most is little to keep.
  std::vector<std::unique_ptr<Open_>> opened_;
  platform::Timer opening_{"opening"};
  int64_t failing_ms_ = 0;
  int asked_in_outage_ = 0;    // ConnectionStatus::outages() when last asked
  uint64_t closed_at_ms_ = 0;  // tick count when the last window went
  bool ended_ = false;
};

}  // namespace app
