// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/png.h"

#include <png.h>

#include <cstdint>
#include <limits>

namespace platform {

// libpng's simplified writer: it picks the row filters and compresses with
// zlib, and reports errors through the image's status rather than longjmp,
// so nothing here has to be careful about C++ frames being skipped.
std::string EncodePng(int width, int height, PngColour colour, std::string_view pixels) {
  const std::size_t samples = colour == PngColour::kRgb ? 3 : 1;
  const std::size_t row_bytes = static_cast<std::size_t>(width) * samples;
  if (width <= 0 || height <= 0 || pixels.size() != row_bytes * static_cast<std::size_t>(height) ||
      row_bytes > static_cast<std::size_t>(std::numeric_limits<png_int_32>::max())) {
    return "";
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = colour == PngColour::kRgb ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY;
  // Speed over size: the banner is drawn before the first window shows, and
  // libpng's trial of every row filter at full compression took a
  // millisecond and more for a band that compresses to under 2 KB anyway.
  image.flags |= PNG_IMAGE_FLAG_FAST;
  const auto stride = static_cast<png_int_32>(row_bytes);

  // One pass into a buffer of the largest size the picture can take
  // (libpng's own bound); asking for the exact size first would compress
  // the whole picture twice, and the banner is drawn before the first
  // window shows.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::string png(size, '\0');
  const int written =
      png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), stride, nullptr);
  png_image_free(&image);
  if (!written) return "";
  png.resize(size);
  return png;
}

}  // namespace platform
