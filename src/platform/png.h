// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG writer for pictures the program draws itself (the banner, the
// practice captcha): 8-bit grey or RGB, written by libpng. And, for
// pictures that come from outside, what a picture's first bytes say: its
// format and the size its header declares, read without decoding anything,
// so that a picture too large for its place is refused before a reader
// allocates its pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class PngColour { kGrey = 0, kRgb = 2 };

// `pixels` holds `height` rows of `width` samples (1 byte each for grey,
// 3 for RGB), without filter bytes. Returns empty for an empty picture or a
// size that does not match.
std::string EncodePng(int width, int height, PngColour colour, std::string_view pixels);

// The formats a picture box shows, told by their signatures.
enum class PictureFormat { kNone, kPng, kJpeg, kGif, kBmp };

PictureFormat FormatOf(std::string_view bytes);

// The name Qt's image reader knows the format by ("png", "jpeg", "gif",
// "bmp"); nullptr for kNone.
const char* FormatName(PictureFormat format);

struct PictureSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

// The width and height the picture's header declares: a PNG's IHDR (which
// must be the first chunk, 13 bytes long), a GIF's logical screen, a BMP's
// info header (a negative height is a top-down picture), a JPEG's first
// frame header (SOF0 to SOF15). Nothing for bytes of no known format, a
// header cut short or out of shape, or a declared width or height of 0.
std::optional<PictureSize> DeclaredPictureSize(std::string_view bytes);

}  // namespace platform
