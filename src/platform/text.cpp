// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/clock.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// GBK code of a BMP code point: below 0x100 a single byte, else lead << 8 |
// trail. No GBK code has the trail byte FF, so 0xFFFF marks "no GBK form".
constexpr uint16_t kNoGbk = 0xFFFF;
// Code point of a GBK code; U+FFFD (itself without GBK form) marks "none".
constexpr char16_t kNoChar = 0xFFFD;

bool IsTrail(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

}  // namespace

// A maximal subpart is the longest prefix of a well-formed sequence, at
// least one byte: the practice of Unicode 3.9, WHATWG and Windows. Overlong
// forms, surrogates and code points above 10FFFF are ill-formed by the
// second byte's range.
char32_t NextCodePoint(std::string_view bytes, std::size_t& pos) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char b0 = at(pos++);
  if (b0 < 0x80) return b0;
  int more;
  char32_t cp;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the 2nd byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    more = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    more = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;   // overlong below U+0800
    if (b0 == 0xED) high = 0x9F;  // surrogates D800..DFFF
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    more = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;   // overlong below U+10000
    if (b0 == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return kReplacement;  // 80..C1 and F5..FF never start a character
  }
  for (int i = 0; i < more; ++i) {
    if (pos >= bytes.size()) return kReplacement;  // truncated
    const unsigned char b = at(pos);
    const bool ok = i == 0 ? (b >= low && b <= high) : IsTrail(b);
    if (!ok) return kReplacement;  // b starts the next character
    cp = (cp << 6) | (b & 0x3F);
    ++pos;
  }
  return cp;
}

namespace {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Both directions of glibc's GBK converter, asked once per code and kept for
// the life of the process. GBK has no characters beyond the BMP, so one
// 64 Ki table per direction holds all of it. Asking iconv per character on
// every reply chunk would cost far more than this one-time pass.
struct GbkTables {
  std::array<uint16_t, 0x10000> encode;  // code point -> GBK code
  std::array<char16_t, 0x10000> decode;  // GBK code -> code point
};

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle OpenIconv(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return IconvHandle(cd);
}

// Converts `in` completely; the number of output bytes, or -1 if iconv
// refuses (no form in the target, or an invalid input).
int ConvertOnce(iconv_t cd, const char* in, std::size_t in_size, char* out, std::size_t out_size) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // reset after a refusal
  char* in_ptr = const_cast<char*>(in);
  char* out_ptr = out;
  std::size_t in_left = in_size, out_left = out_size;
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1) ||
      in_left != 0) {
    return -1;
  }
  return static_cast<int>(out_size - out_left);
}

std::unique_ptr<GbkTables> BuildGbkTables() {
  auto tables = std::make_unique<GbkTables>();
  tables->encode.fill(kNoGbk);
  tables->decode.fill(kNoChar);
  // Without a GBK converter, ASCII is all that can be trusted.
  for (uint16_t c = 0; c < 0x80; ++c) {
    tables->encode[c] = c;
    tables->decode[c] = c;
  }

  if (IconvHandle to_gbk = OpenIconv("GBK", "UTF-32LE")) {
    iconv_t cd = static_cast<iconv_t>(to_gbk.get());
    for (uint32_t cp = 0x80; cp < 0x10000; ++cp) {
      if (cp >= 0xD800 && cp <= 0xDFFF) continue;
      const unsigned char in[4] = {static_cast<unsigned char>(cp),
                                   static_cast<unsigned char>(cp >> 8), 0, 0};
      unsigned char out[8];
      const int n = ConvertOnce(cd, reinterpret_cast<const char*>(in), 4,
                                reinterpret_cast<char*>(out), sizeof out);
      if (n == 1) {
        tables->encode[cp] = out[0];
      } else if (n == 2 && out[0] >= 0x81 && out[1] != 0xFF) {
        tables->encode[cp] = static_cast<uint16_t>(out[0] << 8 | out[1]);
      }
    }
  }

  if (IconvHandle from_gbk = OpenIconv("UTF-32LE", "GBK")) {
    iconv_t cd = static_cast<iconv_t>(from_gbk.get());
    const auto decode_one = [&](const unsigned char* in, std::size_t size, uint16_t code) {
      unsigned char out[8];
      const int n = ConvertOnce(cd, reinterpret_cast<const char*>(in), size,
                                reinterpret_cast<char*>(out), sizeof out);
      if (n != 4 || out[2] != 0 || out[3] != 0) return;  // none, or beyond the BMP
      const char16_t cp = static_cast<char16_t>(out[0] | out[1] << 8);
      if (cp >= 0xD800 && cp <= 0xDFFF) return;
      tables->decode[code] = cp;
    };
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
      const unsigned char in[1] = {static_cast<unsigned char>(b)};
      decode_one(in, 1, static_cast<uint16_t>(b));
    }
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
      for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
        if (trail == 0x7F) continue;
        const unsigned char in[2] = {static_cast<unsigned char>(lead),
                                     static_cast<unsigned char>(trail)};
        decode_one(in, 2, static_cast<uint16_t>(lead << 8 | trail));
      }
    }
  }
  return tables;
}

