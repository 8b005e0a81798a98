// SPDX-License-Identifier: GPL-3.0-or-later
// The three cleanings end to end: the buttons 按钮4, 按钮5 and 按钮6 through
// the binding table, their channels over loopback TCP against the practice
// world, the bodies and site bytes the world receives, the garbage the
// world's restaurant loses, the log lines and today's experience.
#include "friends/cleaning.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/bindings.h"
#include "app/game.h"
#include "app/operations.h"
#include "ladlewise_sim/test_world.h"
#include "ladlewise_sim/world_friends.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "support/practice_client.h"
#include "support/session_test.h"

namespace {

using sim::RequestKind;

const std::string kMe = std::to_string(sim::kDefaultPlayerQq);

class CleaningTest : public test_support::SessionTest {
 protected:
  void SetUp() override {
    sim::RestaurantState state;
    state.garbage = "0,2~12345678901,4,7~";
    restaurant_ = sim::InstallRestaurant(world_.replies(), state);
    StartSession();
    // A refresh here only shows the garbage: the upkeep would clean what
    // these tests clean by hand.
    ops_->own_refresh.automatic_actions = nullptr;
  }

  // Clicks the button (its start returns with the single reply handled)
  // and expects the newest log line to be `text` stamped within the click.
  void ClickAndExpectLine(platform::Button& button, const std::string& text) {
    const int lines = game_->log.LineCount();
    const int64_t before = platform::EpochSecondsNow();
    button.Click();
    const int64_t after = platform::EpochSecondsNow();
    ASSERT_EQ(game_->log.LineCount(), lines + 1) << text;
    const std::string& line = game_->log.Line(0);
    bool stamped = false;
    for (int64_t t = before; t <= after; ++t) stamped |= line == text + platform::DateTimeText(t);
    EXPECT_TRUE(stamped) << line;
  }

  std::string Garbage() { return restaurant_->State().garbage; }
  std::string Experience() {
    EXPECT_EQ(game_->window.今经验.text(), game_->session.今经验);
    return game_->session.今经验;
  }

  std::shared_ptr<sim::PlayerRestaurant> restaurant_;
};

TEST_F(CleaningTest, OwnCleaningTakesCountedPiecesUntilNoneIsLeft) {
  shell::MainWindow& w = game_->window;
  ClickAndExpectLine(w.按钮5, "给自己打扫垃圾成功经验+10！   ");
  EXPECT_EQ(Garbage(), "0,1~12345678901,4,7~");
  EXPECT_EQ(Experience(), "10");
  ClickAndExpectLine(w.按钮5, "给自己打扫垃圾成功经验+10！   ");
  EXPECT_EQ(Garbage(), "12345678901,4,7~");
  EXPECT_EQ(Experience(), "20");

  // Nothing counted is left: the world answers without ":10".
  w.按钮5.Click();
  EXPECT_EQ(game_->log.LineCount(), 2);
  EXPECT_EQ(Experience(), "20");
  EXPECT_EQ(game_->session.自己垃圾超时, "完成");

  const auto requests = world_.log().Requests(RequestKind::k自己扫垃圾);
  ASSERT_EQ(requests.size(), 3u);
  for (const sim::Request& r : requests) {
    EXPECT_EQ(r.body, R"({"fuin":")" + kMe + R"(","ruin":"0","x":0,"uin":")" + kMe + R"(","y":0})");
    EXPECT_EQ(r.site, 2);
  }
}

TEST_F(CleaningTest, PublicCleaningInTheOwnRestaurantNamesThePlayerOnSiteTwo) {
  // The refresh shows the garbage (and sets 垃圾类型 to "自己").
  game_->window.按钮2.Click();
  ASSERT_TRUE(platform::PumpUntil([&] { return game_->window.标签2.text() != ""; }, 20000));
  shell::SessionState& s = game_->session;
  s.垃圾类型 = "自己";
  s.类型 = "空间";  // not read when the garbage is the player's
  s.标签11 = "20001";
  s.垃圾ID = "12345678901";
  s.X坐标 = "4";
  s.Y坐标 = "7";
  s.今经验 = "x";  // no leading digits: counts as 0
  ClickAndExpectLine(game_->window.按钮4, "给好友名称打扫垃圾成功,G经验+10！    ");
  EXPECT_EQ(Garbage(), "0,2~");
  EXPECT_EQ(Experience(), "10");

  // The button repeats the last prepared cleaning; the item is gone now.
  game_->window.按钮4.Click();
  EXPECT_EQ(game_->log.LineCount(), 1);

  const auto requests = world_.log().Requests(RequestKind::k公共扫垃圾);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body,
            R"({"ruin":"12345678901","fuin":")" + kMe + R"(","x":4,"uin":")" + kMe + R"(","y":7})");
  EXPECT_EQ(requests[0].site, 2);
}

