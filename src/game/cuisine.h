// SPDX-License-Identifier: GPL-3.0-or-later
// The four cuisines of the game, as member "s" numbers them in the own
// restaurant's reply and in every friend of a friend list.
#pragma once

#include <cstdint>

namespace game {

// "川", "鲁", "粤" or "湘" for "s" 1 to 4, and `unknown` for any other
// value. The friend list shows an unknown cuisine empty; the own restaurant
// keeps the cuisine it showed (it passes nullptr and reads that as "none").
const char* CuisineName(int64_t s, const char* unknown);

}  // namespace game
