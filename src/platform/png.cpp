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

namespace {

uint32_t BigEndian(std::string_view bytes, std::size_t at) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// A PNG whose samples have 8 bits or fewer and in which no chunk before the
// pixels asks for a conversion (gAMA, cHRM, iCCP; sRGB is what the samples
// are taken as anyway): libpng's simplified reader hands such samples over
// as they are.
bool IsPlainPng(std::string_view png) {
  constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  constexpr std::size_t kHeaderLength = 13;
  if (!png.starts_with(kSignature)) return false;
  std::size_t at = kSignature.size();
  bool header = true;
  while (png.size() - at >= 12) {
    const uint32_t length = BigEndian(png, at);
    const std::string_view type = png.substr(at + 4, 4);
    if (length > png.size() - at - 12) return false;
    if (header) {
      // The bit depth is the header's ninth byte.
      if (type != "IHDR" || length != kHeaderLength) return false;
      if (static_cast<unsigned char>(png[at + 8 + 8]) > 8) return false;
      header = false;
    } else if (type == "IDAT") {
      return true;
    } else if (type == "gAMA" || type == "cHRM" || type == "iCCP") {
      return false;
    }
    at += 12 + length;
  }
  return false;
}

}  // namespace

std::optional<RgbaPicture> DecodePlainPng(std::string_view png) {
  constexpr png_uint_32 kMostPixels = 64u << 20;
  if (!IsPlainPng(png)) return std::nullopt;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return std::nullopt;
  if ((image.format & PNG_FORMAT_FLAG_LINEAR) != 0 || image.width == 0 || image.height == 0 ||
      image.width > kMostPixels / image.height) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  RgbaPicture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  const int read = png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr);
  png_image_free(&image);
  if (!read) return std::nullopt;
  return picture;
}

}  // namespace platform
