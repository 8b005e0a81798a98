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
  // The marks as the game's replies carry them: "pr" for a hire and a
  // replenishment, "r" (anywhere, even inside "error") for the others.
  using staff::Row;
  using staff::StaffWork;
  struct Case {
    const char* mark;
    const char* reply;
    bool success;
  };
  const Case cases[] = {
      {staff::kHireMark, R"({"pr":300})", true},
      {staff::kHireMark, R"({"r":1})", false},
      {Row(StaffWork::kReplenish).mark, R"({"pr":1})", true},
      {Row(StaffWork::kReplenish).mark, R"({"r":1})", false},
      {Row(StaffWork::kDismiss).mark, "error", true},
      {Row(StaffWork::kDismiss).mark, R"({"e":1})", false},
      {Row(StaffWork::kArrange).mark, R"({"r":0})", true},
      {Row(StaffWork::kArrange).mark, R"({"e":1})", false},
  };
  for (const Case& c : cases) EXPECT_EQ(staff::ReplyHas(c.reply, c.mark), c.success) << c.reply;
  EXPECT_EQ(staff::JobCode("厨师"), 1);
  EXPECT_EQ(staff::JobCode("服务员"), 2);
  EXPECT_EQ(staff::JobCode("其他"), 2);
  EXPECT_EQ(staff::JobCode(""), 2);
}

}  // namespace
