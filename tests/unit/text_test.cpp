// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
namespace {

// Bytes as "E4 B8 AD", so that a failing case with invalid UTF-8 is readable.
std::string Hex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (!out.empty()) out.push_back(' ');
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0x0F]);
  }
  return out;
}

TEST(Utf8ToGbkTest, KeepsGbkTextAndReplacesEachInvalidSubpartOrForeignCharacter) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"", ""},
      {"QQ餐厅 今日经验+10", "QQ餐厅 今日经验+10"},
      {"あ·　丂", "あ·　丂"},                            // kana, GBK punctuation, GBK/3 extension
      {std::string("a\0b", 3), std::string("a\0b", 3)},  // 00 stays: the channel strips it
      {"\x80", "?"},                                     // lone continuation byte
      {"\xC0\xAF", "??"},                      // overlong "/": C0 never starts a character
      {"\xE0\x80\x80", "???"},                 // overlong: E0 needs A0..BF next
      {"\xED\xA0\x80", "???"},                 // surrogate D800: ED needs 80..9F next
      {"\xF4\x90\x80\x80", "????"},            // beyond 10FFFF: F4 needs 80..8F next
      {"\xF5\x80", "??"},                      // F5..FF never start a character
      {"\xE4\xB8", "?"},                       // truncated at the end: one maximal subpart
      {"\xE4\xB8z", "?z"},                     // truncated before ASCII, which survives
      {"\xE4\xB8\xE4\xB8\xAD", "?中"},         // truncated before a whole character
      {"\xF0\x9F\x98\xF0\x9F\x98\x80", "??"},  // truncated 4-byte form, then an emoji
      {"x😀y", "x?y"},                          // outside the BMP, so outside GBK
      {"\xEF\xBF\xBD", "?"},                   // U+FFFD itself has no GBK form
      {"한™¥", "???"},                         // BMP characters GBK lacks
      // glibc's GBK, like CP936, gives the euro sign the single byte 80.
      {"€", "€"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToGbk(c.in), c.out) << "input: " << Hex(c.in);
  }
}

TEST(GbkBytesTest, EncodesToGbkAndBack) {
  struct Case {
    std::string utf8;
    std::string gbk;
  };
  const Case cases[] = {
      {"", ""},
      {"a中文!", "a\xD6\xD0\xCE\xC4!"},
      {"QQ餐厅", "QQ\xB2\xCD\xCC\xFC"},
      {"€", "\x80"},                 // the single byte 80
      {"　丂", "\xA1\xA1\x81\x40"},  // ideographic space; a GBK/3 code with trail 40
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(ToGbkBytes(c.utf8)), Hex(c.gbk)) << c.utf8;
    EXPECT_EQ(FromGbkBytes(c.gbk), c.utf8) << Hex(c.gbk);
  }
}

TEST(GbkBytesTest, ToGbkBytesWritesQuestionMarkForWhatGbkLacks) {
  EXPECT_EQ(Hex(ToGbkBytes("a😀한\xE4\xB8;")), Hex("a???;"));
}

TEST(GbkBytesTest, FromGbkBytesReplacesInvalidSequences) {
  struct Case {
    std::string gbk;
    std::string utf8;
  };
  const Case cases[] = {
      {"\xFF", "?"},                // no GBK byte
      {"\xD6", "?"},                // lead byte at the end
      {"\xD6 a", "? a"},            // lead byte before a non-trail byte: that byte survives
      {"\xA2\xA0", "?"},            // lead and trail, but an unassigned code: one "?"
      {"\xA1\x40\xD6\xD0", "?中"},  // user-defined area, which glibc leaves unmapped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FromGbkBytes(c.gbk), c.utf8) << Hex(c.gbk);
  }
}

TEST(GbkLengthTest, CountsGbkBytes) {
  struct Case {
    std::string utf8;
    std::size_t length;
  };
  const Case cases[] = {
      {"", 0},           // nothing
      {"abc", 3},        // ASCII: one byte each
      {"餐厅", 4},       // two bytes each
      {"a中😀€", 5},      // 1 + 2 + "?" 1 + the single byte 80
      {"x\xE4\xB8", 2},  // the truncated sequence is one "?"
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GbkLength(c.utf8), c.length) << c.utf8;
  }
}

