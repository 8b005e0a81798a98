// SPDX-License-Identifier: GPL-3.0-or-later
// The text conversions every reply passes (Utf8ToGbk at the channel) and the
// helpers that then cut and read it, on arbitrary bytes. glibc's own GBK
// converter, called through iconv on whole texts, is the independent
// reference for what GBK holds and how it is written.
#include <fuzzer/FuzzedDataProvider.h>
#include <iconv.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "fuzz_check.h"

namespace {

iconv_t to_gbk = reinterpret_cast<iconv_t>(-1);
iconv_t from_gbk = reinterpret_cast<iconv_t>(-1);

// The whole text converted by glibc, or nothing when glibc refuses any of it.
std::optional<std::string> Iconv(iconv_t cd, std::string_view in) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out(in.size() * 4 + 16, '\0');
  char* in_ptr = const_cast<char*>(in.data());
  char* out_ptr = out.data();
  std::size_t in_left = in.size(), out_left = out.size();
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1) ||
      in_left != 0) {
    return std::nullopt;
  }
  out.resize(out.size() - out_left);
  return out;
}

// Well-formed UTF-8 by the definition's table: no overlong form, no
// surrogate, nothing above 10FFFF, no truncated sequence.
bool IsValidUtf8(std::string_view s) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char b = at(i);
    int more;
    unsigned char low = 0x80, high = 0xBF;
    if (b < 0x80) {
      more = 0;
    } else if (b >= 0xC2 && b <= 0xDF) {
      more = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      more = 2;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      more = 3;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + static_cast<std::size_t>(more) >= s.size() && more > 0) return false;  // truncated
    for (int k = 1; k <= more; ++k) {
      const unsigned char t = at(i + k);
      if (k == 1 ? (t < low || t > high) : (t < 0x80 || t > 0xBF)) return false;
    }
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Leading blanks, a sign, the leading digits; saturating. Accumulates in 128
// bits, capped well above the int64 range.
int64_t ReferenceInt64(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  __int128 value = 0;
  constexpr __int128 kCap = static_cast<__int128>(1) << 80;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
    if (value < kCap) value = value * 10 + (t[i] - '0');
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (value < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

// A position near the text's length most of the time, anything at all
// otherwise (the size_t extremes included).
std::size_t Position(FuzzedDataProvider& in, std::size_t length) {
  if (in.ConsumeBool()) return in.ConsumeIntegral<std::size_t>();
  return in.ConsumeIntegralInRange<std::size_t>(0, length + 3);
}

void CheckConversions(std::string_view bytes) {
  const std::string gbk_text = platform::Utf8ToGbk(bytes);
  FUZZ_CHECK(IsValidUtf8(gbk_text));
  FUZZ_CHECK(platform::Utf8ToGbk(gbk_text) == gbk_text);
  // Every character of the result has a GBK form: glibc converts all of it,
  // to the very bytes ToGbkBytes writes.
  const std::optional<std::string> reference = Iconv(to_gbk, gbk_text);
  FUZZ_CHECK(reference.has_value());
  const std::string gbk_bytes = platform::ToGbkBytes(gbk_text);
  FUZZ_CHECK(gbk_bytes == *reference);
  // GBK text survives the trip to the local code page and back unchanged.
  FUZZ_CHECK(platform::FromGbkBytes(gbk_bytes) == gbk_text);
  // The raw bytes count and encode as their GBK reading does.
  FUZZ_CHECK(platform::ToGbkBytes(bytes) == gbk_bytes);
  FUZZ_CHECK(platform::GbkLength(bytes) == gbk_bytes.size());
  FUZZ_CHECK(platform::GbkLength(gbk_text) == gbk_bytes.size());

  // Arbitrary bytes read as GBK: valid UTF-8 inside the repertoire, and
  // exactly glibc's reading whenever glibc accepts the bytes.
  const std::string decoded = platform::FromGbkBytes(bytes);
  FUZZ_CHECK(IsValidUtf8(decoded));
  FUZZ_CHECK(platform::Utf8ToGbk(decoded) == decoded);
  if (const std::optional<std::string> glibc = Iconv(from_gbk, bytes)) {
    FUZZ_CHECK(decoded == *glibc);
  }
}

void CheckPieces(std::string_view text, FuzzedDataProvider& in) {
  const std::string gbk_text = platform::Utf8ToGbk(text);
  const std::size_t total = platform::GbkLength(text);
  const std::size_t n = Position(in, total);
  const std::size_t start = Position(in, total);
  const std::size_t length = Position(in, total);

  const std::string left = platform::GbkLeft(text, n);
  FUZZ_CHECK(IsValidUtf8(left) && StartsWith(gbk_text, left));
  FUZZ_CHECK(platform::GbkLength(left) <= n);
  // A cut drops at most the one two-byte character it splits.
  FUZZ_CHECK(platform::GbkLength(left) + 1 >= std::min(n, total));

  const std::string right = platform::GbkRight(text, n);
  FUZZ_CHECK(IsValidUtf8(right) && EndsWith(gbk_text, right));
  FUZZ_CHECK(platform::GbkLength(right) <= n);
  FUZZ_CHECK(platform::GbkLength(right) + 1 >= std::min(n, total));

  const std::string mid = platform::GbkMid(text, start, length);
  FUZZ_CHECK(IsValidUtf8(mid) && gbk_text.find(mid) != std::string::npos);
  FUZZ_CHECK(platform::GbkLength(mid) <= length);
  FUZZ_CHECK(platform::GbkMid(text, 1, n) == left);
  FUZZ_CHECK(platform::GbkMid(text, 0, n) == left);
  // Left n and the rest from n+1 cover the text; a character the cut splits
  // is in neither.
  if (n < std::numeric_limits<std::size_t>::max()) {
    const std::string rest = platform::GbkMid(text, n + 1, std::numeric_limits<std::size_t>::max());
    const std::size_t covered = platform::GbkLength(left) + platform::GbkLength(rest);
    FUZZ_CHECK(covered == total || covered + 2 == total);
    FUZZ_CHECK(covered != total || left + rest == gbk_text);
  }
}

void CheckSplit(std::string_view text, std::string_view separator) {
  const std::vector<std::string> pieces = platform::Split(text, separator);
  if (text.empty()) {
    FUZZ_CHECK(pieces.empty());
    return;
  }
  if (separator.empty()) {
    FUZZ_CHECK(pieces.size() == 1 && pieces[0] == text);
    return;
  }
  // Joined again, the pieces give the text (less a final separator, which
  // leaves no empty piece behind it).
  std::string joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) joined += separator;
    joined += pieces[i];
  }
  if (EndsWith(text, separator) && joined.size() != text.size()) joined += separator;
  FUZZ_CHECK(joined == text);
}

