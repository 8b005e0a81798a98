// SPDX-License-Identifier: GPL-3.0-or-later
// Garbage lists that would keep the cleanings going for ever, against the
// practice world: a count far beyond what a restaurant holds is cleaned at
// most game::kMostCountedPieces times, with one line that says so, and a
// run of cleanings the server answers as failed stops after
// friends::CleaningRun::kMostFailuresInARow, with one line, in the own
// restaurant's upkeep and in a friend's visit alike.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "friends/cleaning.h"
#include "game/garbage_list.h"
#include "ladlewise_sim/test_world.h"
#include "ladlewise_sim/world_friends.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/pump.h"
#include "support/quiet_world.h"
#include "support/session_test.h"
#include "support/time_scale.h"

namespace {

using sim::RequestKind;

// A loop without end never gives the test its turn back (the cleanings run
// nested in the test's own wait): past this many real seconds the process
// ends with the reason instead of running into the suite's timeout.
class Watchdog {
 public:
  explicit Watchdog(const char* what, int64_t seconds) {
    timer_ = platform::Loop().StartTimer(seconds * 1000, [what] {
      std::fprintf(stderr, "FAILED: %s did not end\n", what);
      std::fflush(stderr);
      std::_Exit(1);
    });
  }
  ~Watchdog() { platform::Loop().StopTimer(timer_); }

 private:
  int timer_ = 0;
};

int64_t LinesHolding(const shell::OperationsLog& log, const std::string& text) {
  int64_t n = 0;
  for (int i = 0; i < log.LineCount(); ++i) n += log.Line(i).find(text) != std::string::npos;
  return n;
}

class GarbageBoundsTest : public test_support::SessionTest {
 protected:
  // Cleans the own restaurant's `garbage` through 按钮2 and waits until
  // the upkeep is over.
  // `failing`: the cleanings the world answers as failed. `scale`: the
  // time scale the cleanings run at (the session's is 10).
  void CleanOwn(const std::string& garbage, std::vector<RequestKind> failing, double scale = 10) {
    sim::RestaurantState state;
    state.garbage = garbage;
    sim::InstallRestaurant(world_.replies(), state);
    for (RequestKind kind : failing) AnswerAsFailed(kind);
    StartSession();
    test_support::ScopedTimeScale faster(scale);
    Watchdog watchdog("the own restaurant's upkeep", 60);
    game_->window.按钮2.Click();
    test_support::WaitUntilQuiet(world_.log(), 30, 100000);
  }

  // Visits 小明 (10001, 校友) whose restaurant holds `garbage`.
  void VisitFriend(const std::string& garbage, std::vector<RequestKind> failing,
                   double scale = 10) {
    sim::FriendsState state = sim::QuietFriends();
    state.friends[0].restaurant.garbage = garbage;
    sim::InstallFriends(world_.replies(), state);
    for (RequestKind kind : failing) AnswerAsFailed(kind);
    StartSession();
    game_->window.按钮3.Click();  // the 校友 list
    platform::ListView& list = game_->window.超级列表框3;
    ASSERT_TRUE(platform::PumpUntil([&] { return list.RowCount() > 0; }, 20000));
    int row = 0;
    while (row < list.RowCount() && list.Cell(row, 0) != "小明") ++row;
    ASSERT_LT(row, list.RowCount());
    test_support::ScopedTimeScale faster(scale);
    Watchdog watchdog("the friend visit", 60);
    list.SetCurrentRow(row);
    list.on_left_click();
    test_support::WaitUntilQuiet(world_.log(), 30, 100000);
  }

  void AnswerAsFailed(RequestKind kind) {
    world_.replies().SetDefault(
        kind, [](const sim::Request&, sim::World&) { return std::string(sim::kNotCleanedReply); });
  }
};

TEST_F(GarbageBoundsTest, AHugeOwnCountIsCleanedAtMostTheBoundWithOneLine) {
  // At 200 times the program's pace a reply may come after the wait limit
  // and be asked for again, so the cleanings are counted by their lines.
  CleanOwn("1,99999999999999999999~", {}, 200);
  EXPECT_EQ(LinesHolding(game_->log, "给自己打扫垃圾成功"), game::kMostCountedPieces);
  EXPECT_EQ(LinesHolding(game_->log, friends::GarbageCutLine("自己餐厅")), 1);
}

TEST_F(GarbageBoundsTest, OwnCleaningsAnsweredAsFailedStopAfterARunWithOneLine) {
  CleanOwn("1,99999999999999999999~", {RequestKind::k自己扫垃圾});
  EXPECT_EQ(world_.log().RequestCount(RequestKind::k自己扫垃圾),
            static_cast<size_t>(friends::CleaningRun::kMostFailuresInARow));
  EXPECT_EQ(LinesHolding(game_->log, friends::CleaningsStoppedLine("自己餐厅")), 1);
}

TEST_F(GarbageBoundsTest, ASuccessBetweenFailuresStartsTheRunAgain) {
  // Placed items the world does not let be cleaned around one it does: the
  // run counts failures in a row, public and own cleanings alike.
  CleanOwn("1,2~12345678901,5,9~1,5~", {RequestKind::k自己扫垃圾});
  // 2 failed, 1 cleaned, then 3 failed: the stop.
  EXPECT_EQ(world_.log().RequestCount(RequestKind::k自己扫垃圾), 5u);
  EXPECT_EQ(world_.log().RequestCount(RequestKind::k公共扫垃圾), 1u);
  EXPECT_EQ(LinesHolding(game_->log, friends::CleaningsStoppedLine("自己餐厅")), 1);
}

TEST_F(GarbageBoundsTest, AHugeFriendCountIsCleanedAtMostTheBoundWithOneLine) {
  VisitFriend("0,99999999999999999999~", {}, 200);
  EXPECT_EQ(LinesHolding(game_->log, "给好友小明打扫垃圾成功"), game::kMostCountedPieces);
  EXPECT_EQ(LinesHolding(game_->log, friends::GarbageCutLine("好友小明的餐厅")), 1);
}

TEST_F(GarbageBoundsTest, FriendAndPublicCleaningsAnsweredAsFailedStopAfterARun) {
  VisitFriend("0,1~123456,4,7~0,99999999999999999999~",
              {RequestKind::k给好友打扫垃圾, RequestKind::k公共扫垃圾});
  EXPECT_EQ(world_.log().RequestCount(RequestKind::k给好友打扫垃圾), 2u);
  EXPECT_EQ(world_.log().RequestCount(RequestKind::k公共扫垃圾), 1u);
  EXPECT_EQ(LinesHolding(game_->log, friends::CleaningsStoppedLine("好友小明的餐厅")), 1);
}

}  // namespace