TEST(GbkPieceTest, MidLeftRightCountGbkBytesAndDropCutCharacters) {
  // GBK bytes: a = 1, 中 = 2..3, b = 4, 文 = 5..6.
  const std::string text = "a中b文";
  constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
  struct Case {
    const char* what;
    std::string got;
    std::string want;
  };
  const Case cases[] = {
      {"Mid 1,3", GbkMid(text, 1, 3), "a中"},
      {"Mid 2,2", GbkMid(text, 2, 2), "中"},
      {"Mid 2,1 cuts 中", GbkMid(text, 2, 1), ""},
      {"Mid 3,2 starts inside 中", GbkMid(text, 3, 2), "b"},
      {"Mid 4,2 ends inside 文", GbkMid(text, 4, 2), "b"},
      {"Mid 5,100", GbkMid(text, 5, 100), "文"},
      {"Mid 7,1 past the end", GbkMid(text, 7, 1), ""},
      {"Mid 0,2 as 1,2", GbkMid(text, 0, 2), "a"},
      {"Mid 2,max", GbkMid(text, 2, kAll), "中b文"},
      {"Mid 1,0", GbkMid(text, 1, 0), ""},
      {"Mid over 😀", GbkMid("😀中x", 1, 3), "?中"},
      {"Left 0", GbkLeft(text, 0), ""},
      {"Left 2", GbkLeft(text, 2), "a"},
      {"Left 3", GbkLeft(text, 3), "a中"},
      {"Left 100", GbkLeft(text, 100), text},
      {"Right 2", GbkRight(text, 2), "文"},
      {"Right 3", GbkRight(text, 3), "b文"},
      {"Right 4 cuts 中", GbkRight(text, 4), "b文"},
      {"Right 5", GbkRight(text, 5), "中b文"},
      {"Right 100", GbkRight(text, 100), text},
      {"Right of empty", GbkRight("", 3), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.want) << c.what;
  }
}

