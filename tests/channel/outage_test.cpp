// SPDX-License-Identifier: GPL-3.0-or-later
// The game server stops answering for an hour while the automatic mode runs,
// then answers again: what the log, the title and the tray say, and that the
// mode goes on. Against the practice world over loopback, on the real event
// loop and timers, with the clocks running as fast as the program's waits.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ladlewise_sim/world_friends.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/pump.h"
#include "support/session_test.h"
#include "support/simulated_time.h"

namespace {

// While the world answers: a 2 s wait limit is 20 ms, room for a loopback
// reply on a busy machine.
constexpr double kScale = 100;
// While nothing answers, faster: an hour of retrying is 12 s.
constexpr double kOutageScale = 300;

constexpr char kNoReply[] = "：服务器没有回应";
constexpr char kScanDone[] = "所有好友扫描完成";

class OutageTest : public test_support::SessionTest {
 protected:
  void SetUp() override {
    platform::SetTimeScale(kScale);
    sim::InstallRestaurant(world_.replies(), sim::RestaurantState{});
    sim::FriendsState friends = sim::QuietFriends();
    friends.friends.resize(2);
    sim::InstallFriends(world_.replies(), friends);
    StartSession();
  }
  void TearDown() override {
    w().时钟1.SetPeriod(0);
    w().时钟2.SetPeriod(0);
    SessionTest::TearDown();
  }

