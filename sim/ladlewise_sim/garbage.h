// SPDX-License-Identifier: GPL-3.0-or-later
// A restaurant's garbage list ("ru") as the practice world keeps it: items
// each followed by "~", the fields of an item separated by ",". Counted
// garbage has a first field of at most one character and its count second;
// placed garbage has an id of five characters or more, then X and Y.
#pragma once

#include <string>
#include <string_view>

namespace sim {

// Takes one counted piece: the first counted item with a count of at least
// 1 loses one; an item whose count reaches 0 leaves the list. False (and
// the list unchanged) when there is none.
bool TakeCountedPiece(std::string& garbage);

// Removes the placed item with this id at this position. False (and the
// list unchanged) when none lies there.
bool TakePlacedItem(std::string& garbage, std::string_view id, std::string_view x,
                    std::string_view y);

// True when a placed item with this id lies at this position.
bool HasPlacedItem(std::string_view garbage, std::string_view id, std::string_view x,
                   std::string_view y);

// Pieces of counted garbage in the list, over all its counted items.
long CountedPieces(std::string_view garbage);

}  // namespace sim
