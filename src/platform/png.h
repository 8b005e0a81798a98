// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG writer for pictures the program draws itself (the banner, the
// practice captcha): 8-bit grey or RGB, written by libpng; and a reader for
// the plain PNG files such pictures are, which the GUI reads without
// setting up an image framework for them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class PngColour { kGrey = 0, kRgb = 2 };

// `pixels` holds `height` rows of `width` samples (1 byte each for grey,
// 3 for RGB), without filter bytes. Returns empty for an empty picture or a
// size that does not match.
std::string EncodePng(int width, int height, PngColour colour, std::string_view pixels);

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::string rgba;  // `height` rows of `width` × 4 samples, alpha not premultiplied
};

// The samples of a PNG file of 8 bits or fewer per sample that asks for no
// colour conversion (no gAMA, cHRM or iCCP chunk), as 8-bit RGBA:
// palette, grey and missing alpha are expanded, nothing is converted.
// Nothing for bytes that are no such picture (a 16-bit or colour-managed
// file needs conversions its reader chooses), or for one of more than
// 64 Mi pixels.
std::optional<RgbaPicture> DecodePlainPng(std::string_view png);

}  // namespace platform
