// The captcha picture: a 5 × 7 dot font scaled 3×, written as a grey PNG of
// stored (uncompressed) deflate blocks with its own CRC-32 and Adler-32.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "login_service.h"

namespace sim {

namespace {

// Draws a short code as a grey picture and encodes it as a PNG without a compression library.
// CaptchaPng fills an 80 × 30 grid with background and noise, stamps the glyphs over it, flattens
// the rows and hands them through StoredZlib and PutChunk. Its randomness comes from the caller's
// engine, which has no lock here, so callers sharing one must serialise the calls.
constexpr int kWidth = 80;
constexpr int kHeight = 30;
constexpr int kScale = 3;
constexpr int kGlyphWidth = 5 * kScale;
constexpr int kGlyphGap = 4;

struct Glyph {
  char c;
  std::array<uint8_t, 7> rows;  // 5 bits each, the leftmost dot the highest
};

// The captcha alphabet: no I, O, 0 or 1, which read alike.
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
};

// Gives nullptr for a character outside the table, lower-case letters included; CaptchaPng then
// leaves a blank cell.
const Glyph* FindGlyph(char c) {
  for (const Glyph& g : kGlyphs) {
    if (g.c == c) return &g;
  }
  return nullptr;
}

uint32_t Crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // PNG's CRC starts from all ones and is inverted at the end; the table holds the reflected
  // polynomial's remainder per byte value.
  uint32_t c = 0xFFFFFFFFu;
  for (const char b : bytes) c = table[(c ^ static_cast<uint8_t>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t Adler32(std::string_view bytes) {
  uint32_t a = 1, b = 0;
  for (const char c : bytes) {
    // The cast keeps bytes above 127 from being added as negative numbers where char is signed.
    // Both sums stay below 65521, so they fit the two 16-bit halves of the result.
    a = (a + static_cast<uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void PutU32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void PutChunk(std::string& png, std::string_view type, std::string_view data) {
  // The length counts the data alone, while the CRC covers type and data: IEND has length 0 but
  // still a CRC over its four letters.
  PutU32(png, static_cast<uint32_t>(data.size()));
  std::string typed(type);
  typed.append(data);
  png += typed;
  PutU32(png, Crc32(typed));
}

std::string StoredZlib(std::string_view raw) {
  std::string z = "\x78\x01";
  std::size_t pos = 0;
  // Runs at least once, so empty input still yields a final block. The picture's 2430 bytes
  // (0x097E) fit one block: flag 01, length 7E 09, complement 81 F6.
  do {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    z.push_back(pos + n == raw.size() ? 1 : 0);  // BFINAL, BTYPE 00
    z.push_back(static_cast<char>(n & 0xFF));
    z.push_back(static_cast<char>(n >> 8));
    z.push_back(static_cast<char>(~n & 0xFF));
    z.push_back(static_cast<char>((~n >> 8) & 0xFF));
    z.append(raw.substr(pos, n));
    pos += n;
  } while (pos < raw.size());
  PutU32(z, Adler32(raw));
  return z;
}

}  // namespace

std::string CaptchaPng(std::string_view code, std::mt19937_64& random) {
  std::array<std::array<uint8_t, kWidth>, kHeight> grey{};
  for (auto& row : grey) row.fill(245);
  std::uniform_int_distribution<int> noise(0, 99);
  for (auto& row : grey) {
    for (uint8_t& px : row) {
      if (noise(random) < 8) px = static_cast<uint8_t>(160 + noise(random) % 60);
    }
  }
  // Shifts by 0 to 7 (30 - 21 - 2), so y0 is at most 8 and the lowest dot ends at row 28, inside
  // the picture.
  std::uniform_int_distribution<int> jitter(0, kHeight - 7 * kScale - 2);
  const int total = static_cast<int>(code.size()) * (kGlyphWidth + kGlyphGap) - kGlyphGap;
  // Four characters take 4 × 19 - 4 = 72 pixels and start at 4. A longer code starts at 0 and
  // loses what passes the right edge through the x < kWidth test below.
  int x0 = std::max(0, (kWidth - total) / 2);
  for (const char c : code) {
    const Glyph* glyph = FindGlyph(c);
    const int y0 = 1 + jitter(random);
    for (int gy = 0; glyph != nullptr && gy < 7; ++gy) {
      for (int gx = 0; gx < 5; ++gx) {
        if (!(glyph->rows[gy] & (0x10 >> gx))) continue;
        for (int dy = 0; dy < kScale; ++dy) {
          for (int dx = 0; dx < kScale; ++dx) {
            const int x = x0 + gx * kScale + dx;
            const int y = y0 + gy * kScale + dy;
            if (x < kWidth && y < kHeight) grey[y][x] = 40;
          }
        }
      }
    }
    x0 += kGlyphWidth + kGlyphGap;
  }

  std::string raw;
  raw.reserve(kHeight * (kWidth + 1));
  for (const auto& row : grey) {
    raw.push_back(0);  // filter: none
    raw.append(reinterpret_cast<const char*>(row.data()), row.size());
  }
  std::string header;
  PutU32(header, kWidth);
  PutU32(header, kHeight);
  // The length 5 is given because the string holds zero bytes, at which the plain constructor
  // would stop.
  header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, no interlace

  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(raw));
  PutChunk(png, "IEND", "");
  return png;
}

}  // namespace sim