  shell::MainWindow& w() { return game_->window; }
  int LinesContaining(const std::string& text) {
    int n = 0;
    for (int i = 0; i < game_->log.LineCount(); ++i) {
      if (game_->log.Line(i).find(text) != std::string::npos) ++n;
    }
    return n;
  }
  // The failure lines per operation, oldest first, each as the duration it
  // names ("1分钟").
  std::map<std::string, std::vector<std::string>> FailureDurations() {
    std::map<std::string, std::vector<std::string>> lines;
    for (int i = game_->log.LineCount() - 1; i >= 0; --i) {
      const std::string& line = game_->log.Line(i);
      const size_t at = line.find(kNoReply);
      if (at == std::string::npos) continue;
      const size_t open = line.find("（") + std::string("（").size();
      lines[line.substr(0, at)].push_back(line.substr(open, line.find("）") - open));
    }
    return lines;
  }
  void ServerAnswers(bool answers) {
    for (int k = 0; k < sim::kRequestKindCount; ++k) {
      if (answers) {
        world_.faults().Clear(static_cast<sim::RequestKind>(k));
      } else {
        world_.SetFault(static_cast<sim::RequestKind>(k), sim::Fault::NoReply());
      }
    }
  }

};

TEST_F(OutageTest, AnHourWithoutRepliesIsLoggedAtASlowingRhythmAndTheModeGoesOnAfter) {
  w().按钮11.Click();
  ASSERT_TRUE(platform::PumpUntil([&] { return w().超级列表框3.RowCount() == 2; }, 200000));
  // Patrol and scans every minute.
  for (platform::EditBox* box : {&w().编辑框1, &w().编辑框2, &w().编辑框3}) box->SetText("1");

  test_support::SimulatedTime time(world_.world().clock());
  enum class Phase { kBefore, kOut, kBack } phase = Phase::kBefore;
  int64_t out_at_s = 0;
  size_t requests_before = 0;
  std::string title_during;
  int scans_before_back = 0;
  // Acts as the outage's timeline, from inside whatever wait is running.
  platform::Timer director("director");
  director.on_tick = [&] {
    const int64_t now_s = time.added_s();
    if (phase == Phase::kBefore && LinesContaining(kScanDone) >= 1 && now_s >= 90) {
      requests_before = world_.log().RequestCount();
      ServerAnswers(false);
      platform::SetTimeScale(kOutageScale);
      time.Rescale();
      director.SetPeriod(5000);
      out_at_s = now_s;
      phase = Phase::kOut;
    } else if (phase == Phase::kOut && now_s - out_at_s >= 30 * 60 && title_during.empty()) {
      title_during = w().title();
    } else if (phase == Phase::kOut && now_s - out_at_s >= 65 * 60) {
      ServerAnswers(true);
      platform::SetTimeScale(kScale);
      time.Rescale();
      director.SetPeriod(5000);
      scans_before_back = LinesContaining(kScanDone);
      phase = Phase::kBack;
    }
  };
  director.SetPeriod(5000);

  w().按钮1.Click();  // the first scan runs inside the click
  ASSERT_TRUE(platform::PumpUntil(
      [&] { return phase == Phase::kBack && LinesContaining(kScanDone) > scans_before_back; },
      static_cast<int64_t>(120000 * kScale)))
      << "phase " << static_cast<int>(phase) << ", lines " << game_->log.LineCount();
  director.SetPeriod(0);

  // The title names the account throughout.
  const std::string title =
      " Ladlewise - " + w().标签2.text() + "（" + game_->session.我的求求 + "）";
  EXPECT_EQ(title_during, title + " - 连接中断");
  EXPECT_EQ(w().title(), title) << "every operation works again";
  EXPECT_FALSE(game_->connection.interrupted());

  // The patrol's refresh failed, and the scan's visit too unless the
  // outage caught the scan in a pause; whichever runs nested in the other's
  // wait retried through the hour, one attempt every 2 s, and was logged at
  // its 3rd attempt and at 1, 5, 15 and 60 minutes. One below it sat frozen
  // under that wait: the hour was not its failing time, so all its lines
  // (and its recovery) count seconds. Each operation has one line when it
  // works again.
  size_t attempts = 0;
  for (const sim::Request& r : world_.log().Requests()) {
    attempts += r.kind == sim::RequestKind::k刷自己 || r.kind == sim::RequestKind::k读好友;
  }
  EXPECT_GT(attempts, requests_before + 1000u);
  const auto durations = FailureDurations();
  EXPECT_EQ(durations.count("刷自己"), 1u) << "the patrol runs every minute";
  const std::vector<std::string>* longest = nullptr;
  std::string longest_operation;
  for (const auto& [operation, lines] : durations) {
    if (!longest || lines.size() > longest->size()) {
      longest = &lines;
      longest_operation = operation;
    }
    EXPECT_EQ(LinesContaining(operation + "：已恢复（中断"), 1) << operation;
  }
  ASSERT_NE(longest, nullptr);
  EXPECT_EQ(LinesContaining(longest_operation + "：已恢复（中断1小时"), 1);
  for (const auto& [operation, lines] : durations) {
    if (operation == longest_operation) continue;
    for (const std::string& d : lines) EXPECT_NE(d.find("秒"), std::string::npos) << operation;
    EXPECT_EQ(LinesContaining(operation + "：已恢复（中断1小时"), 0) << operation;
  }
  ASSERT_EQ(longest->size(), 5u) << testing::PrintToString(*longest);
  EXPECT_NE((*longest)[0].find("秒"), std::string::npos) << (*longest)[0];
  EXPECT_EQ(std::vector<std::string>(longest->begin() + 1, longest->end()),
            (std::vector<std::string>{"1分钟", "5分钟", "15分钟", "1小时"}));
  EXPECT_EQ(LinesContaining("：已恢复"), static_cast<int>(durations.size()));
}

// An unattended night, shortened: the server ignores the patrol's refresh
// for 40 s while a 40-friend scan runs nested above that waiting refresh,
// and answers every visit. The refresh's last attempt sits frozen under the
// scan's waits for minutes; that is not failing time, the visits' replies
// show the server answers, so no new sign-in is due and the title does not
// say 连接中断 while the scan is answered.
TEST_F(OutageTest, APatrolFrozenUnderAnAnsweredScanIsNoDeadSession) {
  sim::FriendsState friends = sim::QuietFriends();
  const sim::FriendState model = friends.friends[0];
  friends.friends.clear();
  for (uint32_t i = 0; i < 40; ++i) {
    sim::FriendState f = model;
    f.qq = 30001 + i;
    f.name = "朋友" + std::to_string(i + 1);
    friends.friends.push_back(f);
  }
  sim::InstallFriends(world_.replies(), friends);
  w().按钮11.Click();
  ASSERT_TRUE(platform::PumpUntil([&] { return w().超级列表框3.RowCount() == 40; }, 200000));
  w().选择框1.SetChecked(false);  // visits only: no meals
  for (platform::EditBox* box : {&w().编辑框1, &w().编辑框2, &w().编辑框3}) box->SetText("30");

  test_support::SimulatedTime time(world_.world().clock());
  std::vector<std::string> states;
  game_->connection.on_change = [&](shell::ConnectionState::State, shell::ConnectionState::State to) {
    states.push_back(shell::ConnectionState::Name(to));
  };
  int64_t blip_from_s = -1;
  bool scan_started = false, scan_done = false, interrupted_in_scan_end = true;
  platform::Timer director("director");
  director.on_tick = [&] {
    const int64_t now_s = time.added_s();
    if (blip_from_s >= 0 && now_s - blip_from_s >= 40) world_.faults().ClearAll();
    // Once the refresh has failed a few times, the scan starts nested in
    // its wait (as 时钟2 would), and runs for minutes.
    if (!scan_started && game_->channels.刷自己.failed_attempts() >= 4) {
      scan_started = true;
      w().按钮1.Click();
      interrupted_in_scan_end = game_->connection.interrupted();
      scan_done = LinesContaining(kScanDone) == 1;
    }
  };
  director.SetPeriod(1000);

  world_.SetFault(sim::RequestKind::k刷自己, sim::Fault::NoReply());
  blip_from_s = time.added_s();
  w().按钮2.Click();  // returns once the refresh has its reply
  director.SetPeriod(0);

  ASSERT_TRUE(scan_started);
  ASSERT_TRUE(scan_done);
  EXPECT_GE(time.added_s() - blip_from_s, 2 * 60) << "the scan held the refresh for minutes";
  EXPECT_FALSE(interrupted_in_scan_end) << "the visits' replies say the server answers";
  EXPECT_FALSE(game_->connection.interrupted());
  EXPECT_EQ(LinesContaining("连接中断已"), 0) << "no new sign-in offered";
  for (const std::string& state : states) EXPECT_NE(state, "asking for a new sign-in");
  // The refresh's lines and its recovery count the seconds it really
  // tried, not the minutes it sat under the scan.
  const auto durations = FailureDurations();
  ASSERT_EQ(durations.count("刷自己"), 1u);
  for (const std::string& d : durations.at("刷自己")) {
    EXPECT_NE(d.find("秒"), std::string::npos) << d;
  }
  EXPECT_EQ(LinesContaining("刷自己：已恢复（中断"), 1);
  EXPECT_EQ(LinesContaining("分钟）   "), 0);
}

}  // namespace