const GbkTables& Gbk() {
  // Built once, then only read: safe to share between threads.
  static const std::unique_ptr<GbkTables> tables = BuildGbkTables();
  return *tables;
}

// One character of a text as GBK sees it: the character itself, or "?" when
// it is invalid UTF-8 or has no GBK form; its GBK code and byte count.
struct GbkChar {
  char32_t cp;
  uint16_t code;
  std::size_t width;
};

GbkChar NextGbkChar(const GbkTables& gbk, std::string_view utf8, std::size_t& pos) {
  const char32_t cp = NextCodePoint(utf8, pos);
  if (cp < 0x10000 && gbk.encode[cp] != kNoGbk) {
    const uint16_t code = gbk.encode[cp];
    return {cp, code, code < 0x100 ? std::size_t{1} : std::size_t{2}};
  }
  return {U'?', '?', 1};
}

// The characters whose GBK bytes lie wholly inside [begin, end); a character
// cut by either bound is dropped.
std::string GbkRange(std::string_view utf8, std::size_t begin, std::size_t end) {
  const GbkTables& gbk = Gbk();
  std::string out;
  std::size_t offset = 0;
  for (std::size_t pos = 0; pos < utf8.size() && offset < end;) {
    const GbkChar c = NextGbkChar(gbk, utf8, pos);
    if (offset >= begin && offset + c.width <= end) AppendUtf8(out, c.cp);
    offset += c.width;
  }
  return out;
}

}  // namespace

std::string Utf8ToGbk(std::string_view bytes) {
  const GbkTables& gbk = Gbk();
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      out.push_back(bytes[pos++]);
      continue;
    }
    AppendUtf8(out, NextGbkChar(gbk, bytes, pos).cp);
  }
  return out;
}

std::string ToGbkBytes(std::string_view utf8) {
  const GbkTables& gbk = Gbk();
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const GbkChar c = NextGbkChar(gbk, utf8, pos);
    if (c.width == 2) out.push_back(static_cast<char>(c.code >> 8));
    out.push_back(static_cast<char>(c.code & 0xFF));
  }
  return out;
}

// A lead byte (81..FE) followed by a byte of the trail range (40..7E, 80..FE)
// is taken as one character, "?" when GBK leaves that code unassigned; any
// other byte without a single-byte form is "?" on its own, so that an ASCII
// byte after a stray lead byte survives.
std::string FromGbkBytes(std::string_view gbk_bytes) {
  const GbkTables& gbk = Gbk();
  std::string out;
  out.reserve(gbk_bytes.size() * 3 / 2);
  for (std::size_t pos = 0; pos < gbk_bytes.size();) {
    const unsigned char b = static_cast<unsigned char>(gbk_bytes[pos]);
    if (b >= 0x81 && b <= 0xFE && pos + 1 < gbk_bytes.size()) {
      const unsigned char t = static_cast<unsigned char>(gbk_bytes[pos + 1]);
      if (t >= 0x40 && t <= 0xFE && t != 0x7F) {
        const char16_t cp = gbk.decode[b << 8 | t];
        AppendUtf8(out, cp == kNoChar ? U'?' : char32_t{cp});
        pos += 2;
        continue;
      }
    }
    const char16_t cp = gbk.decode[b];
    AppendUtf8(out, cp == kNoChar ? U'?' : char32_t{cp});
    ++pos;
  }
  return out;
}

std::size_t GbkLength(std::string_view utf8) {
  const GbkTables& gbk = Gbk();
  std::size_t length = 0;
  for (std::size_t pos = 0; pos < utf8.size();) length += NextGbkChar(gbk, utf8, pos).width;
  return length;
}

// Start 0 is taken as 1. The result is GBK text written as UTF-8, so a
// character without GBK form comes back as "?", as it would from the bytes.
std::string GbkMid(std::string_view utf8, std::size_t start, std::size_t length) {
  const std::size_t begin = start == 0 ? 0 : start - 1;
  const std::size_t end = length > std::numeric_limits<std::size_t>::max() - begin
                              ? std::numeric_limits<std::size_t>::max()
                              : begin + length;
  return GbkRange(utf8, begin, end);
}

std::string GbkLeft(std::string_view utf8, std::size_t length) { return GbkRange(utf8, 0, length); }

std::string GbkRight(std::string_view utf8, std::size_t length) {
  const std::size_t total = GbkLength(utf8);
  return GbkRange(utf8, total > length ? total - length : 0, total);
}

