// SPDX-License-Identifier: GPL-3.0-or-later
#include "login/banner.h"

#include "platform/png.h"

namespace login {

std::string BannerPicture(int width, int height) {
  if (width <= 0 || height <= 0) return "";
  // Every row of the band is the same, and so is every row of the rule.
  const auto row_bytes = static_cast<std::size_t>(width) * 3;
  std::string band, rule;
  band.reserve(row_bytes);
  for (int x = 0; x < width; ++x) {
    const int t = 255 * x / width;
    band.push_back(static_cast<char>(20 + t / 4));
    band.push_back(static_cast<char>(70 + t / 3));
    band.push_back(static_cast<char>(150 + t / 3));
  }
  for (int x = 0; x < width; ++x) rule.append("\xe6\xf0\xff", 3);  // 230, 240, 255
  std::string pixels;
  pixels.reserve(static_cast<std::size_t>(height) * row_bytes);
  for (int y = 0; y < height; ++y) pixels.append(y >= height - 3 ? rule : band);
  return platform::EncodePng(width, height, platform::PngColour::kRgb, pixels);
}

}  // namespace login
