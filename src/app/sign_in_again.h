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
#include "shell/connection_status.h"
#include "shell/settings.h"

namespace web {
class HttpClient;
}

namespace app {

inline constexpr char kSignInAgainTip[] = "连接中断，登录可能已失效：请输入验证码重新登录。";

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

  // Follows the connection state: its asking for a new sign-in opens the
  // login window (from the event loop: the state changes inside a
  // channel's start, between two attempts, and loading the captcha waits);
  // a reply that brings it back to working closes an open one, whose
  // captcha would be minutes old by the time anyone looks.
  void OnConnectionChange(shell::ConnectionState::State from, shell::ConnectionState::State to);

  // The login window of the new sign-in while it is open, else nullptr.
  login::LoginWindow* window();
  // The main window goes: so does an open login window of a new sign-in.
  void End();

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
  bool ended_ = false;
};

}  // namespace app