TEST_F(CleaningTest, FriendSiteFollowsTheVisitedFriendsType) {
  shell::SessionState& s = game_->session;
  s.标签6 = "小刚";
  s.标签11 = "20001";
  s.垃圾ID = "55555";
  s.X坐标 = "3";
  s.Y坐标 = "0";
  // A friend on both sites, with counted garbage and a placed item the
  // world has shown.
  sim::FriendsState friends = sim::QuietFriends();
  friends.friends[2].sites = sim::kSite1 | sim::kSite2;
  friends.friends[2].restaurant.garbage = "0,2~55555,3,0~55555,3,0~";
  sim::InstallFriends(world_.replies(), friends);
  world_.world().AddFriend(20001, sim::kSite1);
  world_.world().AddFriend(20001, sim::kSite2);
  world_.world().AddGarbage({"55555", 20001, 3, 0});
  struct Case {
    const char* type;
    int site;
  };
  for (const Case& c : {Case{"空间", 1}, Case{"校友", 2}}) {
    SCOPED_TRACE(c.type);
    world_.log().Clear();
    s.类型 = c.type;
    s.垃圾类型 = "好友";
    ClickAndExpectLine(game_->window.按钮6, "给好友小刚打扫垃圾成功经验+10！    ");
    ClickAndExpectLine(game_->window.按钮4, "给好友小刚打扫垃圾成功,G经验+10！    ");
    const auto friend_clean = world_.log().Requests(RequestKind::k给好友打扫垃圾);
    ASSERT_EQ(friend_clean.size(), 1u);
    EXPECT_EQ(friend_clean[0].body,
              R"({"fuin":"20001","ruin":"0","x":0,"uin":")" + kMe + R"(","y":1})");
    EXPECT_EQ(friend_clean[0].site, c.site);
    const auto public_clean = world_.log().Requests(RequestKind::k公共扫垃圾);
    ASSERT_EQ(public_clean.size(), 1u);
    EXPECT_EQ(public_clean[0].body,
              R"({"ruin":"55555","fuin":"20001","x":3,"uin":")" + kMe + R"(","y":0})");
    EXPECT_EQ(public_clean[0].site, c.site);
  }
  EXPECT_EQ(Experience(), "40");
}

TEST_F(CleaningTest, SuccessIsTheMarkAnywhereInTheReply) {
  struct Case {
    const char* reply;
    bool success;
  };
  const Case cases[] = {
      {R"({"exp":100})", true},  {R"({"a":"b:10"})", true}, {R"({"exp":1})", false},
      {R"({"exp": 10})", false}, {"no json", false},
  };
  game_->session.标签11 = "20001";
  world_.world().AddFriend(20001, sim::kSite1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    const int lines = game_->log.LineCount();
    const std::string experience = game_->session.今经验;
    world_.SetReply(RequestKind::k给好友打扫垃圾, c.reply);
    game_->window.按钮6.Click();
    EXPECT_EQ(game_->log.LineCount(), lines + (c.success ? 1 : 0));
    EXPECT_EQ(platform::ToInt64(game_->session.今经验),
              platform::ToInt64(experience) + (c.success ? 10 : 0));
  }
}

TEST_F(CleaningTest, ABodyThatCannotBeWrittenSendsNothingAndSaysWhyOnce) {
  // Before any visit or refresh the parameters and 标签11 hold their
  // labels' texts ("x":X would be no JSON, "好友ID" is no QQ number); a
  // coordinate that is no plain whole number from 0 up, or an id that
  // would break out of its quotes, cannot stand in the body either.
  struct Case {
    const char* id;
    const char* x;
    const char* y;
    const char* owner;  // 垃圾类型
    const char* line;
  };
  const Case public_cases[] = {
      {"垃圾ID", "X", "Y", "自己", "ruin 含有不能发送的字符"},
      {"12345678901", "", "7", "自己", "x 不是整数"},
      {"12345678901", "4", "07", "自己", "y 不是整数的常规写法"},
      {"12345678901", "4.5", "7", "自己", "x 不是整数"},
      {"123\"45678901", "4", "7", "自己", "ruin 含有不能发送的字符"},
      {"12345678901", "-0", "7", "自己", "x 不是整数的常规写法"},
      {"12345678901", "-4", "7", "自己", "x 超出范围"},
      {"12345678901", "4", "7", "好友", "fuin 不是QQ号码"},  // no friend visited yet
  };
  shell::SessionState& s = game_->session;
  shell::MainWindow& w = game_->window;
  int lines = 0;
  for (const Case& c : public_cases) {
    SCOPED_TRACE(c.line);
    s.垃圾ID = c.id;
    s.X坐标 = c.x;
    s.Y坐标 = c.y;
    s.垃圾类型 = c.owner;
    w.按钮4.Click();
    ASSERT_EQ(game_->log.LineCount(), ++lines);
    EXPECT_TRUE(game_->log.Line(0).starts_with(std::string("请求未发送（公共扫垃圾）：") + c.line))
        << game_->log.Line(0);
  }
  // 按钮6 and 按钮7 before any visit.
  ASSERT_EQ(s.标签11, "好友ID");
  w.按钮6.Click();
  ASSERT_EQ(game_->log.LineCount(), ++lines);
  EXPECT_TRUE(game_->log.Line(0).starts_with("请求未发送（给好友打扫垃圾）：fuin 不是QQ号码"))
      << game_->log.Line(0);
  w.按钮7.Click();
  ASSERT_EQ(game_->log.LineCount(), ++lines);
  EXPECT_TRUE(game_->log.Line(0).starts_with("请求未发送（蹭饭）：fuin 不是QQ号码"))
      << game_->log.Line(0);
  EXPECT_TRUE(w.按钮7.enabled());

  // Nothing went out, and nothing is tried again.
  platform::PumpWait(5000000);
  EXPECT_EQ(world_.log().RequestCount(), 0u);
  EXPECT_EQ(game_->log.LineCount(), lines);
  EXPECT_EQ(s.今经验, "0");
}

}  // namespace
