// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG writer, read back by libpng's own reader: the size, the colour type
// and every sample come back as written; the plain-PNG reader gives the same
// samples as RGBA and refuses the files a reader would have to convert.
#include "platform/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <string>

namespace {

// ok stays false unless the whole read succeeds. Zero sizes along with it mean that libpng refused
// the header.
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
  // libpng's simplified API checks this field first and refuses an image whose version is not set.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return out;
  out.width = image.width;
  out.height = image.height;
  out.format = image.format;
  // The size comes from the width, height and format that the begin call filled in, so it cannot
  // be worked out earlier. The row stride of 0 below asks for rows packed without padding, which
  // matches it.
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  out.ok = png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return out;
}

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
    // A std::size_t, so the product with width and height below is computed in that type too.
    const std::size_t samples = c.colour == platform::PngColour::kRgb ? 3 : 1;
    const std::string pixels = Pattern(samples * c.width * c.height);
    const std::string png = platform::EncodePng(c.width, c.height, c.colour, pixels);
    ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    const Decoded back = Decode(png);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.width, static_cast<png_uint_32>(c.width));
    EXPECT_EQ(back.height, static_cast<png_uint_32>(c.height));
    EXPECT_EQ(back.format, c.format);
    // Compared inside EXPECT_TRUE so that a mismatch does not print the samples, 180000 bytes for
    // the large picture.
    EXPECT_TRUE(back.pixels == pixels) << "the samples differ";
  }
}

TEST(PngTest, FlatPictureIsCompressed) {
  const std::string pixels(3 * 200 * 100, '\x40');
  const std::string png = platform::EncodePng(200, 100, platform::PngColour::kRgb, pixels);
  // Checked first, because an empty or broken result would also pass the size limit below, 3000
  // bytes for 60000 of samples.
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

// A PNG of one 8-bit grey pixel with a gAMA chunk, written by libpng's full
// writer, or a 16-bit one.
std::string FullWriterPng(double gamma, int depth) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, so the structures are released at this point and
  // the caller sees an empty string.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "";
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
      },
      nullptr);
  png_set_IHDR(png, info, 1, 1, depth, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // A gamma of 0 leaves the chunk out. It has to be set before png_write_info, which writes the
  // chunks that precede the samples.
  if (gamma > 0) png_set_gAMA(png, info, gamma);
  png_write_info(png, info);
  // Two bytes because one 16-bit sample needs both; at depth 8 the row is just the first.
  png_byte row[2] = {0x80, 0x80};
  png_write_row(png, row);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST(PngTest, PlainReaderGivesTheSamplesAsRgba) {
  // The length is given because the first sample is a zero byte, which would otherwise end the
  // string at once.
  const std::string grey("\x00\x7f\xff\x10\x20\x30", 6);  // 3 × 2
  auto back = platform::DecodePlainPng(platform::EncodePng(3, 2, platform::PngColour::kGrey, grey));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  std::string expected;
  // Grey g becomes g, g, g and an opaque alpha: 0x7f turns into 7f 7f 7f ff.
  for (char g : grey) expected += std::string(3, g) + "\xff";
  EXPECT_TRUE(back->rgba == expected);

  const std::string rgb = Pattern(3 * 33 * 7);
  back = platform::DecodePlainPng(platform::EncodePng(33, 7, platform::PngColour::kRgb, rgb));
  ASSERT_TRUE(back.has_value());
  expected.clear();
  for (std::size_t i = 0; i < rgb.size(); i += 3) expected += rgb.substr(i, 3) + "\xff";
  EXPECT_TRUE(back->rgba == expected);
  // Shows that the full writer's plain 8-bit file is accepted, so the refusals in the next test
  // come from the gamma or the depth and not from the writer.
  EXPECT_TRUE(platform::DecodePlainPng(FullWriterPng(0, 8)).has_value());
}

TEST(PngTest, PlainReaderRefusesWhatItWouldHaveToConvert) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // A gamma of 1.0 is refused too: the presence of the chunk counts, not its value. The cut at 40
  // bytes falls after the signature and the IHDR chunk, 33 bytes together, so an intact header is
  // not enough.
  const Case cases[] = {
      {"a gamma", FullWriterPng(1 / 2.2, 8)},
      {"a linear gamma", FullWriterPng(1.0, 8)},
      {"16 bits a sample", FullWriterPng(0, 16)},
      {"no PNG", "GIF89a"},
      {"a cut PNG",
       platform::EncodePng(4, 4, platform::PngColour::kGrey, std::string(16, 'a')).substr(0, 40)},
  };
  for (const Case& c : cases) {
    // FullWriterPng returns an empty string on failure, which the reader would refuse for the
    // wrong reason.
    ASSERT_GT(c.bytes.size(), 0u) << c.what;
    EXPECT_FALSE(platform::DecodePlainPng(c.bytes).has_value()) << c.what;
  }
}

}  // namespace
