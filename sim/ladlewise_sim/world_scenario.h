// SPDX-License-Identifier: GPL-3.0-or-later
// A world in which one round of the whole game touches every request the
// server understands: the own restaurant calls for every upkeep action, one
// friend's restaurant for a meal and both kinds of cleaning, the market has
// candidates, the recipes have farm crops. `ladlewise-sim --scenario`
// serves it, for the end-to-end test of the whole game.
#pragma once

#include "ladlewise_sim/game_world.h"
#include "ladlewise_sim/world_restaurant.h"

namespace sim {

// An own restaurant that calls for every upkeep action once: level 12,
// dishes 3, 5 and 7 on sale (120, 80, 300 left), ingredients at the top-up
// threshold (1025 = 25 + 1000), two counted pieces of garbage and a placed
// item (12345678901 at 5,9), a hired friend whose stamina runs out in 10
// minutes with 150 % of the work ahead (10001, to replenish), one whose
// stamina has run out with 10 % left (10002, to dismiss), and an NPC in the
// same state, which is never touched.
RestaurantState ScenarioRestaurant();

// The own restaurant above. Friends: 小明 (10001) and 小红 (10002) on 校友,
// 小刚 (20001) and 小丽 (20002) on 空间; 小刚's restaurant lets the player
// eat and holds two counted pieces and a placed item (22345678901 at 4,7).
void UseScenarioWorld(GameWorld& world);

}  // namespace sim
