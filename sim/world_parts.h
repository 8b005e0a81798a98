// Internal: the Register* functions of the world_*.cpp files. A new file
// declares its function here and world_replies.cpp calls it, later
// registrations replacing earlier ones for the same kind.
#pragma once

#include "ladlewise_sim/reply_table.h"

namespace sim {

// Static, plausible replies for every kind: a quiet restaurant whose
// replies start no follow-up actions in the client (no garbage, enough
// ingredients, rested staff, a friend one cannot eat at).
void RegisterDefaultReplies(ReplyTable& table);

// The player's restaurant (world_restaurant.cpp): 刷自己 and 菜谱.
void RegisterRestaurantReplies(ReplyTable& table);

}  // namespace sim
