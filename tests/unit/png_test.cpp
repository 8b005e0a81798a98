// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG writer, read back by libpng's own reader: the size, the colour type
// and every sample come back as written. And the size a picture's header
// declares, read without decoding it.
#include "platform/png.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/png_read.h"

namespace {

using test_support::ReadPng;

// Every sample differs from its neighbours, so a row or a channel out of
// place shows.
std::string Pattern(std::size_t bytes) {
  std::string pixels(bytes, '\0');
  // Neighbours differ by 7 modulo 256. Without i / 251 the pattern would repeat every 256 bytes,
  // and a shift by that much would go unseen; with it, byte 251 is (1757 + 1) & 0xFF = 222.
  for (std::size_t i = 0; i < bytes; ++i) pixels[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return pixels;
}

TEST(PngTest, LibpngReadsBackEverySampleWritten) {
  struct Case {
    const char* what;
    int width;
    int height;
    platform::PngColour colour;
    png_uint_32 format;
  };
  const Case cases[] = {
      {"one grey pixel", 1, 1, platform::PngColour::kGrey, PNG_FORMAT_GRAY},
      {"captcha-sized grey", 60, 20, platform::PngColour::kGrey, PNG_FORMAT_GRAY},
      {"one RGB row", 33, 1, platform::PngColour::kRgb, PNG_FORMAT_RGB},
      // More than 64 KiB of samples: more than one deflate block's worth.
      {"large RGB", 300, 200, platform::PngColour::kRgb, PNG_FORMAT_RGB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t samples = c.colour == platform::PngColour::kRgb ? 3 : 1;
    const std::string pixels = Pattern(samples * c.width * c.height);
    const std::string png = platform::EncodePng(c.width, c.height, c.colour, pixels);
    ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    const test_support::DecodedPng back = ReadPng(png);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.width, static_cast<png_uint_32>(c.width));
    EXPECT_EQ(back.height, static_cast<png_uint_32>(c.height));
    EXPECT_EQ(back.format, c.format);
    EXPECT_TRUE(back.pixels == pixels) << "the samples differ";
  }
}

TEST(PngTest, FlatPictureIsCompressed) {
  const std::string pixels(3 * 200 * 100, '\x40');
  const std::string png = platform::EncodePng(200, 100, platform::PngColour::kRgb, pixels);
  ASSERT_TRUE(ReadPng(png).ok);
  EXPECT_LT(png.size(), pixels.size() / 20);
  // The picture is kept (a picture box holds its bytes): the room it was
  // written into, the size of the raw pixels, goes back.
  EXPECT_LT(png.capacity(), pixels.size() / 10);
}

TEST(PngTest, EmptyPictureOrSizeThatDoesNotMatchThePixelsGivesNothing) {
  struct Case {
    int width;
    int height;
    platform::PngColour colour;
    std::size_t bytes;
  };
  // In the -2 by -3 case the product is 6 and agrees with the byte count, so the sign itself has
  // to be checked. The last case has 6 bytes, right for RGB but not for grey.
  const Case cases[] = {
      {0, 1, platform::PngColour::kGrey, 0},   {2, 0, platform::PngColour::kGrey, 0},
      {-2, -3, platform::PngColour::kGrey, 6}, {2, 1, platform::PngColour::kRgb, 5},
      {2, 1, platform::PngColour::kRgb, 7},    {2, 1, platform::PngColour::kGrey, 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::EncodePng(c.width, c.height, c.colour, std::string(c.bytes, '\1')), "")
        << c.width << "x" << c.height << ", " << c.bytes << " bytes";
  }
  // The counterpart to the refusals: the same 2 by 1 RGB picture is accepted with exactly 6 bytes.
  EXPECT_NE(platform::EncodePng(2, 1, platform::PngColour::kRgb, std::string(6, '\1')), "");
}

std::string BigEndian32(uint32_t value) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
  return out;
}

// A PNG of just its signature, an IHDR declaring `width` × `height`, and
// `rest`.
std::string PngHeader(uint32_t width, uint32_t height, std::string rest = "") {
  return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian32(13) + "IHDR" + BigEndian32(width) +
         BigEndian32(height) + std::string("\x08\x06\x00\x00\x00", 5) + "crc!" + rest;
}

TEST(PngTest, DeclaredSizeIsReadFromTheHeaderOfEachFormat) {
  using platform::PictureFormat;
  struct Case {
    const char* what;
    std::string bytes;
    PictureFormat format;
    uint32_t width;  // 0: no size declared
    uint32_t height;
  };
  const std::string written = platform::EncodePng(33, 7, platform::PngColour::kRgb,
                                                  Pattern(3 * 33 * 7));
  // SOI, an APP0 segment, a fill byte, then SOF0 declaring 130 × 53.
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE0\x00\x04xx\xFF\xFF\xC0\x00\x11\x08", 14) +
                           std::string("\x00\x35\x00\x82\x03", 5);
  const Case cases[] = {
      {"a PNG as written", written, PictureFormat::kPng, 33, 7},
      {"a PNG declaring 8192 x 8192", PngHeader(8192, 8192, std::string(21, '\0')),
       PictureFormat::kPng, 8192, 8192},
      {"a PNG cut inside its header", written.substr(0, 22), PictureFormat::kPng, 0, 0},
      {"a PNG whose first chunk is no IHDR",
       std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian32(13) + "IDAT" + std::string(17, '\1'),
       PictureFormat::kPng, 0, 0},
      {"a PNG declaring a width of 0", PngHeader(0, 20), PictureFormat::kPng, 0, 0},
      {"a PNG declaring more than 2^31 - 1", PngHeader(0x80000000u, 1), PictureFormat::kPng, 0, 0},
      {"a GIF", std::string("GIF89a\x82\x00\x35\x00", 10), PictureFormat::kGif, 130, 53},
      {"a BMP, bottom up",
       std::string("BM") + std::string(12, '\0') + std::string("\x28\0\0\0\x50\0\0\0\x1e\0\0\0", 12),
       PictureFormat::kBmp, 80, 30},
      {"a BMP, top down",
       std::string("BM") + std::string(12, '\0') +
           std::string("\x28\0\0\0\x50\0\0\0\xe2\xff\xff\xff", 12),
       PictureFormat::kBmp, 80, 30},
      {"a JPEG", jpeg, PictureFormat::kJpeg, 130, 53},
      {"a JPEG cut before its frame header", jpeg.substr(0, 12), PictureFormat::kJpeg, 0, 0},
      {"a JPEG whose scan comes first", std::string("\xFF\xD8\xFF\xDA\x00\x08", 6) + jpeg,
       PictureFormat::kJpeg, 0, 0},
      {"an error page", "<html>502</html>", PictureFormat::kNone, 0, 0},
      {"nothing", "", PictureFormat::kNone, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(platform::FormatOf(c.bytes), c.format);
    const std::optional<platform::PictureSize> size = platform::DeclaredPictureSize(c.bytes);
    if (c.width == 0) {
      EXPECT_FALSE(size.has_value());
    } else {
      ASSERT_TRUE(size.has_value());
      EXPECT_EQ(size->width, c.width);
      EXPECT_EQ(size->height, c.height);
    }
  }
}

}  // namespace
