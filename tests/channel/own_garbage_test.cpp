// SPDX-License-Identifier: GPL-3.0-or-later
// The own restaurant's garbage through 按钮2 and the upkeep after it, against
// the practice world: a placed item whose position the public cleaning
// could not carry is skipped, and the items around it are cleaned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ladlewise_sim/test_world.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/pump.h"
#include "support/session_test.h"
#include "support/quiet_world.h"

namespace {

using sim::RequestKind;

class OwnGarbageTest : public test_support::SessionTest {};

TEST_F(OwnGarbageTest, APlacedItemTheCleaningCouldNotCarryIsSkipped) {
  sim::RestaurantState state;
  state.garbage = "12345678901,-5,9~1,1~12345678902,5,99999999999~12345678903,5,9~";
  auto restaurant = sim::InstallRestaurant(world_.replies(), state);
  StartSession();
  game_->window.按钮2.Click();
  // The upkeep has run once the world has been quiet for a while.
  test_support::WaitUntilQuiet(world_.log(), 20, 100000);  // 20 × 1 s, scaled
  std::vector<std::string> sent;
  for (const sim::Request& r : world_.log().Requests()) {
    sent.push_back(r.kind == RequestKind::k公共扫垃圾 ? r.channel + " " + r.Value("ruin")
                                                      : r.channel);
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"刷自己", "自己扫垃圾", "公共扫垃圾 12345678903"}));
  EXPECT_EQ(restaurant->State().garbage, "12345678901,-5,9~12345678902,5,99999999999~");
}

}  // namespace
