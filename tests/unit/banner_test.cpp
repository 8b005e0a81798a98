// SPDX-License-Identifier: GPL-3.0-or-later
// The login window's banner, read back: a band shading from deep to light
// blue from left to right, the same on every row, over a three-row rule.
#include "login/banner.h"

#include <gtest/gtest.h>

#include <string>

#include "support/png_read.h"

namespace {

// The pixel at (x, y) as "r,g,b".
std::string Pixel(const test_support::DecodedPng& picture, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * 4;
  const auto sample = [&](int i) {
    return std::to_string(static_cast<unsigned char>(picture.pixels[at + i]));
  };
  return sample(0) + "," + sample(1) + "," + sample(2);
}

TEST(BannerTest, BandShadesAlongEveryRowAboveTheRule) {
  const test_support::DecodedPng banner =
      test_support::ReadPng(login::BannerPicture(377, 84), PNG_FORMAT_RGBA);
  ASSERT_TRUE(banner.ok);
  ASSERT_EQ(banner.width, 377u);
  ASSERT_EQ(banner.height, 84u);
  EXPECT_EQ(Pixel(banner, 0, 0), "20,70,150");
  EXPECT_EQ(Pixel(banner, 376, 0), "83,154,234");  // 254 / 4, / 3, / 3 on
  for (int y : {1, 40, 80}) {
    SCOPED_TRACE(y);
    for (int x : {0, 100, 376}) EXPECT_EQ(Pixel(banner, x, y), Pixel(banner, x, 0));
  }
  for (int y : {81, 82, 83}) {
    for (int x : {0, 200, 376}) EXPECT_EQ(Pixel(banner, x, y), "230,240,255") << x << "," << y;
  }
  EXPECT_EQ(login::BannerPicture(0, 84), "");
}

}  // namespace
