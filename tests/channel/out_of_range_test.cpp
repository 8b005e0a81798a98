// SPDX-License-Identifier: GPL-3.0-or-later
// Replies with numbers the game's types cannot hold, against the practice
// world, through the program's own windows: nothing shows a number the
// server never sent, and nothing of it reaches today's counters or the
// top-up.
#include <gtest/gtest.h>

#include <string>

#include "ladlewise_sim/test_world.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/pump.h"
#include "protocol/json_util.h"
#include "support/quiet_world.h"
#include "support/session_test.h"

namespace {

using sim::RequestKind;

class OutOfRangeTest : public test_support::SessionTest {};

TEST_F(OutOfRangeTest, TheOwnRestaurantShowsWhatWasSentAndTopsUpNothing) {
  sim::RestaurantState state;
  // Ingredients low enough for a top-up, had the level been a level.
  state.ingredients = 100;
  state.SetJson("coin", "123456789012345678901234567890");
  state.SetJson("le", "1e308");
  state.SetJson("cep", "1e308");
  state.SetJson("uep", "9223372036854775808");
  sim::InstallRestaurant(world_.replies(), state);
  StartSession();
  const std::string level = game_->session.我的等级;
  game_->window.自动加食材.SetChecked(true);
  game_->window.按钮2.Click();
  test_support::WaitUntilQuiet(world_.log(), 20, 100000);

  EXPECT_EQ(game_->window.标签8.text(), protocol::json::kOutOfRange);
  EXPECT_EQ(game_->window.标签4.text(), "1e308级 经验：1e308/9223372036854775808");
  EXPECT_EQ(game_->session.我的等级, level) << "a level that is none is not computed with";
  EXPECT_EQ(world_.log().RequestCount(RequestKind::k加食材), 0u);
}

TEST_F(OutOfRangeTest, AMealOfHugeFiguresIsSaidAsSentAndAddsNothingToTodaysCoins) {
  StartSession();
  world_.world().AddFriend(20001, sim::kSite1);
  shell::SessionState& s = game_->session;
  s.标签6 = "小刚";
  s.标签11 = "20001";
  s.类型 = "空间";
  const struct {
    const char* reply;
    const char* shown;
  } cases[] = {
      {R"({"num":18446744073709551615,"pr":1e308})", "份数超出范围，价值1e308"},
      {R"({"num":3,"pr":9223372036854775808})", "份数3，价值9223372036854775808"},
      {R"({"num":1.5,"pr":150})", "份数1.5，价值150"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    world_.SetReply(RequestKind::k蹭饭, c.reply);
    const int lines = game_->log.LineCount();
    game_->window.按钮7.Click();
    ASSERT_EQ(game_->log.LineCount(), lines + 1);
    EXPECT_EQ(game_->log.Line(0).find("到好友小刚蹭饭的回应数目无法使用（" + std::string(c.shown)),
              0u)
        << game_->log.Line(0);
    EXPECT_EQ(s.今金币, "0");
    EXPECT_EQ(game_->window.今金币.text(), "0");
  }
}

}  // namespace
