// SPDX-License-Identifier: GPL-3.0-or-later
// A session key that dies while the automatic mode runs: the program as it
// starts and signs in, against a practice world whose sessions live five
// minutes, with the clocks running as fast as the program's waits.
#include "app/sign_in_again.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/application.h"
#include "ladlewise_sim/world_friends.h"
#include "ladlewise_sim/world_restaurant.h"
#include "login/digest.h"
#include "platform/pump.h"
#include "support/practice_client.h"
#include "support/recording_answerer.h"
#include "support/refusal_guard.h"
#include "support/simulated_time.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"
#include "web/http_client.h"

namespace {

using Steady = std::chrono::steady_clock;

constexpr double kScale = 50;
const std::string kQq = std::to_string(sim::kDefaultPlayerQq);
constexpr char kScanDone[] = "所有好友扫描完成";

class SignInAgainTest : public testing::Test {
 protected:
  SignInAgainTest() {
    sim::InstallRestaurant(world_.replies(), sim::RestaurantState{});
    sim::FriendsState friends = sim::QuietFriends();
    friends.friends.resize(2);
    sim::InstallFriends(world_.replies(), friends);
    // The frames of the dead key are refused by design.
    refusals_.Allow(sim::kExpiredSession);
  }
  ~SignInAgainTest() override {
    refusals_.Check();
    if (application_ && !application_->finished()) application_->game().window.Destroy();
    application_.reset();
  }

  // Starts the program and signs in, saving the account.
  // `mark`: the windows' title mark (practice mode's "练习").
  void StartSignedIn(const std::string& mark = "") {
    app::ApplicationHooks hooks;
    hooks.key_folder = keys_.path();
    hooks.title_mark = mark;
    application_ = std::make_unique<app::Application>(settings_, hooks, http_);
    application_->Start();
    login::LoginWindow& w = application_->login_window();
    login_title_ = w.title();
    w.组合框1.SetText(kQq);
    w.编辑框QQ密码.SetText(sim::kPracticePassword);
    w.编辑框3.SetText(world_.login().CurrentCaptcha());
    w.选择框1.SetChecked(true);
    w.按钮1.Click();
    ASSERT_TRUE(w.destroyed()) << "the first sign-in failed";
    old_key_ = session().加密;
    signed_in_at_s_ = world_.world().Now();
    for (platform::EditBox* box : {&main().编辑框1, &main().编辑框2, &main().编辑框3}) {
      box->SetText("1");  // patrol and scans every minute
    }
    world_.world().SetSessionLifetime(5 * 60);
  }

  shell::MainWindow& main() { return application_->game().window; }
  shell::SessionState& session() { return application_->game().session; }
  int LinesStartingWith(const std::string& text) {
    const shell::OperationsLog& log = application_->game().log;
    int n = 0;
    for (int i = 0; i < log.LineCount(); ++i) n += log.Line(i).rfind(text, 0) == 0;
    return n;
  }
  // Every frame the world refused carried the old key after its lifetime.
  void ExpectOnlyExpiredRefusals() {
    for (const sim::Violation& v : world_.log().Violations()) {
      EXPECT_EQ(v.reason.rfind(sim::kExpiredSession, 0), 0u) << v.reason;
      EXPECT_NE(v.reason.find(old_key_), std::string::npos) << v.reason;
    }
  }

