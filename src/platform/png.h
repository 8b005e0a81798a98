// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG writer for pictures the program draws itself (the banner, the
// practice captcha): 8-bit grey or RGB, written by libpng.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class PngColour { kGrey = 0, kRgb = 2 };

// `pixels` holds `height` rows of `width` samples (1 byte each for grey,
// 3 for RGB), without filter bytes. Returns empty for an empty picture or a
// size that does not match.
std::string EncodePng(int width, int height, PngColour colour, std::string_view pixels);

}  // namespace platform
