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

// The most counted pieces one list is cleaned for. The game gives no size
// of a restaurant's floor; what it fixes is the pace: the own restaurant is
// read again at every patrol (30 minutes unless the user sets otherwise)
// and a piece takes at least 1.2 s to clean (the own cleaning's 200 ms
// data wait and the 1 s pause after it), so 1500 pieces fill a whole
// patrol period. A friend's piece takes 1.02 s: 1500 of them end a visit
// within the 80 minutes the scan waits at least. A count beyond that is no
// garbage a restaurant holds but a broken figure (read as a 64-bit number
// it would keep the loop going for ever); the list is cleaned this many
// times and no more.
inline constexpr int64_t kMostCountedPieces = 1500;

// The steps, in list order. Nothing at all when the list holds no "~".
// Items split at "~", fields at ","; counted garbage needs a count of at
// least 1. A placed item is skipped unless its values can stand in the
// public cleaning's request: the id a text the body may carry between its
// quotes (and, written in digits, a number of at most 64 bits, as the game
// numbers its items), X and Y plain whole numbers from 0 to 2147483647. A
// value outside those ranges is refused by the server every time, and a
// cleaning refused for good would hold the loop up for nothing.
// The counted pieces of the whole list are cut at kMostCountedPieces: the
// item that passes it keeps what is left, later counted items are dropped,
// and `*cut` (when given) tells whether anything was.
std::vector<GarbageStep> GarbageSteps(std::string_view garbage, const GarbageRules& rules,
                                      bool* cut = nullptr);

// The checks above on one placed item's values.
bool PlacedItemFitsRequest(std::string_view id, std::string_view x, std::string_view y);

}  // namespace game
