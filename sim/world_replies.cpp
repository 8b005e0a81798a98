// SPDX-License-Identifier: GPL-3.0-or-later
#include "world_parts.h"

namespace sim {

void RegisterWorldReplies(ReplyTable& table) {
  RegisterDefaultReplies(table);
  // Stateful parts of the world register after the defaults.
  RegisterFriendsReplies(table);
  RegisterRestaurantReplies(table);
}

}  // namespace sim
