// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic mode on the real event loop and timers, bound as the
// program binds it: the patrol runs the own refresh and the friend scan the
// visits against the practice world's friends. The visit is watched on its
// way in (which row was current, what the progress read).
#include "automation/auto_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/bindings.h"
#include "app/game.h"
#include "app/operations.h"
#include "ladlewise_sim/world_friends.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/pump.h"
#include "shell/log_texts.h"
#include "support/practice_client.h"
#include "support/reply_watch.h"
#include "support/session_test.h"
#include "support/time_scale.h"

namespace {

// A minute is 600 ms at this scale, the scan's 4 s pause 40 ms, and the
// visit's 3 s wait limit 30 ms: enough for a loopback reply on a busy machine,
// so that no visit is sent twice.
constexpr double kScale = 100;
// 20 s of real time: waits take scaled milliseconds.
constexpr int64_t kWaitMs = static_cast<int64_t>(20000 * kScale);

// The session's own scheduler, bound as the program binds it, with a fixed
// random source; each visit is watched as its reply comes in (which row was
// current, what the progress and 按钮11 showed), inside the scan's step.
class AutoRunTest : public test_support::SessionTest {
 protected:
  void SetUp() override {
    sim::InstallRestaurant(world_.replies(), sim::RestaurantState{});
    StartSession([this] { return random_; });
    protocol::RequestChannel& visit = game_->channels.读好友;
    test_support::WatchReplies(visit, [this](const std::string& reply, const auto& handle) {
      visited_.push_back(w().超级列表框3.current_row());
      progress_seen_.push_back(w().标签26.text());
      friends_button_seen_.push_back(w().按钮11.enabled());
      if (on_visit) on_visit();
      handle(reply);
    });
  }
  void TearDown() override {
    w().时钟1.SetPeriod(0);
    w().时钟2.SetPeriod(0);
    SessionTest::TearDown();
  }

  shell::MainWindow& w() { return game_->window; }
  // The first `n` of the quiet friends (none of whose restaurants asks
  // for a meal or a cleaning), listed as 按钮11 lists them.
  void Friends(std::size_t n) {
    sim::FriendsState state = sim::QuietFriends();
    state.friends.resize(n);
    sim::InstallFriends(world_.replies(), state);
    w().按钮11.Click();
    ASSERT_TRUE(platform::PumpUntil(
        [&] {
          return LinesStartingWith("共刷新出校友好友") == 1 &&
                 LinesStartingWith("共刷新出空间好友") == 1;
        },
        kWaitMs));
    ASSERT_EQ(w().超级列表框3.RowCount(), static_cast<int>(n));
    base_lines_ = game_->log.LineCount();
  }
  // The friends' QQ numbers the visits asked for, in order.
  std::vector<std::string> VisitedQqs() {
    std::vector<std::string> qqs;
    for (const sim::Request& r : world_.log().Requests(sim::RequestKind::k读好友)) {
      qqs.push_back(r.Value("qq"));
    }
    return qqs;
  }
  int LinesStartingWith(const std::string& text) {
    int n = 0;
    for (int i = 0; i < game_->log.LineCount(); ++i) {
      if (game_->log.Line(i).rfind(text, 0) == 0) ++n;
    }
    return n;
  }

