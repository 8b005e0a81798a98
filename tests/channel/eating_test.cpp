// SPDX-License-Identifier: GPL-3.0-or-later
// A meal at a friend's end to end: 按钮7 through the binding table, the
// channel 蹭饭 over loopback TCP against the practice world, the body and
// site byte it receives, the log line and today's coins.
#include "friends/eating.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/bindings.h"
#include "app/game.h"
#include "app/operations.h"
#include "ladlewise_sim/test_world.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "support/practice_client.h"
#include "support/session_test.h"

namespace {

using sim::RequestKind;

class EatingTest : public test_support::SessionTest {
 protected:
  void SetUp() override {
    StartSession();
    // Each friend is known on one site only, so a test must pair 20001 with 空间 (site byte 1) and
    // 10001 with 校友 (site byte 2).
    world_.world().AddFriend(20001, sim::kSite1);
    world_.world().AddFriend(10001, sim::kSite2);
  }
};

TEST_F(EatingTest, AMealLogsItsPortionsAndAddsItsValueToTodaysCoins) {
  shell::SessionState& s = game_->session;
  s.标签6 = "小刚";
  s.标签11 = "20001";
  s.类型 = "空间";
  world_.SetReply(RequestKind::k蹭饭, R"({"num":3,"pr":150})");
  // The log line ends in the time to the second, which may tick over during the click. Taking the
  // clock on both sides and trying every second between keeps the match exact without depending on
  // timing.
  const int64_t before = platform::EpochSecondsNow();
  game_->window.按钮7.Click();
  const int64_t after = platform::EpochSecondsNow();
  ASSERT_EQ(game_->log.LineCount(), 1);
  bool stamped = false;
  for (int64_t t = before; t <= after; ++t) {
    stamped |= game_->log.Line(0) ==
               "成功到好友小刚打包3份饭菜，价值150大洋   " + platform::DateTimeText(t);
  }
  EXPECT_TRUE(stamped) << game_->log.Line(0);
  EXPECT_EQ(s.今金币, "150");
  EXPECT_EQ(game_->window.今金币.text(), "150");
  EXPECT_EQ(s.蹭饭超时, "完成");
  EXPECT_TRUE(game_->window.按钮7.enabled());

  // The button sends whatever 标签11 and 类型 hold at that moment.
  s.标签6 = "小明";
  s.标签11 = "10001";
  s.类型 = "校友";
  // Here the keys come in the other order and "num" is a string, and the meal must still count as
  // 2 portions. The new line is read at index 0, as the log puts the latest first, and the coins
  // add up: 150 + 99 = 249.
  world_.SetReply(RequestKind::k蹭饭, R"({"pr":99,"num":"2"})");
  game_->window.按钮7.Click();
  EXPECT_EQ(game_->log.LineCount(), 2);
  EXPECT_TRUE(game_->log.Line(0).starts_with("成功到好友小明打包2份饭菜，价值99大洋   "));
  EXPECT_EQ(s.今金币, "249");

  const auto requests = world_.log().Requests(RequestKind::k蹭饭);
  ASSERT_EQ(requests.size(), 2u);
  const std::string me = std::to_string(sim::kDefaultPlayerQq);
  // The whole body is compared as text, so key order and the quoting of each value matter: the QQ
  // numbers go as strings, "x" and "y" as bare numbers.
  EXPECT_EQ(requests[0].body, R"({"fuin":"20001","ruin":"0","x":0,"uin":")" + me + R"(","y":1})");
  EXPECT_EQ(requests[0].site, 1);
  EXPECT_EQ(requests[1].body, R"({"fuin":"10001","ruin":"0","x":0,"uin":")" + me + R"(","y":1})");
  EXPECT_EQ(requests[1].site, 2);
}

TEST_F(EatingTest, AMealOfNothingIsIgnored) {
  game_->session.标签11 = "20001";
  game_->session.类型 = "空间";
  game_->session.今金币 = "7";
  // Zero portions, a negative count, no count at all and a reply that isn't JSON: each must leave
  // the log empty and the 7 coins alone, and still give the button back.
  for (const char* reply :
       {R"({"num":0,"pr":150})", R"({"num":-1,"pr":5})", R"({"pr":5})", "refused"}) {
    SCOPED_TRACE(reply);
    world_.SetReply(RequestKind::k蹭饭, reply);
    game_->window.按钮7.Click();
    EXPECT_EQ(game_->log.LineCount(), 0);
    EXPECT_EQ(game_->session.今金币, "7");
    EXPECT_TRUE(game_->window.按钮7.enabled());
  }
}

TEST_F(EatingTest, TodaysCoinsStopAtTheLargestWholeNumber) {
  game_->session.标签11 = "20001";
  game_->session.类型 = "空间";
  // This is the largest signed 64-bit value, so the first meal already reaches the limit. Adding
  // the second would overflow; the total stays put instead, while that meal still gets its log
  // line.
  world_.SetReply(RequestKind::k蹭饭, R"({"num":1,"pr":9223372036854775807})");
  game_->window.按钮7.Click();
  game_->window.按钮7.Click();
  EXPECT_EQ(game_->log.LineCount(), 2);
  EXPECT_EQ(game_->session.今金币, "9223372036854775807");
  EXPECT_EQ(game_->window.今金币.text(), "9223372036854775807");
}

}  // namespace
