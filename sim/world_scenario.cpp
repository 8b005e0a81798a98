// SPDX-License-Identifier: GPL-3.0-or-later
#include "ladlewise_sim/world_scenario.h"

#include "ladlewise_sim/world_friends.h"

namespace sim {

RestaurantState ScenarioRestaurant() {
  RestaurantState own;
  own.level = 12;
  // Each pair is a dish id and its portions; topping up dish 5 by 100 makes its 80 into 180.
  own.dishes = {{{3, 120}, {5, 80}, {7, 300}}};
  own.ingredients = 1025;
  own.figures = {7, 3, 25};
  own.garbage = "1,2~12345678901,5,9~";
  // The fourth value is the stamina left, the last the NPC mark: replenishing lifts 小红 from -50 to
  // 43200, while 阿福, marked 1, is turned down.
  own.staff = {{"10001", 2, 21600, 600, "小明", 0},
               {"10002", 1, 82080, -50, "小红", 0},
               {"90001", 1, 40000, -50, "阿福", 1}};
  return own;
}

void UseScenarioWorld(GameWorld& world) {
  InstallRestaurant(world.replies(), ScenarioRestaurant());

  FriendsState friends = QuietFriends();
  for (FriendState& f : friends.friends) {
    // The other friends stay as QuietFriends made them.
    if (f.qq != 20001) continue;
    // Fewer ingredients than its least figure: a meal is allowed.
    f.restaurant.name = "小刚饭庄";
    f.restaurant.ingredients = 39;
    f.restaurant.garbage = "0,2~22345678901,4,7~";
  }
  InstallFriends(world.replies(), friends);
}

}  // namespace sim
