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
  // The picture is kept as long as its picture box is (the login window's
  // banner: some 2 KB in a room of 95 KB).
  png.resize(size);
  png.shrink_to_fit();
  return png;
}

namespace {

uint32_t BigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

uint32_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t count) {
  uint32_t value = 0;
  for (std::size_t i = count; i > 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i - 1]);
  return value;
}

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

std::optional<PictureSize> Sized(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0) return std::nullopt;
  return PictureSize{width, height};
}

// Signature, then the first chunk: length 13, "IHDR", width and height as
// 31-bit big-endian numbers.
std::optional<PictureSize> PngSize(std::string_view png) {
  if (png.size() < 8 + 8 + 8) return std::nullopt;
  if (BigEndian(png, 8, 4) != 13 || png.substr(12, 4) != "IHDR") return std::nullopt;
  const uint32_t width = BigEndian(png, 16, 4);
  const uint32_t height = BigEndian(png, 20, 4);
  if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return std::nullopt;
  return Sized(width, height);
}

// "GIF87a" or "GIF89a", then the logical screen's width and height, 16-bit
// little-endian.
std::optional<PictureSize> GifSize(std::string_view gif) {
  if (gif.size() < 10) return std::nullopt;
  return Sized(LittleEndian(gif, 6, 2), LittleEndian(gif, 8, 2));
}

// "BM", the 12-byte file header's rest, then the info header: its size,
// then width and height (16-bit in the old 12-byte core header, 32-bit
// signed in every later one; a negative height stores the rows top down).
std::optional<PictureSize> BmpSize(std::string_view bmp) {
  if (bmp.size() < 18) return std::nullopt;
  const uint32_t header = LittleEndian(bmp, 14, 4);
  if (header == 12) {
    if (bmp.size() < 14 + 12) return std::nullopt;
    return Sized(LittleEndian(bmp, 18, 2), LittleEndian(bmp, 20, 2));
  }
  if (header < 40 || bmp.size() < 14 + 12) return std::nullopt;
  const auto width = static_cast<int32_t>(LittleEndian(bmp, 18, 4));
  const auto height = static_cast<int32_t>(LittleEndian(bmp, 22, 4));
  if (width <= 0 || height == INT32_MIN) return std::nullopt;
  return Sized(static_cast<uint32_t>(width),
               static_cast<uint32_t>(height < 0 ? -height : height));
}

// The markers after SOI up to the first frame header (SOF0 to SOF15 but
// DHT C4, JPG C8 and DAC CC, which share the range): precision, then
// height and width, 16-bit big-endian. A marker may be preceded by fill
// bytes FF; RST0-RST7 and TEM stand alone, every other marker carries a
// length that counts itself.
std::optional<PictureSize> JpegSize(std::string_view jpeg) {
  std::size_t at = 2;
  while (at + 4 <= jpeg.size()) {
    if (static_cast<unsigned char>(jpeg[at]) != 0xFF) return std::nullopt;
    const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return std::nullopt;
    const uint32_t length = BigEndian(jpeg, at + 2, 2);
    if (length < 2) return std::nullopt;
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (length < 7 || at + 2 + 7 > jpeg.size()) return std::nullopt;
      return Sized(BigEndian(jpeg, at + 7, 2), BigEndian(jpeg, at + 5, 2));
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

PictureFormat FormatOf(std::string_view bytes) {
  if (bytes.starts_with(kPngSignature)) return PictureFormat::kPng;
  if (bytes.starts_with("\xFF\xD8\xFF")) return PictureFormat::kJpeg;
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return PictureFormat::kGif;
  if (bytes.starts_with("BM")) return PictureFormat::kBmp;
  return PictureFormat::kNone;
}

const char* FormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::kPng:
      return "png";
    case PictureFormat::kJpeg:
      return "jpeg";
    case PictureFormat::kGif:
      return "gif";
    case PictureFormat::kBmp:
      return "bmp";
    case PictureFormat::kNone:
      break;
  }
  return nullptr;
}

std::optional<PictureSize> DeclaredPictureSize(std::string_view bytes) {
  switch (FormatOf(bytes)) {
    case PictureFormat::kPng:
      return PngSize(bytes);
    case PictureFormat::kJpeg:
      return JpegSize(bytes);
    case PictureFormat::kGif:
      return GifSize(bytes);
    case PictureFormat::kBmp:
      return BmpSize(bytes);
    case PictureFormat::kNone:
      break;
  }
  return std::nullopt;
}

}  // namespace platform
