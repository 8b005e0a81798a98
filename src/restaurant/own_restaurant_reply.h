// SPDX-License-Identifier: GPL-3.0-or-later
// The own-restaurant reply as a typed result, and the decisions taken from
// it: which dish each slot shows and which dish is topped up next. Pure
// functions of their inputs: no session, no window, no channel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "restaurant/staff_row.h"

namespace restaurant {

struct OwnRestaurantReply {
  std::string name;  // "mz"
  // Figures to show, plain decimal (protocol::json::ShownNumber: a number
  // the game's types cannot hold shows as the reply wrote it).
  std::string coins;            // "coin"
  std::string level;            // "le"
  std::string experience;       // "cep"
  std::string experience_next;  // "uep"
  // Whether "le" is a whole number the game's types hold: only then is it
  // the level (我的等级) that the top-up and the hire compute with.
  bool level_is_whole = true;
  // "川", "鲁", "粤" or "湘" for "s" 1 to 4; none for any other value (the
  // previous cuisine stays).
  std::optional<std::string> cuisine;
  // "tn". None when it is present but no number, or a number the game's
  // types cannot hold: the remaining ingredients decide the automatic
  // top-up, so a bad reply leaves the previous figure rather than reading
  // as an empty store or a full one. A missing "tn" reads as "0".
  std::optional<std::string> ingredients;
  // The dish array (id and remaining portions of slots 1, 2, 3; missing
  // elements read as 0). None when there is no dish information: element 0
  // is 0, which includes a reply without "td", or an element is a number
  // the game's types cannot hold.
  std::optional<std::array<int64_t, 6>> dishes;
  std::string least_ingredient;     // the third figure of "sf"; "0" when missing
  std::vector<StaffColumns> staff;  // the staff list's rows, in order
  std::string garbage;              // "ru" as text, for the automatic upkeep
  // Whether the reply holds every figure the top-up is decided from: "tn"
  // as a number, dish information in "td", a third figure in "sf" and the
  // level, each a whole number the game's types hold. A
  // reply that lacks one still shows as above (missing members read as 0),
  // but spends no coins: a garbled reply would otherwise read as an empty
  // store beside the previous refresh's dish slots.
  bool holds_top_up_figures = false;
};

// Reads the JSON text of a complete reply at moment `now` (seconds since the
// local 1970-01-01 08:00:00, for the staff's stamina). A text that is not
// JSON reads as a reply whose members are all missing.
OwnRestaurantReply ParseOwnRestaurantReply(std::string_view json_text, int64_t now);

// What one dish slot holds: its dish id and remaining portions as texts.
struct SlotFigures {
  std::string id;
  std::string remaining;
};
struct DishSlot {
  std::string name;
  SlotFigures figures;
};

// The three slots from the dish array. An empty slot (id -1) offers the
// recipe of the same row (`recipe_ids`: the dish id column of the recipe
// list, in order) with nothing left of it, or "无" with id "0" and "9999"
// left when the list has no such row.
std::array<DishSlot, 3> FillDishSlots(const std::array<int64_t, 6>& dishes,
                                      const std::vector<std::string>& recipe_ids,
                                      const std::vector<std::string>& dish_table);

// The dish to top up: the slot with the fewest remaining portions, the lowest
// slot among equals (the comparison is strict, on whole numbers).
SlotFigures ChooseDishToTopUp(const std::array<SlotFigures, 3>& slots);

}  // namespace restaurant