int64_t ToInt64(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  // The magnitude stops growing at 2^63, which is enough to saturate either way.
  constexpr uint64_t kCap = uint64_t{1} << 63;
  uint64_t magnitude = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    const unsigned digit = static_cast<unsigned>(text[pos] - '0');
    magnitude = magnitude > (kCap - digit) / 10 ? kCap : magnitude * 10 + digit;
  }
  if (negative) {
    return magnitude >= kCap ? std::numeric_limits<int64_t>::min()
                             : -static_cast<int64_t>(magnitude);
  }
  return magnitude >= kCap ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(magnitude);
}

std::optional<int64_t> ToInt64Exact(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  // A negative number may reach one more than a positive one.
  const uint64_t cap = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t magnitude = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    const auto digit = static_cast<uint64_t>(text[pos] - '0');
    if (magnitude > (cap - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  if (!negative) return static_cast<int64_t>(magnitude);
  return magnitude == uint64_t{1} << 63 ? std::numeric_limits<int64_t>::min()
                                        : -static_cast<int64_t>(magnitude);
}

// The low 32 bits of ToInt64's value as a signed number: "4294967295" is -1,
// "4294967296" is 0, and a saturated INT64_MAX ("99999999999999999999") is -1.
int32_t ToInt32(std::string_view text) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ToInt64(text))));
}

std::string IntText(int64_t value) { return std::to_string(value); }

// NaN gives 0; values beyond int64 saturate.
int64_t RoundHalfAway(double value) {
  if (std::isnan(value)) return 0;
  const double r = std::round(value);
  if (r >= 0x1p63) return std::numeric_limits<int64_t>::max();
  if (r < -0x1p63) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

// An empty separator does not split: a non-empty text is its one piece.
std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  std::size_t pos = 0;
  for (std::size_t found; (found = text.find(separator, pos)) != std::string_view::npos;) {
    pieces.emplace_back(text.substr(pos, found - pos));
    pos = found + separator.size();
  }
  if (pos < text.size()) pieces.emplace_back(text.substr(pos));
  return pieces;
}

// An empty `from` leaves the text as it is.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (std::size_t found; (found = text.find(from, pos)) != std::string_view::npos;) {
    out.append(text.substr(pos, found - pos));
    out.append(to);
    pos = found + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

std::string TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::size_t FindNoCase(std::string_view text, std::string_view what, std::size_t from) {
  if (from > text.size()) return std::string_view::npos;
  return AsciiLower(text).find(AsciiLower(what), from);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && AsciiLower(a) == AsciiLower(b);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// The count starts at local 1970-01-01 08:00:00, i.e. it reads as Unix time
// on a UTC+8 clock: shift by 8 hours and do plain calendar arithmetic, so the
// machine's own time zone never enters. The shift is applied after the split
// into days so that extreme values cannot overflow.
LocalMoment LocalMomentOf(int64_t epoch_seconds) {
  constexpr int64_t kDay = 86400;
  int64_t days = epoch_seconds / kDay;
  int64_t second_of_day = epoch_seconds % kDay;
  if (second_of_day < 0) {
    second_of_day += kDay;
    --days;
  }
  second_of_day += 8 * 3600;
  if (second_of_day >= kDay) {
    second_of_day -= kDay;
    ++days;
  }
  // std::chrono's year holds only +-32767, but the Gregorian calendar
  // repeats every 400 years (146097 days): fold the count into the cycle
  // that starts at 1970 and add the whole cycles back to the year.
  constexpr int64_t kCycleDays = 146097;
  int64_t cycles = days / kCycleDays;
  if (days % kCycleDays < 0) --cycles;
  const std::chrono::year_month_day date{
      std::chrono::sys_days{std::chrono::days{days - cycles * kCycleDays}}};
  return {static_cast<int>(date.year()) + cycles * 400,
          static_cast<unsigned>(date.month()),
          static_cast<unsigned>(date.day()),
          static_cast<int>(second_of_day / 3600),
          static_cast<int>(second_of_day / 60 % 60),
          static_cast<int>(second_of_day % 60)};
}

std::string DateTimeText(int64_t epoch_seconds) {
  const LocalMoment date = LocalMomentOf(epoch_seconds);
  const int hour = date.hour, minute = date.minute, second = date.second;

  std::string text = std::to_string(date.year) + "年" + std::to_string(date.month) + "月" +
                     std::to_string(date.day) + "日";
  if (second != 0) {
    text +=
        std::to_string(hour) + "时" + std::to_string(minute) + "分" + std::to_string(second) + "秒";
  } else if (minute != 0) {
    text += std::to_string(hour) + "时" + std::to_string(minute) + "分";
  } else if (hour != 0) {
    text += std::to_string(hour) + "时";
  }
  return text;
}

int64_t EpochSecondsNow() { return ProcessClock().EpochSeconds(); }

}  // namespace platform
