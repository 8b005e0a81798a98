// SPDX-License-Identifier: GPL-3.0-or-later
// The world's clock, and what in the world reads it.
#include <gtest/gtest.h>

#include <string>

#include "ladlewise_sim/game_clock.h"
#include "ladlewise_sim/world.h"
#include "ladlewise_sim/world_restaurant.h"

namespace sim {
namespace {

TEST(GameClock, FixedAdvancedAndReleased) {
  GameClock clock;
  EXPECT_FALSE(clock.fixed());
  EXPECT_NEAR(clock.EpochSeconds(), GameClock::SystemEpochSeconds(), 2);

  clock.Fix(1284000000);
  EXPECT_TRUE(clock.fixed());
  EXPECT_EQ(clock.EpochSeconds(), 1284000000);
  clock.Advance(90);
  EXPECT_EQ(clock.EpochSeconds(), 1284000090);
  clock.Advance(-100);
  EXPECT_EQ(clock.EpochSeconds(), 1283999990);

  // Released, it runs with the system again; a running clock keeps the
  // offset it was moved by until the next release.
  clock.UseSystem();
  EXPECT_FALSE(clock.fixed());
  clock.Advance(3600);
  EXPECT_NEAR(clock.EpochSeconds(), GameClock::SystemEpochSeconds() + 3600, 2);
  clock.UseSystem();
  EXPECT_NEAR(clock.EpochSeconds(), GameClock::SystemEpochSeconds(), 2);
}

// The stamina moment of a staff entry is the world's now plus the seconds
// of stamina left.
TEST(GameClock, RefreshReplyReckonsStaminaFromTheWorldsClock) {
  World world;
  world.clock().Fix(1700000000);
  RestaurantState state;
  state.staff = {{"10001", 2, 21600, 300, "小明", 0}, {"10002", 1, 0, -50, "小红", 0}};
  PlayerRestaurant restaurant(state);
  const std::string reply = restaurant.RefreshReply(world);
  EXPECT_NE(reply.find("10001,2,0,21600,1700000300,0,小明,0\\t"), std::string::npos) << reply;
  EXPECT_NE(reply.find("10002,1,0,0,1699999950,0,小红,0\\t"), std::string::npos) << reply;

  world.clock().Advance(60);
  EXPECT_NE(restaurant.RefreshReply(world).find(",1700000360,"), std::string::npos);
}

}  // namespace
}  // namespace sim
