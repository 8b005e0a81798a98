// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "protocol/channel_traits.h"
#include "protocol/request_channel.h"

namespace {

// Checks the helpers around a request: cutting the JSON out of a raw reply, dropping zero bytes,
// and the table of channel traits. The cut goes by the outermost braces alone and does not parse,
// so text between an early closing brace and the last one stays in. A last closing brace that
// comes before the first opening one gives an empty result.
TEST(CutJson, FromFirstOpeningToLastClosingBrace) {
  struct Case {
    std::string text;
    std::string json;
  };
  const Case cases[] = {
      {"\x01\x02{\"a\":{\"b\":1}}\x05\x06", "{\"a\":{\"b\":1}}"},
      {"xx{\"a\":1}", "{\"a\":1}"},
      {"{\"a\":1} tail }", "{\"a\":1} tail }"},
      {"no braces", ""},
      {"{ only opening", ""},
      {"only closing }", ""},
      {"} before {", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(protocol::CutJson(c.text), c.json) << c.text;
}

TEST(WithoutZeroBytes, RemovesEveryZero) {
  // The explicit length 6 is needed: built from the bare literal, the string would end at its
  // leading zero and be empty.
  EXPECT_EQ(protocol::WithoutZeroBytes(std::string("\0a\0\0b\0", 6)), "ab");
}

// With the same garbage value, 读好友 gives 1 for 空间 and 2 for 校友. For 公共扫垃圾 on 空间 the garbage value
// decides: 自己 gives 2, 好友 gives 1.
TEST(ChannelTable, SiteByteFollowsTheSessionAtBuildTime) {
  using C = protocol::ChannelId;
  struct Case {
    C channel;
    const char* type;
    const char* garbage;
    int site;
  };
  const Case cases[] = {
      {C::刷自己, "空间", "好友", 2},         {C::读好友, "空间", "好友", 1},
      {C::读好友, "校友", "好友", 2},         {C::公共扫垃圾, "空间", "自己", 2},
      {C::公共扫垃圾, "空间", "好友", 1},     {C::公共扫垃圾, "校友", "好友", 2},
      {C::给好友打扫垃圾, "空间", "自己", 1}, {C::蹭饭, "校友", "好友", 2},
      {C::刷好友2, "校友", "好友", 1},        {C::自己扫垃圾, "空间", "好友", 2},
  };
  for (const Case& c : cases) {
    const protocol::ChannelTraits& traits = protocol::Traits(c.channel);
    EXPECT_EQ(protocol::SiteByte(traits.site, {c.type, c.garbage}), c.site)
        << traits.name << " " << c.type << " " << c.garbage;
  }
}

TEST(ChannelTable, SeventeenDistinctChannelsWithTheirWaitLimits) {
  const auto table = protocol::ChannelTable();
  ASSERT_EQ(table.size(), 17u);
  std::set<std::string> names;
  for (const auto& row : table) names.insert(row.name);
  EXPECT_EQ(names.size(), 17u);
  for (const auto& row : table) {
    EXPECT_EQ(row.wait_limit_ms, std::string(row.name) == "读好友" ? 3000 : 2000) << row.name;
    // Compares addresses, so the lookup by id must return the very row the table shows, not an
    // equal copy.
    EXPECT_EQ(&protocol::Traits(row.id), &row) << row.name;
  }
}

}  // namespace
