#include <gtest/gtest.h>

#include "protocol/channel_traits.h"
#include "protocol/request_channel.h"

namespace {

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
  EXPECT_EQ(protocol::WithoutZeroBytes(std::string("\0a\0\0b\0", 6)), "ab");
}

TEST(ChannelTable, SiteByteFollowsTheSessionAtBuildTime) {
  app::SessionState s;
  struct Case {
    const char* channel;
    const char* type;
    const char* garbage;
    int site;
  };
  const Case cases[] = {
      {"刷自己", "空间", "好友", 2},         {"读好友", "空间", "好友", 1},
      {"读好友", "校友", "好友", 2},         {"公共扫垃圾", "空间", "自己", 2},
      {"公共扫垃圾", "空间", "好友", 1},     {"公共扫垃圾", "校友", "好友", 2},
      {"给好友打扫垃圾", "空间", "自己", 1}, {"蹭饭", "校友", "好友", 2},
      {"刷好友2", "校友", "好友", 1},        {"自己扫垃圾", "空间", "好友", 2},
  };
  for (const Case& c : cases) {
    s.类型 = c.type;
    s.垃圾类型 = c.garbage;
    EXPECT_EQ(protocol::SiteByte(protocol::Traits(c.channel).site, s), c.site)
        << c.channel << " " << c.type << " " << c.garbage;
  }
}

TEST(ChannelTable, SeventeenDistinctChannelsWithTheirWaitLimits) {
  const auto table = protocol::ChannelTable();
  ASSERT_EQ(table.size(), 17u);
  for (const auto& row : table) {
    EXPECT_EQ(row.wait_limit_ms, std::string(row.name) == "读好友" ? 3000 : 2000) << row.name;
    EXPECT_EQ(row.reply_kind == protocol::ReplyKind::kAccumulating, row.buffer != nullptr)
        << row.name;
  }
}

}  // namespace
