// SPDX-License-Identifier: GPL-3.0-or-later
// A restaurant's garbage list ("ru") and the cleanings it calls for. The
// own restaurant's upkeep and the friend visit read the same list format
// with different thresholds for placed garbage; both walk it here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One item of the list and how it is cleaned: counted garbage by `count`
// cleanings of one piece each, placed garbage by one public cleaning of the
// item `id` at (`x`, `y`), the three as the list writes them.
struct GarbageStep {
  enum class Kind { kCounted, kPlaced };
  Kind kind = Kind::kCounted;
  int64_t count = 1;
  std::string id{}, x{}, y{};
  bool operator==(const GarbageStep&) const = default;
};

// What makes an item placed garbage: a first field of at least this many
// GBK bytes. Counted garbage has a first field of at most one byte, in
// either restaurant.
struct GarbageRules {
  std::size_t placed_min_bytes;
};
inline constexpr GarbageRules kOwnGarbage{11};
inline constexpr GarbageRules kFriendGarbage{5};

// The steps, in list order. Nothing at all when the list holds no "~".
// Items split at "~", fields at ","; counted garbage needs a count of at
// least 1. A placed item is skipped unless its values can stand in the
// public cleaning's request: the id a text the body may carry between its
// quotes (and, written in digits, a number of at most 64 bits, as the game
// numbers its items), X and Y plain whole numbers from 0 to 2147483647. A
// value outside those ranges is refused by the server every time, and a
// cleaning refused for good would hold the loop up for nothing.
std::vector<GarbageStep> GarbageSteps(std::string_view garbage, const GarbageRules& rules);

// The checks above on one placed item's values.
bool PlacedItemFitsRequest(std::string_view id, std::string_view x, std::string_view y);

}  // namespace game
