// SPDX-License-Identifier: GPL-3.0-or-later
// The picture boxes' reader: Qt's, the format named from the signature.
// A picture whose header declares more pixels than a picture box ever shows
// is refused on its declared size, before its pixels are allocated: 66
// bytes declaring 8192 × 8192 once had 256 MiB zero-filled.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QtGlobal>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/png.h"
#include "platform/qt/control_widgets.h"

namespace {

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

std::string BigEndian32(uint32_t value) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
  return out;
}

std::string Chunk(const std::string& type, const std::string& data) {
  return BigEndian32(static_cast<uint32_t>(data.size())) + type + data + BigEndian32(Crc32(type + data));
}

// A well-formed PNG header declaring `width` × `height` RGBA pixels, and
// an IDAT chunk that holds a few compressed bytes of them.
std::string DeclaringPng(uint32_t width, uint32_t height) {
  return std::string("\x89PNG\r\n\x1a\n", 8) +
         Chunk("IHDR", BigEndian32(width) + BigEndian32(height) + std::string("\x08\x06\0\0\0", 5)) +
         Chunk("IDAT", std::string("\x78\x9c\x63\x60\x00\x00\x00\x02\x00\x01\x00\x00\x00\x00\x00"
                                   "\x00\x00\x00\x00\x00\x00",
                                   21));
}

std::vector<std::string> warnings;

void Collect(QtMsgType, const QMessageLogContext&, const QString& message) {
  warnings.push_back(message.toStdString());
}

TEST(PictureReaderGui, APictureIsReadInItsOwnFormatAndAHugeOneRefusedOnItsHeader) {
  const std::string captcha =
      platform::EncodePng(80, 30, platform::PngColour::kGrey, std::string(80 * 30, '\x40'));
  const QPixmap shown = platform::qt::ReadPicture(captcha);
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.width(), 80);
  EXPECT_EQ(shown.height(), 30);
  // Bytes of no known format are no picture; nothing probes them.
  EXPECT_TRUE(platform::qt::ReadPicture("<html>502</html>").isNull());

  // 66 bytes each: 256 MiB of pixels declared, and 16 MiB (more than a
  // picture box shows, less than Qt's own default limit).
  for (const uint32_t side : {8192u, 2048u}) {
    SCOPED_TRACE(side);
    const std::string huge = DeclaringPng(side, side);
    ASSERT_EQ(huge.size(), 66u);
    warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(&Collect);
    const QPixmap refused = platform::qt::ReadPicture(huge);
    qInstallMessageHandler(before);
    EXPECT_TRUE(refused.isNull());
    // Refused on the size it declared, by the allocation limit: no image of
    // that size was made.
    bool rejected = false;
    for (const std::string& warning : warnings) {
      rejected = rejected || warning.find("allocation limit") != std::string::npos;
    }
    EXPECT_TRUE(rejected) << "not refused by the allocation limit";
  }
}

}  // namespace
