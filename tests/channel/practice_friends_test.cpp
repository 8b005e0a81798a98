// SPDX-License-Identifier: GPL-3.0-or-later
// The practice programs' friends against the real client: both lists in
// several chunks, then a visit of every row, as the friend scan makes
// them. Every frame passes the checker and nothing odd in the lists (a
// name GBK cannot hold, a cuisine out of range, a name that is no string)
// upsets the client.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/bindings.h"
#include "app/game.h"
#include "app/operations.h"
#include "ladlewise_sim/world_friends.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "support/practice_client.h"
#include "support/time_scale.h"

namespace {

using sim::RequestKind;

TEST(PracticeFriends, ListedAndVisitedOneByOneWithoutARefusal) {
  const test_support::ScopedTimeScale scale(20);
  test_support::PracticeWorld world;
  auto friends = sim::UsePracticeFriends(world);
  auto game = test_support::SignedInGame(world);
  app::Operations ops(*game);
  app::BindMainWindow(*game, ops);

  game->window.按钮11.Click();
  ASSERT_TRUE(platform::PumpUntil([&] { return game->log.LineCount() >= 2; }, 30000));
  const sim::FriendsState state = friends->State();
  int listed = 0;
  for (const sim::FriendState& f : state.friends)
    listed += (f.sites & sim::kSite1 ? 1 : 0) + (f.sites & sim::kSite2 ? 1 : 0);
  platform::ListView& list = game->window.超级列表框3;
  ASSERT_EQ(list.RowCount(), listed);

  std::set<std::string> names;
  for (int row = 0; row < list.RowCount(); ++row) names.insert(list.Cell(row, 0));
  EXPECT_TRUE(names.count("")) << "the name that is no string shows empty";
  EXPECT_TRUE(names.count("吉?")) << "the character GBK lacks shows as ?";

  // One visit after the other: the reply handler, with every step it
  // starts, runs inside the wait for the restaurant's name.
  for (int row = 0; row < list.RowCount(); ++row) {
    game->window.标签12.SetText("");
    list.SetCurrentRow(row);
    list.on_left_click();
    ASSERT_TRUE(platform::PumpUntil([&] { return game->window.标签12.text() != ""; }, 30000))
        << "row " << row;
  }
  EXPECT_GE(world.log().Requests(RequestKind::k读好友).size(), static_cast<size_t>(listed));
  EXPECT_FALSE(world.log().Requests(RequestKind::k蹭饭).empty());
  EXPECT_FALSE(world.log().Requests(RequestKind::k给好友打扫垃圾).empty());
  EXPECT_FALSE(world.log().Requests(RequestKind::k公共扫垃圾).empty());
  EXPECT_GT(platform::ToInt64(game->session.今经验), 0);
  test_support::ExpectNoViolations(world);
}

}  // namespace