void CheckNumbers(std::string_view text) {
  const int64_t value = platform::ToInt64(text);
  FUZZ_CHECK(value == ReferenceInt64(text));
  FUZZ_CHECK(platform::ToInt32(text) ==
             static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))));
  // A staff entry's stamina moment is such a number, shown as a date-time.
  const std::string moment = platform::DateTimeText(value);
  FUZZ_CHECK(IsValidUtf8(moment) && moment.find("年") != std::string::npos);
}

// Percentages are rounded from doubles of any size, NaN and infinities too.
void CheckRounding(double value) {
  const int64_t rounded = platform::RoundHalfAway(value);
  if (std::isnan(value)) {
    FUZZ_CHECK(rounded == 0);
  } else if (value >= 0x1p63) {
    FUZZ_CHECK(rounded == std::numeric_limits<int64_t>::max());
  } else if (value <= -0x1p63) {
    FUZZ_CHECK(rounded == std::numeric_limits<int64_t>::min());
  } else {
    FUZZ_CHECK(std::fabs(static_cast<double>(rounded) - value) <= 0.5);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  to_gbk = iconv_open("GBK", "UTF-8");
  from_gbk = iconv_open("UTF-8", "GBK");
  if (to_gbk == reinterpret_cast<iconv_t>(-1) || from_gbk == reinterpret_cast<iconv_t>(-1)) {
    std::fprintf(stderr, "no GBK converter in this glibc\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  CheckConversions(all);
  CheckNumbers(all);

  // The first bytes choose positions and a separator; the rest is the text.
  FuzzedDataProvider in(data, size);
  const std::string separator = in.ConsumeRandomLengthString(4);
  const std::size_t split_at = in.ConsumeIntegral<uint8_t>();
  double number;
  const std::vector<uint8_t> number_bytes = in.ConsumeBytes<uint8_t>(sizeof number);
  if (number_bytes.size() == sizeof number) {
    std::memcpy(&number, number_bytes.data(), sizeof number);
    CheckRounding(number);
  }
  std::vector<uint8_t> positions = in.ConsumeBytes<uint8_t>(3 * sizeof(std::size_t) + 3);
  const std::string text = in.ConsumeRemainingBytesAsString();
  CheckSplit(text, separator);
  CheckNumbers(std::string_view(text).substr(std::min(split_at, text.size())));
  FuzzedDataProvider position_input(positions.data(), positions.size());
  CheckPieces(text, position_input);
  return 0;
}
