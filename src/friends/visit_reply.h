// SPDX-License-Identifier: GPL-3.0-or-later
// A friend's restaurant as the visit reads it (读好友), and whether to eat
// there (its garbage list is read by game/garbage_list.h). Pure functions:
// no session, no window, no channel.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace friends {

struct VisitReply {
  std::string restaurant_name;  // "mz" as text
  std::string figures;          // "sf" as text ("0" when missing)
  // "tn", the ingredients left; none when it is there but no number.
  std::optional<double> ingredients;
  std::string garbage;  // "ru" as text
};

// Reads the JSON text of a complete reply. A text that is not JSON reads
// as a reply whose members are all missing.
VisitReply ParseVisitReply(std::string_view json_text);

// Whether the restaurant lets the user eat: "sf" is not empty, does not
// hold the user's QQ number, has at least three fields; "tn" is positive;
// and the least-ingredient figure (the whole number before the first "~"
// of the third field) exceeds "tn". A "tn" that is no number allows
// nothing.
bool AllowsEating(const VisitReply& reply, std::string_view own_qq);

}  // namespace friends