TEST(NumberTextTest, ToInt64ReadsLeadingNumberAndSaturates) {
  struct Case {
    std::string text;
    int64_t value;
  };
  const Case cases[] = {
      {" 42abc", 42},
      {"\t 42", 42},
      {"-7", -7},
      {"+3", 3},
      {"abc", 0},
      {"", 0},
      {"  -", 0},
      {"- 5", 0},  // no blank between sign and digits
      {"+-5", 0},
      {"007", 7},
      {"12 34", 12},
      {"9223372036854775807", std::numeric_limits<int64_t>::max()},
      {"9223372036854775808", std::numeric_limits<int64_t>::max()},
      {"99999999999999999999", std::numeric_limits<int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
      {"-99999999999999999999", std::numeric_limits<int64_t>::min()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToInt64(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(NumberTextTest, ToInt32WrapsTheInt64ValueModulo2To32) {
  struct Case {
    std::string text;
    int32_t value;
  };
  const Case cases[] = {
      {"123456789", 123456789},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"2147483648", std::numeric_limits<int32_t>::min()},
      {"4294967295", -1},
      {"4294967296", 0},
      {"4294967297", 1},
      {"-4294967297", -1},
      {"99999999999999999999", -1},  // saturated to INT64_MAX, whose low 32 bits are all ones
      {"x", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToInt32(c.text), c.value) << c.text;
  }
}

TEST(NumberTextTest, IntTextIsPlainDecimal) {
  EXPECT_EQ(IntText(0), "0");
  EXPECT_EQ(IntText(-42), "-42");
  EXPECT_EQ(IntText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

TEST(NumberTextTest, RoundHalfAwayFromZero) {
  struct Case {
    double value;
    int64_t rounded;
  };
  const Case cases[] = {
      {0.5, 1},
      {1.5, 2},
      {2.5, 3},
      {-0.5, -1},
      {-2.5, -3},
      {2.4999, 2},
      {-2.4999, -2},
      {0.0, 0},
      {7.0, 7},
      {1e300, std::numeric_limits<int64_t>::max()},
      {-1e300, std::numeric_limits<int64_t>::min()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundHalfAway(c.value), c.rounded) << c.value;
  }
}

TEST(SplitTest, KeepsInnerEmptyPiecesAndDropsTheOneAfterAFinalSeparator) {
  using Pieces = std::vector<std::string>;
  struct Case {
    std::string text;
    std::string separator;
    Pieces pieces;
  };
  const Case cases[] = {
      {"1,2,3", ",", {"1", "2", "3"}},
      {"1,,3", ",", {"1", "", "3"}},
      {",1", ",", {"", "1"}},
      {"1,2,", ",", {"1", "2"}},
      {"1,2,,", ",", {"1", "2", ""}},
      {",", ",", {""}},
      {"", ",", {}},
      {"abc", ",", {"abc"}},
      {R"(a\tb\t\tc\t)", R"(\t)", {"a", "b", "", "c"}},  // two-byte separator
      {"甲，乙，", "，", {"甲", "乙"}},
      {"ab", "", {"ab"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Split(c.text, c.separator), c.pieces)
        << '"' << c.text << "\" at \"" << c.separator << '"';
  }
}

TEST(TextEditTest, ReplaceAllAndTrimBlanks) {
  EXPECT_EQ(ReplaceAll("a--b--", "--", "+"), "a+b+");
  EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");  // left to right, no overlap
  EXPECT_EQ(ReplaceAll("abc", "b", ""), "ac");
  EXPECT_EQ(ReplaceAll("xyz", "q", "r"), "xyz");
  EXPECT_EQ(ReplaceAll("abc", "", "r"), "abc");
  EXPECT_EQ(ReplaceAll("a", "a", "aa"), "aa");  // the replacement is not searched again

  EXPECT_EQ(TrimBlanks("  店 名  "), "店 名");
  EXPECT_EQ(TrimBlanks("   "), "");
  EXPECT_EQ(TrimBlanks(""), "");
  EXPECT_EQ(TrimBlanks("\tx\t"), "\tx\t");  // only spaces are blanks here
}

TEST(DateTimeTextTest, WritesCivilTimeOfUtcPlus8AndTrimsTrailingZeroFields) {
  struct Case {
    int64_t epoch_seconds;
    std::string text;
  };
  const Case cases[] = {
      {1700000000, "2023年11月15日6时13分20秒"},
      {1699999980, "2023年11月15日6时13分"},
      {1699999200, "2023年11月15日6时"},
      {1699977600, "2023年11月15日"},
      {1699977601, "2023年11月15日0时0分1秒"},
      {0, "1970年1月1日8时"},
      {-28800, "1970年1月1日"},
      {-1, "1970年1月1日7时59分59秒"},
      {-115200, "1969年12月31日"},
      {951796800, "2000年2月29日12时"},       // a leap day
      {4107513600 - 86400, "2100年2月28日"},  // 2100 is no leap year...
      {4107513600, "2100年3月1日"},           // ...so March follows February 28
      {253402271999, "9999年12月31日23时59分59秒"},
      {std::numeric_limits<int64_t>::max(), "292277026596年12月4日23时30分7秒"},
      {std::numeric_limits<int64_t>::min(), "-292277022657年1月27日16时29分52秒"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTimeText(c.epoch_seconds), c.text) << c.epoch_seconds;
  }
}

// The count follows the local clock: run it under fixed zones and compare with
// Unix time shifted by the zone's offset and the origin's 8 hours.
struct Zone {
  const char* name;  // test name
  const char* tz;    // POSIX zone string: no zone database needed; its sign is inverted
  int64_t shift;     // EpochSecondsNow() - Unix time
};

void PrintTo(const Zone& zone, std::ostream* os) { *os << zone.tz; }

class EpochSecondsNowTest : public ::testing::TestWithParam<Zone> {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) saved_tz_ = tz;
    setenv("TZ", GetParam().tz, 1);
    tzset();
  }
  void TearDown() override {
    if (saved_tz_) {
      setenv("TZ", saved_tz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> saved_tz_;
};

TEST_P(EpochSecondsNowTest, IsUnixTimePlusZoneOffsetMinus8Hours) {
  const int64_t shift = GetParam().shift;
  const int64_t before = static_cast<int64_t>(std::time(nullptr));
  const int64_t now = EpochSecondsNow();
  const int64_t after = static_cast<int64_t>(std::time(nullptr));
  EXPECT_GE(now, before + shift);
  EXPECT_LE(now, after + shift);
}

INSTANTIATE_TEST_SUITE_P(Zones, EpochSecondsNowTest,
                         ::testing::Values(Zone{"Utc8", "CST-8", 0}, Zone{"Utc", "UTC0", -8 * 3600},
                                           Zone{"UtcMinus5", "EST5", -13 * 3600},
                                           Zone{"UtcPlus5h45", "NPT-5:45", -(2 * 3600 + 15 * 60)}),
                         [](const ::testing::TestParamInfo<Zone>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace platform
