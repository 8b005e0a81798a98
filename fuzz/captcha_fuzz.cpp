// SPDX-License-Identifier: GPL-3.0-or-later
// A captcha's bytes come from the login service: the size its header
// declares is read before any reader sees it, and a picture declaring more
// than a captcha has is refused. libpng, reading the same header, is the
// independent reference for a PNG's declared size. Pure functions: no
// picture is decoded here, and no Qt.
#include <png.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz_check.h"
#include "login/login_flow.h"
#include "platform/png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const platform::PictureFormat format = platform::FormatOf(bytes);
  const std::optional<platform::PictureSize> declared = platform::DeclaredPictureSize(bytes);
  if (format == platform::PictureFormat::kNone) FUZZ_CHECK(!declared);
  if (declared) FUZZ_CHECK(declared->width > 0 && declared->height > 0);
  FUZZ_CHECK((platform::FormatName(format) == nullptr) == (format == platform::PictureFormat::kNone));

  const bool captcha = login::CaptchaPicture(bytes);
  if (captcha) {
    FUZZ_CHECK(declared);
    FUZZ_CHECK(declared->width <= login::kCaptchaMaxWidth);
    FUZZ_CHECK(declared->height <= login::kCaptchaMaxHeight);
  }

  // libpng reads the header (signature, IHDR) without allocating the
  // pixels; a size it accepts is the one declared.
  if (format == platform::PictureFormat::kPng) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, data, size)) {
      FUZZ_CHECK(declared);
      FUZZ_CHECK(image.width == declared->width && image.height == declared->height);
      png_image_free(&image);
    }
  }
  return 0;
}
