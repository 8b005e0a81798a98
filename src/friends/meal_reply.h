// SPDX-License-Identifier: GPL-3.0-or-later
// The reply of a meal at a friend's restaurant (蹭饭) as a typed result.
// Pure: no session, no window, no channel.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace friends {

struct MealReply {
  int64_t portions = 0;       // "num" as a whole number; 0 or less: nothing taken
  std::string portions_text;  // "num" as text, for the log
  int64_t value = 0;          // "pr" as a whole number, added to today's coins
  std::string value_text;     // "pr" as text, for the log
};

// Reads the decoded reply text: the JSON cut from its first "{" to its
// last "}". A text without JSON reads as a meal of nothing.
MealReply ParseMealReply(std::string_view reply_text);

}  // namespace friends
