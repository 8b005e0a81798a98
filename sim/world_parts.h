// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: the Register* functions of the world_*.cpp files. A new file
// declares its function here and world_replies.cpp calls it, later
// registrations replacing earlier ones for the same kind.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ladlewise_sim/reply_table.h"

namespace sim {

// Static, plausible replies for every kind: a quiet restaurant whose
// replies start no follow-up actions in the client (no garbage, enough
// ingredients, rested staff, a friend one cannot eat at).
void RegisterDefaultReplies(ReplyTable& table);

// The player's friends (world_friends.cpp): the friend lists, the visit,
// eating, the friend cleaning and public cleanings in their restaurants.
void RegisterFriendsReplies(ReplyTable& table);

// The player's restaurant (world_restaurant.cpp): 刷自己 and 菜谱.
void RegisterRestaurantReplies(ReplyTable& table);

class PlayerRestaurant;
// What changes the player's restaurant, answered from `restaurant`
// (InstallRestaurant calls these): the top-up, the purchase and the farm
// crops (world_ingredients.cpp); the talent market, the hire, arranging,
// replenishing and dismissing (world_staff.cpp).
void InstallIngredientReplies(ReplyTable& table, std::shared_ptr<PlayerRestaurant> restaurant);
void InstallStaffReplies(ReplyTable& table, std::shared_ptr<PlayerRestaurant> restaurant);

// The pieces of `text` between separators, an empty piece between two
// adjacent ones included, none after a final one (garbage.cpp).
std::vector<std::string> SplitAt(std::string_view text, char separator);

// A body's number as the server reads it: an optional sign and decimal
// digits; anything else (or nothing) gives none.
std::optional<int64_t> BodyNumber(std::string_view text);
// The reply of a request the world turns down: no success mark of any kind
// ("coin", "pr", "r", ":10").
inline constexpr char kRefused[] = R"({"e":1})";

}  // namespace sim
