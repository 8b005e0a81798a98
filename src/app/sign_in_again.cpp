// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sign_in_again.h"

#include "platform/pump.h"
#include "platform/text.h"
#include "shell/connection_status.h"

namespace app {

struct SignInAgain::Open_ {
  Open_(Game& game, web::HttpClient& http, const shell::Settings& settings,
        login::SavedAccounts& accounts)
      : flow(window, http, settings, accounts, HandOver(game)) {}

  // The running session takes the new key; 我的求求 stays the session's
  // (the account cannot be changed here). Nothing is refreshed: the
  // failing requests go on by themselves, now with the new key.
  static login::HandOver HandOver(Game& game) {
    login::HandOver h;
    h.start_session = [&game](const std::string& session_key, const std::string&) {
      game.session.加密 = session_key;
      game.connection.SignedInAgain(platform::TickCount());
    };
    return h;
  }

  login::LoginWindow window;
  login::LoginFlow flow;
};

SignInAgain::SignInAgain(Game& game, web::HttpClient& http, const shell::Settings& settings,
                         login::SavedAccounts& accounts,
                         std::function<void(platform::Window&)> window_created)
    : game_(game),
      http_(http),
      settings_(settings),
      accounts_(accounts),
      window_created_(std::move(window_created)) {
  opening_.on_tick = [this] {
    opening_.SetPeriod(0);
    Open();
  };
}

SignInAgain::~SignInAgain() { End(); }

login::LoginWindow* SignInAgain::window() {
  if (opened_.empty() || opened_.back()->window.destroyed()) return nullptr;
  return &opened_.back()->window;
}

void SignInAgain::OnConnectionChange(shell::ConnectionState::State from,
                                     shell::ConnectionState::State to) {
  using State = shell::ConnectionState::State;
  if (ended_) return;
  if (to == State::kAskingSignIn) {
    if (!window() && opening_.period() == 0) opening_.SetPeriod(1);
  } else if (from == State::kAskingSignIn && to == State::kWorking) {
    // The state has said why in the log.
    opening_.SetPeriod(0);
    if (login::LoginWindow* w = window()) w->Destroy();
  }
}

void SignInAgain::Open() {
  if (ended_ || game_.window.destroyed()) return;
  // A reply may have come between the asking and this tick.
  if (game_.connection.state() != shell::ConnectionState::State::kAskingSignIn) return;
  opened_.push_back(std::make_unique<Open_>(game_, http_, settings_, accounts_));
  login::LoginWindow& w = opened_.back()->window;
  // Off the other instances' windows, as this instance's first one was.
  w.place_offset = game_.window.place_offset;
  login::LoginFlow& flow = opened_.back()->flow;
  if (!game_.connection.title_mark().empty()) {
    w.SetTitle(w.title() + " " + game_.connection.title_mark());
  }

  // The store was closed with the first login window; this one reads the
  // saved digest of the account and saves it again when asked to.
  accounts_.Open();
  login::BindLoginWindow(w, flow, accounts_, /*destroy_main_window=*/nullptr);
  // Neither "取消" nor the close box ends anything but this window.
  w.取消按钮.on_click = [&w] { w.Destroy(); };
  w.on_close = [&w] { w.Destroy(); };
  w.on_destroyed = [this] { game_.connection.SignInWindowGone(platform::TickCount()); };

  login::FillAccountList(w, accounts_);
  const std::string qq = platform::TrimBlanks(game_.session.我的求求);
  int chosen = -1;
  for (int i = 0; i < static_cast<int>(w.组合框1.items().size()); ++i) {
    if (w.组合框1.items()[i] == qq) chosen = i;
  }
  if (chosen >= 0) {
    w.组合框1.Choose(chosen);  // fills the saved digest
  } else {
    w.组合框1.SetText(game_.session.我的求求);
  }
  // The session's requests carry its own QQ number: signing in as another
  // account here would only give them a key that is not theirs.
  w.组合框1.SetEnabled(false);
  w.标签3.SetText(kSignInAgainTip);

  if (window_created_) window_created_(w);
  w.按钮1.SetEnabled(false);  // until the captcha it signs in with is there
  w.Show();
  flow.LoadCaptchaOnWorker();
  if (!w.destroyed()) w.按钮1.SetEnabled(true);
}

void SignInAgain::End() {
  ended_ = true;
  opening_.SetPeriod(0);
  for (auto& open : opened_) open->window.Destroy();
}

}  // namespace app
