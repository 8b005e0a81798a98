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
  // Whether "num" and "pr" are whole numbers the game's types hold. A meal
  // of figures that are not (beyond int64, a fraction, 1e308) is no figure
  // for today's coins or the log's sums: its texts are then as the reply
  // sent them (protocol::json::ShownNumber), and `portions` and `value`
  // are 0 unless they are whole.
  bool figures_whole = true;
  bool portions_whole = true;  // "num" alone
};

// Reads the decoded reply text: the JSON cut from its first "{" to its
// last "}". A text without JSON reads as a meal of nothing.
MealReply ParseMealReply(std::string_view reply_text);

}  // namespace friends
