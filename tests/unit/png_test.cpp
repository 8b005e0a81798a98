// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG writer, read back by libpng's own reader: the size, the colour type
// and every sample come back as written.
#include "platform/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>

namespace {

struct Decoded {
  bool ok = false;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  png_uint_32 format = 0;
  std::string pixels;
};

// Decodes in the picture's own format, so that nothing is converted on the
// way back.
Decoded Decode(const std::string& png) {
  Decoded out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return out;
  out.width = image.width;
  out.height = image.height;
  out.format = image.format;
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  out.ok = png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return out;
}

// Every sample differs from its neighbours, so a row or a channel out of
// place shows.
std::string Pattern(std::size_t bytes) {
  std::string pixels(bytes, '\0');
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
    const Decoded back = Decode(png);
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
  ASSERT_TRUE(Decode(png).ok);
  EXPECT_LT(png.size(), pixels.size() / 20);
}

TEST(PngTest, EmptyPictureOrSizeThatDoesNotMatchThePixelsGivesNothing) {
  struct Case {
    int width;
    int height;
    platform::PngColour colour;
    std::size_t bytes;
  };
  const Case cases[] = {
      {0, 1, platform::PngColour::kGrey, 0},   {2, 0, platform::PngColour::kGrey, 0},
      {-2, -3, platform::PngColour::kGrey, 6}, {2, 1, platform::PngColour::kRgb, 5},
      {2, 1, platform::PngColour::kRgb, 7},    {2, 1, platform::PngColour::kGrey, 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::EncodePng(c.width, c.height, c.colour, std::string(c.bytes, '\1')), "")
        << c.width << "x" << c.height << ", " << c.bytes << " bytes";
  }
  EXPECT_NE(platform::EncodePng(2, 1, platform::PngColour::kRgb, std::string(6, '\1')), "");
}

}  // namespace
