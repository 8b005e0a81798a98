// SPDX-License-Identifier: GPL-3.0-or-later
// The talent market's reply and the staff operations' marks and job codes.
#include "staff/staff_replies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "staff/staff_work.h"

namespace {

std::vector<std::string> Rows(const char* reply) {
  std::vector<std::string> rows;
  for (const staff::Candidate& c : staff::ParseMarketList(reply)) {
    rows.push_back(c.name + "|" + c.qq + "|" + c.price);
  }
  return rows;
}

TEST(StaffReplies, MarketCandidatesInOrderWithMissingMembersAsZero) {
  struct Case {
    const char* reply;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {R"({"d":[{"mz":"小王","uin":30001,"pr":300},{"mz":"小李","uin":"30002","pr":450}]})",
       {"小王|30001|300", "小李|30002|450"}},
      {R"({"d":[{"uin":1}]})", {"0|1|0"}},
      {R"(junk{"d":[{"mz":"a","uin":2,"pr":1.5}]}junk)", {"a|2|1.5"}},
      {R"({"d":[]})", {}},
      {R"({"x":1})", {}},
      {R"({"d":"text"})", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(c.reply), c.rows) << c.reply;
}

TEST(StaffReplies, MarksAndJobCodes) {
  // The success marks the game fixes, as texts: a mark changed in the code
  // fails here, whatever replies it would still find.
  using staff::Row;
  using staff::StaffWork;
  EXPECT_STREQ(staff::kHireMark, "pr");
  EXPECT_STREQ(Row(StaffWork::kReplenish).mark, "pr");
  EXPECT_STREQ(Row(StaffWork::kArrange).mark, "r");
  EXPECT_STREQ(Row(StaffWork::kDismiss).mark, "r");
  // A mark is found anywhere in the reply, case-sensitively.
  EXPECT_TRUE(staff::ReplyHas(R"({"pr":300})", "pr"));
  EXPECT_FALSE(staff::ReplyHas(R"({"r":1})", "pr"));
  EXPECT_FALSE(staff::ReplyHas(R"({"PR":1})", "pr"));
  EXPECT_TRUE(staff::ReplyHas("error", "r"));  // any "r" counts
  EXPECT_FALSE(staff::ReplyHas(R"({"e":1})", "r"));
  EXPECT_EQ(staff::JobCode("厨师"), 1);
  EXPECT_EQ(staff::JobCode("服务员"), 2);
  EXPECT_EQ(staff::JobCode("其他"), 2);
  EXPECT_EQ(staff::JobCode(""), 2);
}

}  // namespace
