// SPDX-License-Identifier: GPL-3.0-or-later
// A stop while a visit is in its steps: what the stop-signal watcher does
// (the stop at once, then the windows closed from the event loop) ends the
// program before the visit's next pause, and nothing new goes to the game
// server after the stop, not even a tick that comes before the windows
// close. The program as it starts and signs in, against the practice world.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/application.h"
#include "ladlewise_sim/world_friends.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/pump.h"
#include "support/practice_client.h"
#include "support/refusal_guard.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"
#include "web/http_client.h"

namespace {

using Steady = std::chrono::steady_clock;

class StopTest : public testing::Test {
 protected:
  StopTest() {
    sim::InstallRestaurant(world_.replies(), sim::RestaurantState{});
    sim::FriendsState friends = sim::QuietFriends();
    // Five cleanings at every friend's: a visit of five steps, a pause
    // after each.
    for (sim::FriendState& f : friends.friends) f.restaurant.garbage = "0,5~";
    sim::InstallFriends(world_.replies(), friends);
  }
  ~StopTest() override {
    refusals_.Check();
    if (application_ && !application_->finished()) application_->game().window.Destroy();
    application_.reset();
  }

  void StartSignedIn() {
    app::ApplicationHooks hooks;
    hooks.key_folder = keys_.path();
    application_ = std::make_unique<app::Application>(settings_, hooks, http_);
    application_->Start();
    login::LoginWindow& w = application_->login_window();
    w.组合框1.SetText(std::to_string(sim::kDefaultPlayerQq));
    w.编辑框QQ密码.SetText(sim::kPracticePassword);
    w.编辑框3.SetText(world_.login().CurrentCaptcha());
    w.按钮1.Click();
    ASSERT_TRUE(w.destroyed()) << "the sign-in failed";
  }
  // Connections the program has opened to the game server: one per attempt.
  int Connections() {
    app::MainChannels& c = application_->game().channels;
    int n = 0;
    for (const protocol::RequestChannel* channel :
         {&c.刷自己, &c.读好友, &c.刷好友1, &c.刷好友2, &c.菜谱, &c.好友市场, &c.雇佣好友,
          &c.安排工作, &c.补充, &c.解除, &c.加食材, &c.公共扫垃圾, &c.给好友打扫垃圾,
          &c.自己扫垃圾, &c.蹭饭}) {
      n += channel->attempts();
    }
    return n;
  }

  // The waits at half their length: a visit's pause is half a second.
  test_support::ScopedTimeScale scale_{2};
  test_support::PracticeWorld world_;
  test_support::TempDir data_;
  test_support::TempDir keys_;
  shell::Settings settings_ = world_.SettingsFor(data_.path());
  web::HttpClient http_;
  std::unique_ptr<app::Application> application_;
  test_support::RefusalGuard refusals_{world_, [this] {
    if (application_ && application_->has_game()) application_->game().window.Destroy();
  }};
};

TEST_F(StopTest, AStopDuringAVisitsStepsEndsAtOnceAndStartsNothing) {
  ASSERT_NO_FATAL_FAILURE(StartSignedIn());
  app::Application& application = *application_;
  shell::MainWindow& main = application.game().window;
  main.按钮11.Click();  // the friend list
  ASSERT_TRUE(platform::PumpUntil([&] { return main.超级列表框3.RowCount() > 0; }, 20000));

  int connections_at_stop = -1;
  int connections_after_tick = -1;
  Steady::time_point stopped_at;
  platform::Timer signal("signal");
  signal.on_tick = [&] {
    // The second cleaning of the first visit has gone out: the visit is in
    // its steps, in a pause.
    if (world_.log().RequestCount(sim::RequestKind::k给好友打扫垃圾) < 2) return;
    signal.SetPeriod(0);
    stopped_at = Steady::now();
    connections_at_stop = Connections();
    // As the watcher thread does at the signal...
    platform::RequestStop();
    // ...while the GUI thread first handles a patrol tick that was due.
    application.operations().own_refresh.Start();
    connections_after_tick = Connections();
    // Then the queued call: with no message box open and the login window
    // gone, it closes the main window (app::CloseWindows).
    main.RequestClose();
  };
  signal.SetPeriod(20);
  main.按钮1.Click();  // the automatic mode: its first scan runs inside the click
  const auto unwound = Steady::now() - stopped_at;

  ASSERT_GE(connections_at_stop, 0) << "the visit never got to its steps";
  EXPECT_EQ(connections_after_tick, connections_at_stop) << "a tick after the stop connected";
  EXPECT_EQ(Connections(), connections_at_stop);
  EXPECT_TRUE(application.finished());
  // Three cleanings and their pauses were left: they went in less than
  // one pause.
  EXPECT_LT(unwound, std::chrono::milliseconds(450));
  EXPECT_EQ(world_.log().RequestCount(sim::RequestKind::k给好友打扫垃圾), 2u);
}

}  // namespace
