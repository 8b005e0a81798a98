// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sign_in_again.h"

#include "platform/pump.h"
#include "platform/text.h"
#include "shell/connection_status.h"

namespace app {

std::string SignInAgainLine(int64_t failing_ms) {
  return "连接中断已" + shell::DurationText(failing_ms) + "，登录可能已失效，请在登录窗口重新登录";
}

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
      game.log.InsertStamped(kSignedInAgainLine);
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

void SignInAgain::Ask(int64_t failing_ms) {
  if (ended_ || window() || opening_.period() != 0) return;
  const int outage = game_.connection.outages();
  if (asked_in_outage_ != 0) {
    const uint64_t now = platform::TickCount();
    // A request whose wait lay below the last window on the stack may only
    // now count the attempt it sent with the old key, and so start a new
    // outage at once: a run of failures that began before that window went
    // says nothing about the key it gave.
    const bool began_after = now - static_cast<uint64_t>(failing_ms) >= closed_at_ms_;
    if ((outage == asked_in_outage_ || !began_after) && now - closed_at_ms_ < kAskAgainAfterMs) {
      return;
    }
  }
  asked_in_outage_ = outage;
  failing_ms_ = failing_ms;
  // The caller is a channel between two attempts; loading the captcha
  // waits, and would hold its next attempt back.
  opening_.SetPeriod(1);
}

void SignInAgain::Open() {
  if (ended_ || game_.window.destroyed()) return;
  opened_.push_back(std::make_unique<Open_>(game_, http_, settings_, accounts_));
  login::LoginWindow& w = opened_.back()->window;
  login::LoginFlow& flow = opened_.back()->flow;

  // The store was closed with the first login window; this one reads the
  // saved digest of the account and saves it again when asked to.
  accounts_.Open();
  login::BindLoginWindow(w, flow, accounts_, /*destroy_main_window=*/nullptr);
  // Neither "取消" nor the close box ends anything but this window.
  w.取消按钮.on_click = [&w] { w.Destroy(); };
  w.on_close = [&w] { w.Destroy(); };
  w.on_destroyed = [this] { closed_at_ms_ = platform::TickCount(); };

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
  game_.log.InsertStamped(SignInAgainLine(failing_ms_));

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
