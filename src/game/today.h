// SPDX-License-Identifier: GPL-3.0-or-later
// Today's experience and coins (今经验, 今金币): decimal texts that every
// successful meal and cleaning adds to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// The counter's text read as a whole number (no leading digits: 0) plus
// `gained`, as decimal text. The sum saturates at the ends of int64: a
// reply's figure is outside input, and a huge one must not wrap the
// counter negative.
std::string AddToToday(std::string_view counter, int64_t gained);

}  // namespace game
