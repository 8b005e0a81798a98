// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/body_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using protocol::Body;
using protocol::BodyWriter;
using protocol::NumberRange;

// Checks that chained BodyWriter calls become compact JSON in call order and that Finish yields a
// Body holding either that text or a refusal with its reason. A value unfit for its place is
// refused rather than escaped or repaired, and the first refusal lasts to the end of the chain. Qq
// is narrower than Text, while a Body converted from a string starts out not refused.
TEST(BodyWriter, WritesCompactMembersInTheirOrder) {
  // Number takes an integer or its decimal text and writes both without quotes, so "2020" comes
  // out as 2020. The int64 maximum passes because no range is given.
  const Body body = BodyWriter()
                        .Text("uin", "123456789")
                        .Number("nf", 0)
                        .Number("n", "2020")
                        .Text("buin", "")
                        .Number("x", "-3")
                        .Number("big", std::numeric_limits<int64_t>::max())
                        .Finish();
  ASSERT_FALSE(body.refused()) << body.reason();
  EXPECT_EQ(body.text(),
            R"({"uin":"123456789","nf":0,"n":2020,"buin":"","x":-3,"big":9223372036854775807})");
  EXPECT_EQ(BodyWriter().Finish().text(), "{}");
}

// Number text is judged in steps, each with its own reason: "+5" is no integer, "05" and "-0" are
// integers in an unusual spelling, and only a well-formed value is held against the range.
// Unchecked, the text 1,"x":2 would add a member of its own.
TEST(BodyWriter, RefusesValuesThatCannotStandInTheirPlace) {
  struct Case {
    const char* what;
    Body body;
    std::string reason;
  };
  // Only min is set, so max keeps its default and "0" is the nearest value refused.
  const NumberRange positive{.min = 1};
  const Case cases[] = {
      {"quote", BodyWriter().Text("fuin", "1\"2").Finish(), "fuin 含有不能发送的字符"},
      {"backslash", BodyWriter().Text("fuin", "1\\2").Finish(), "fuin 含有不能发送的字符"},
      {"line break", BodyWriter().Text("fuin", "1\n2").Finish(), "fuin 含有不能发送的字符"},
      {"zero byte", BodyWriter().Text("fuin", std::string("1\0", 2)).Finish(),
       "fuin 含有不能发送的字符"},
      {"delete", BodyWriter().Text("fuin", "1\x7f").Finish(), "fuin 含有不能发送的字符"},
      {"non-ASCII", BodyWriter().Text("fuin", "好友ID").Finish(), "fuin 含有不能发送的字符"},
      {"empty number", BodyWriter().Number("n", "").Finish(), "n 不是整数"},
      {"plus sign", BodyWriter().Number("n", "+5").Finish(), "n 不是整数"},
      {"minus alone", BodyWriter().Number("n", "-").Finish(), "n 不是整数"},
      {"two signs", BodyWriter().Number("n", "--5").Finish(), "n 不是整数"},
      {"blank", BodyWriter().Number("n", " 5").Finish(), "n 不是整数"},
      {"fraction", BodyWriter().Number("n", "2.5").Finish(), "n 不是整数"},
      {"exponent", BodyWriter().Number("n", "1e3").Finish(), "n 不是整数"},
      {"JSON text", BodyWriter().Number("n", "1,\"x\":2").Finish(), "n 不是整数"},
      {"leading zero", BodyWriter().Number("n", "05").Finish(), "n 不是整数的常规写法"},
      {"minus zero", BodyWriter().Number("n", "-0").Finish(), "n 不是整数的常规写法"},
      {"beyond int64", BodyWriter().Number("did", "99999999999999999999999").Finish(),
       "did 超出范围"},
      {"below the range", BodyWriter().Number("n", "0", positive).Finish(), "n 超出范围"},
      {"above the range", BodyWriter().Number("job", 2, {.min = 0, .max = 1}).Finish(),
       "job 超出范围"},
      {"negative, range from 0", BodyWriter().Number("x", "-1", {.min = 0}).Finish(), "x 超出范围"},
      // The first refusal is reported, and later good members do not undo it.
      {"first of two", BodyWriter().Number("n", "x").Text("fuin", "\"").Number("id", 1).Finish(),
       "n 不是整数"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.body.refused()) << c.what;
    // A refused body has no text at all, so members that were good cannot go out alone: in the
    // last case "id":1 is valid but still dropped.
    EXPECT_EQ(c.body.text(), "") << c.what;
    EXPECT_EQ(c.body.reason(), c.reason) << c.what;
  }
}

TEST(BodyWriter, RangeEndsAreIncluded) {
  EXPECT_FALSE(BodyWriter().Number("job", 0, {.min = 0, .max = 1}).Finish().refused());
  EXPECT_FALSE(BodyWriter().Number("job", "1", {.min = 0, .max = 1}).Finish().refused());
  EXPECT_FALSE(BodyWriter().Number("n", "0").Finish().refused());
}

TEST(Body, StringConvertsToABodyThatIsNotRefused) {
  // This form compiles only while Body converts implicitly from std::string.
  const Body body = std::string(R"({"id":1})");
  EXPECT_FALSE(body.refused());
  EXPECT_EQ(body.text(), R"({"id":1})");
}

TEST(BodyWriter, AQqMemberIsAQqNumberBetweenQuotes) {
  EXPECT_EQ(BodyWriter().Qq("fuin", "20001").Number("y", 1).Finish().text(),
            R"({"fuin":"20001","y":1})");
  // 4294967295 is 2^32 - 1, the largest number accepted; one more is refused below, as is 0.
  EXPECT_EQ(BodyWriter().Qq("fuin", "4294967295").Finish().text(), R"({"fuin":"4294967295"})");
  for (const char* value : {"好友ID", "", "0", "-5", "4294967296", "020001", " 20001", "2000 1"}) {
    const Body body = BodyWriter().Qq("fuin", value).Finish();
    EXPECT_TRUE(body.refused()) << value;
    EXPECT_EQ(body.reason(), "fuin 不是QQ号码") << value;
  }
}

}  // namespace
