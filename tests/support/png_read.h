// SPDX-License-Identifier: GPL-3.0-or-later
// A PNG read back by libpng's own reader, for the tests of the pictures the
// program writes: nothing of the program's is used to check its output.
#pragma once

#include <png.h>

#include <optional>
#include <string>

namespace test_support {

struct DecodedPng {
  bool ok = false;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  png_uint_32 format = 0;  // PNG_FORMAT_*
  std::string pixels;
};

// In the picture's own format (nothing converted on the way back), or in
// `format` when one is asked for.
inline DecodedPng ReadPng(const std::string& png, std::optional<png_uint_32> format = {}) {
  DecodedPng out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return out;
  if (format) image.format = *format;
  out.width = image.width;
  out.height = image.height;
  out.format = image.format;
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  out.ok = png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return out;
}

}  // namespace test_support