  test_support::ScopedTimeScale scale_{kScale};
  test_support::PracticeWorld world_;
  test_support::TempDir data_;
  test_support::TempDir keys_;
  shell::Settings settings_ = world_.SettingsFor(data_.path());
  web::HttpClient http_;
  test_support::RecordingAnswerer answerer_;
  std::unique_ptr<app::Application> application_;
  std::string old_key_;
  std::string login_title_;
  int64_t signed_in_at_s_ = 0;  // by the world's clock
  // Declared last: it stops looking before the program goes.
  test_support::RefusalGuard refusals_{world_, [this] {
    if (application_ && application_->has_game()) application_->game().window.Destroy();
  }};
};

TEST_F(SignInAgainTest, TheLoginComesBackAndItsNewKeyCarriesTheScanOn) {
  ASSERT_NO_FATAL_FAILURE(StartSignedIn());
  test_support::SimulatedTime time(world_.world().clock());

  // The user, when the login window comes back: what it shows, then the
  // captcha typed and "登陆".
  struct Seen {
    std::string qq, password, tip;
    bool qq_enabled = true, captcha_shown = false;
    int64_t shown_at_s = 0;  // by the world's clock
  } seen;
  std::string new_key;
  Steady::time_point signed_in_at;
  int scans_before = 0;
  platform::Timer user("user");
  user.on_tick = [&] {
    login::LoginWindow* w = application_->sign_in_again().window();
    if (!new_key.empty() || !w || !w->按钮1.enabled()) return;
    seen = {w->组合框1.text(), w->编辑框QQ密码.text(), w->标签3.text(), w->组合框1.enabled(),
            w->画板1.image().rfind("\x89PNG", 0) == 0, world_.world().Now()};
    w->编辑框3.SetText(world_.login().CurrentCaptcha());
    scans_before = LinesStartingWith(kScanDone);
    w->按钮1.Click();
    new_key = session().加密;
    signed_in_at = Steady::now();
  };
  user.SetPeriod(2000);

  main().按钮1.Click();  // the first scan, under the first key
  ASSERT_TRUE(platform::PumpUntil(
      [&] {
        return !new_key.empty() && LinesStartingWith(kScanDone) > scans_before &&
               !application_->game().connection.interrupted();
      },
      static_cast<int64_t>(60000 * kScale)));
  user.SetPeriod(0);

  // The window came back after the key's five minutes and two of failing,
  // with the account chosen (its saved digest filled in) and a captcha.
  // (A second or two of the hand-over lie before signed_in_at_s_.)
  EXPECT_GE(seen.shown_at_s - signed_in_at_s_, 7 * 60 - 5);
  EXPECT_LT(seen.shown_at_s - signed_in_at_s_, 10 * 60);
  EXPECT_EQ(seen.qq, kQq);
  EXPECT_FALSE(seen.qq_enabled) << "the session's account cannot be changed there";
  EXPECT_EQ(seen.password, login::PasswordDigest(sim::kPracticePassword));
  EXPECT_TRUE(seen.captcha_shown);
  EXPECT_EQ(seen.tip, app::kSignInAgainTip);
  EXPECT_EQ(LinesStartingWith("连接中断已"), 1);
  EXPECT_EQ(LinesStartingWith(shell::kSignedInAgainLine), 1);
  // No line about an attempt sent with the old key follows the new sign-in.
  const shell::OperationsLog& log = application_->game().log;
  for (int i = 0; i < log.LineCount(); ++i) {
    if (log.Line(i).rfind(shell::kSignedInAgainLine, 0) == 0) break;
    EXPECT_EQ(log.Line(i).find("服务器没有回应"), std::string::npos) << log.Line(i);
  }
  EXPECT_EQ(application_->sign_in_again().window(), nullptr) << "gone after the sign-in";
  EXPECT_TRUE(main().visible());

  // The session has the new key; the refused frames carried the old one,
  // and none went out after the new sign-in.
  ASSERT_NE(new_key, old_key_);
  EXPECT_EQ(world_.login().SignIns().back().skey, new_key);
  ASSERT_GT(world_.log().ViolationCount(), 0u) << "the old key was refused";
  ExpectOnlyExpiredRefusals();
  for (const sim::Violation& v : world_.log().Violations()) EXPECT_LT(v.received, signed_in_at);
  int under_new_key = 0;
  for (const sim::Request& r : world_.log().Requests()) {
    if (r.received > signed_in_at) {
      EXPECT_EQ(r.session_key, new_key);
      ++under_new_key;
    }
  }
  EXPECT_GT(under_new_key, 0);
  EXPECT_GE(LinesStartingWith("读好友：已恢复") + LinesStartingWith("刷自己：已恢复"), 1);
  EXPECT_EQ(main().按钮1.text(), "已开始") << "the automatic mode never stopped";
}

TEST_F(SignInAgainTest, ClosingTheWindowLeavesTheProgramRetrying) {
  ASSERT_NO_FATAL_FAILURE(StartSignedIn());
  test_support::SimulatedTime time(world_.world().clock());
  int64_t closed_at_s = -1;
  int windows = 0;
  size_t refused_at_close = 0;
  // Twenty minutes of the same outage after the close, as they stand
  // before the test ends them (the retries never return by themselves).
  struct Later {
    bool seen = false, main_destroyed = true, finished = true, interrupted = false;
    size_t refused = 0;
    std::string key;
  } later;
  platform::Timer user("user");
  user.on_tick = [&] {
    if (login::LoginWindow* w = application_->sign_in_again().window()) {
      ++windows;
      w->RequestClose();
      closed_at_s = time.added_s();
      refused_at_close = world_.log().ViolationCount();
      // Nothing is answered from here on: faster.
      platform::SetTimeScale(300);
      time.Rescale();
      user.SetPeriod(2000);
    } else if (closed_at_s >= 0 && time.added_s() >= closed_at_s + 20 * 60 && !later.seen) {
      later = {true,
               main().destroyed(),
               application_->finished(),
               application_->game().connection.interrupted(),
               world_.log().ViolationCount(),
               session().加密};
      main().Destroy();  // ends every channel's retries
    }
  };
  user.SetPeriod(2000);

  main().按钮1.Click();
  ASSERT_TRUE(platform::PumpUntil([&] { return later.seen; }, static_cast<int64_t>(60000 * kScale)));
  user.SetPeriod(0);

  EXPECT_EQ(windows, 1) << "asked once in an outage, not at every attempt";
  EXPECT_FALSE(later.main_destroyed);
  EXPECT_FALSE(later.finished);
  EXPECT_TRUE(later.interrupted);
  EXPECT_GT(later.refused, refused_at_close + 100) << "still retrying";
  EXPECT_EQ(later.key, old_key_);
  ExpectOnlyExpiredRefusals();
}

TEST_F(SignInAgainTest, TheOfferedWindowClosesItselfWhenTheRequestsComeBack) {
  ASSERT_NO_FATAL_FAILURE(StartSignedIn());
  world_.world().SetSessionLifetime(24 * 60 * 60);  // the key stays good
  test_support::SimulatedTime time(world_.world().clock());
  // The server answers nothing for a while: the program cannot tell that
  // from a dead key, and offers a new sign-in; then it answers again.
  for (int k = 0; k < sim::kRequestKindCount; ++k) {
    world_.SetFault(static_cast<sim::RequestKind>(k), sim::Fault::NoReply());
  }
  bool offered = false, closed = false;
  platform::Timer user("user");
  user.on_tick = [&] {
    if (!offered && application_->sign_in_again().window()) {
      offered = true;
      world_.faults().ClearAll();  // the user has not typed anything yet
    } else if (offered && !application_->sign_in_again().window()) {
      closed = true;
    }
  };
  user.SetPeriod(2000);
  main().按钮1.Click();
  ASSERT_TRUE(platform::PumpUntil([&] { return closed; }, static_cast<int64_t>(30000 * kScale)));
  user.SetPeriod(0);

  EXPECT_FALSE(application_->game().connection.interrupted());
  EXPECT_EQ(LinesStartingWith("连接中断已"), 1);
  EXPECT_EQ(LinesStartingWith(shell::kSignInNotNeededLine), 1);
  EXPECT_EQ(LinesStartingWith(shell::kSignedInAgainLine), 0);
  EXPECT_EQ(session().加密, old_key_);
  EXPECT_TRUE(main().visible());
  main().Destroy();
}

TEST_F(SignInAgainTest, TheTitlesAndTheTipNameTheAccountAndThePracticeMark) {
  ASSERT_NO_FATAL_FAILURE(StartSignedIn("练习"));
  EXPECT_EQ(login_title_, " Ladlewise1.2测试版 练习");
  // The sign-in's refresh has shown the restaurant.
  ASSERT_TRUE(platform::PumpUntil([&] { return !main().标签2.text().empty(); }, 20000));
  const std::string account = main().标签2.text() + "（" + kQq + "）";
  EXPECT_EQ(main().title(), " Ladlewise 练习 - " + account);
  main().SetPosition(platform::kMinimised);
  ASSERT_TRUE(main().tray.visible());
  EXPECT_EQ(main().tray.tip(),
            "Ladlewise 练习\r\n登录QQ号：" + kQq + "\r\n餐厅：" + main().标签2.text());

  // The buy window too, after the dish it buys for.
  ASSERT_TRUE(platform::PumpUntil([&] { return main().超级列表框6.RowCount() > 0; }, 20000));
  main().超级列表框6.SetCurrentRow(0);
  app::BuyWindowHost& buy = application_->operations().buy_window;
  std::string buy_title;
  buy.on_ready = [&] {
    buy_title = buy.window()->title();
    buy.window()->Destroy();
  };
  buy.Open();
  EXPECT_EQ(buy_title, "购买食材 - " + main().超级列表框6.Cell(0, 0) + " 练习");
  main().Destroy();
}

}  // namespace