  // Faster than the fixture's own scale; set after it, put back before it.
  test_support::ScopedTimeScale faster_{kScale};
  uint64_t random_ = 0;
  std::vector<int> visited_;
  std::vector<std::string> progress_seen_;
  std::vector<bool> friends_button_seen_;
  std::function<void()> on_visit;
  int base_lines_ = 0;
};

TEST_F(AutoRunTest, StartScansEveryFriendInsideTheClickThenSchedulesTheNext) {
  Friends(3);
  w().编辑框2.SetText("120");
  w().编辑框3.SetText("80");
  random_ = 7;  // 80 + 7 % 41

  w().按钮1.Click();

  EXPECT_EQ(w().按钮1.text(), "已开始");
  EXPECT_EQ(visited_, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(VisitedQqs(), (std::vector<std::string>{"10001", "10002", "20001"}));
  // Each visit sees the progress of the ones before it.
  EXPECT_EQ(progress_seen_, (std::vector<std::string>{"", "33%", "66%"}));
  EXPECT_EQ(w().标签26.text(), "100%");
  EXPECT_EQ(friends_button_seen_, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(w().按钮11.enabled());
  EXPECT_EQ(w().时钟2.period(), 87 * 60000);
  EXPECT_EQ(w().时钟1.period(), 30 * 60000) << "the patrol is armed, not run";
  ASSERT_GE(game_->log.LineCount(), 1);
  EXPECT_EQ(game_->log.Line(0).rfind("所有好友扫描完成 请等待87分钟后自动刷新 ！   ", 0), 0u);
  EXPECT_EQ(world_.log().Requests(sim::RequestKind::k刷自己).size(), 0u);
}

TEST_F(AutoRunTest, ScanTimerRunsTheNextScanAndPatrolRefreshesAtItsPeriod) {
  Friends(2);
  w().编辑框1.SetText("1");
  w().编辑框2.SetText("1");
  w().编辑框3.SetText("1");
  w().按钮1.Click();
  ASSERT_EQ(visited_.size(), 2u);

  // One minute later the scan timer fires: a second scan; and the patrol.
  ASSERT_TRUE(platform::PumpUntil(
      [&] {
        return visited_.size() >= 4 &&
               LinesStartingWith(shell::FormatLine(shell::LineKind::kPatrol)) >= 1;
      },
      kWaitMs));
  EXPECT_GE(world_.log().Requests(sim::RequestKind::k刷自己).size(), 1u);
  EXPECT_EQ(w().时钟1.period(), 60000) << "re-armed after each patrol";
  // A changed period takes effect at the next re-arming.
  w().编辑框1.SetText("0");
  const int patrols = LinesStartingWith(shell::FormatLine(shell::LineKind::kPatrol));
  ASSERT_TRUE(platform::PumpUntil(
      [&] { return LinesStartingWith(shell::FormatLine(shell::LineKind::kPatrol)) > patrols; },
      kWaitMs));
  EXPECT_EQ(w().时钟1.period(), 0) << "0 minutes switch the patrol off";
}

TEST_F(AutoRunTest, StopDuringAScanEndsItAfterTheCurrentVisitAndPause) {
  Friends(3);
  w().编辑框1.SetText("1");
  // The user stops while the second visit runs.
  on_visit = [&] {
    if (visited_.size() == 2) w().按钮1.Click();
  };
  w().按钮1.Click();

  EXPECT_EQ(w().按钮1.text(), "已停止");
  EXPECT_EQ(visited_, (std::vector<int>{0, 1}));
  EXPECT_EQ(VisitedQqs(), (std::vector<std::string>{"10001", "10002"}))
      << "the visit it was in finished";
  EXPECT_EQ(w().标签26.text(), "33%");
  EXPECT_EQ(LinesStartingWith("所有好友扫描完成"), 0);
  EXPECT_EQ(w().时钟2.period(), 0);
  EXPECT_TRUE(w().按钮11.enabled());

  // The scan timer stays off; the patrol goes on.
  ASSERT_TRUE(platform::PumpUntil(
      [&] { return LinesStartingWith(shell::FormatLine(shell::LineKind::kPatrol)) >= 2; },
      kWaitMs));
  EXPECT_EQ(visited_.size(), 2u);

  // Starting again scans at once and re-arms the patrol.
  on_visit = nullptr;
  w().编辑框1.SetText("30");
  w().按钮1.Click();
  EXPECT_EQ(w().按钮1.text(), "已开始");
  EXPECT_EQ(visited_.size(), 5u);
  EXPECT_EQ(w().时钟1.period(), 30 * 60000);
  EXPECT_EQ(LinesStartingWith("所有好友扫描完成"), 1);
}

TEST_F(AutoRunTest, StopAndStartInsideOneScanLeaveOneScanWalkingTheList) {
  Friends(3);
  on_visit = [&] {
    if (visited_.size() == 1) {
      w().按钮1.Click();  // stop
      w().按钮1.Click();  // and start again: a new scan, nested in this one
    }
  };
  w().按钮1.Click();
  // The nested scan walks all three; the outer one ends at its next check.
  EXPECT_EQ(visited_, (std::vector<int>{0, 0, 1, 2}));
  EXPECT_EQ(VisitedQqs().size(), 4u);
  EXPECT_EQ(LinesStartingWith("所有好友扫描完成"), 1);
  EXPECT_TRUE(w().按钮11.enabled());
}

// Pressed before the sign-in's lists have come, the start waits for them
// (one line says so) and scans once both are in; the patrol is armed at
// once either way.
TEST_F(AutoRunTest, AStartBeforeTheListsCameScansWhenTheyArrive) {
  w().按钮1.Click();
  EXPECT_TRUE(visited_.empty());
  EXPECT_EQ(LinesStartingWith(automation::kWaitingForLists), 1);
  EXPECT_EQ(w().时钟1.period(), 30 * 60000) << "the patrol is armed";
  EXPECT_TRUE(w().按钮11.enabled());

  Friends(3);  // the lists come
  ASSERT_TRUE(
      platform::PumpUntil([&] { return LinesStartingWith("所有好友扫描完成") == 1; }, kWaitMs));
  EXPECT_EQ(VisitedQqs(), (std::vector<std::string>{"10001", "10002", "20001"}));
  EXPECT_EQ(LinesStartingWith(automation::kWaitingForLists), 1);
  EXPECT_EQ(LinesStartingWith(automation::kNoFriendToScan), 0);
}

// Lists that came back empty: no visit, the scan timer stays off until the
// next start, and one line says why.
TEST_F(AutoRunTest, AnEmptyFriendListVisitsNobodyAndSaysSo) {
  Friends(0);
  w().按钮1.Click();
  EXPECT_TRUE(visited_.empty());
  EXPECT_TRUE(VisitedQqs().empty());
  EXPECT_EQ(LinesStartingWith(automation::kNoFriendToScan), 1);
  EXPECT_EQ(LinesStartingWith(automation::kWaitingForLists), 0);
  EXPECT_TRUE(w().按钮11.enabled());
  EXPECT_EQ(w().时钟2.period(), 0);
  EXPECT_EQ(w().时钟1.period(), 30 * 60000) << "the patrol is still armed";
}

// A stop while the start waits for the lists: their arrival starts no scan.
TEST_F(AutoRunTest, AStopWhileWaitingForTheListsStartsNoScanWhenTheyCome) {
  w().按钮1.Click();
  w().按钮1.Click();
  EXPECT_EQ(w().按钮1.text(), "已停止");
  Friends(2);
  platform::PumpWait(static_cast<int64_t>(5'000'000 * kScale / 100));
  EXPECT_TRUE(VisitedQqs().empty());
  EXPECT_EQ(w().时钟2.period(), 0);
}

TEST_F(AutoRunTest, ClosingTheWindowEndsTheScanAtItsNextPause) {
  // At a scale where one 4 s pause is 400 ms: the scan must not sit out
  // its pauses, nor visit the rest of the list, for a window that is gone.
  test_support::ScopedTimeScale slower(10);
  Friends(3);
  std::chrono::steady_clock::time_point closed;
  int lines_at_close = 0;
  on_visit = [&] {
    if (visited_.size() != 1) return;
    game_->window.Destroy();
    closed = std::chrono::steady_clock::now();
    lines_at_close = game_->log.LineCount();
  };
  w().按钮1.Click();
  const double after_close_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - closed).count() *
      10;
  EXPECT_LT(after_close_ms, 4000) << "the pause after the visit was cut short";
  EXPECT_EQ(visited_, std::vector<int>{0});
  EXPECT_EQ(VisitedQqs().size(), 1u);
  EXPECT_EQ(game_->log.LineCount(), lines_at_close) << "nothing logged for a closed window";
  EXPECT_EQ(w().时钟2.period(), 0);
}

TEST_F(AutoRunTest, MinutesBeyondWhatATimerHoldsAreClamped) {
  Friends(1);
  w().编辑框1.SetText("99999999999999999999");
  w().编辑框2.SetText("99999999999999999999");
  w().编辑框3.SetText("99999999999999999999");
  w().按钮1.Click();
  EXPECT_EQ(w().时钟1.period(), automation::kMaxTimerMinutes * 60000);
  EXPECT_EQ(w().时钟2.period(), automation::kMaxTimerMinutes * 60000);
  EXPECT_EQ(game_->log.Line(0).rfind("所有好友扫描完成 请等待35791分钟后自动刷新 ！   ", 0), 0u);
}

}  // namespace
