// SPDX-License-Identifier: GPL-3.0-or-later
#include "login/banner.h"

#include "platform/png.h"

namespace login {

std::string BannerPicture(int width, int height) {
  if (width <= 0 || height <= 0) return "";
  std::string pixels;
  pixels.reserve(static_cast<std::size_t>(height) * 3 * width);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool rule = y >= height - 3;
      const int t = 255 * x / width;
      pixels.push_back(static_cast<char>(rule ? 230 : 20 + t / 4));
      pixels.push_back(static_cast<char>(rule ? 240 : 70 + t / 3));
      pixels.push_back(static_cast<char>(rule ? 255 : 150 + t / 3));
    }
  }
  return platform::EncodePng(width, height, platform::PngColour::kRgb, pixels);
}

}  // namespace login
