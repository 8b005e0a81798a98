// SPDX-License-Identifier: GPL-3.0-or-later
#include "restaurant/staff_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"

namespace restaurant {
namespace {

// In UTC+8 this is 6时13分20秒 on 2023年11月15日, so an entry whose stamina ends at kNow + 600 shows
// 6时23分20秒.
constexpr int64_t kNow = 1700000000;

// Split drops an empty piece after a final comma, so an entry whose last field is empty comes out
// one field short.
std::vector<std::string> Fields(const std::string& entry) { return platform::Split(entry, ","); }

// The arguments land in fields 1, 3, 4, 6 and 7, counted from 0; the id in field 0 and the zeros
// in fields 2 and 5 are the same for every entry built here.
std::string Entry(const std::string& job, int64_t worked, int64_t stamina_out,
                  const std::string& npc, const std::string& name = "小明") {
  return "10001," + job + ",0," + std::to_string(worked) + "," + std::to_string(stamina_out) +
         ",0," + name + "," + npc;
}

TEST(StaffRowTest, ComputesTheNineColumns) {
  struct Case {
    const char* what;
    std::string entry;
    int64_t now;
    StaffColumns columns;
  };
  // Work left is 86400 seconds for a hired friend and 43200 for an NPC, less the seconds worked,
  // yet both percentages are taken of 43200. That is why a fresh friend reads 200%, and an NPC
  // with 21600 worked reads 50%. Stamina left is its end minus now, also as a share of 43200: 600
  // gives 1.39%, shown as 1%. 216 is exactly 0.5% and rounds to 1%, 215 falls to 0%.
  const Case cases[] = {
      {"hired friend half way, stamina for 10 minutes",
       Entry("2", 43200, kNow + 600, "0"),
       kNow,
       {"小明", "10001", "2023年11月15日6时23分20秒", "43200(100%)", "600(1%)", "0", "100", "600",
        "服务员"}},
      {"NPC half way: half a day's work, nothing in 剩余时间",
       Entry("1", 21600, kNow + 600, "1", "阿福"),
       kNow,
       {"阿福", "10001", "2023年11月15日6时23分20秒", "21600(50%)", "600(1%)", "1", "", "600",
        "厨师"}},
      {"fresh hired friend reads 200%, job 0 is unassigned",
       Entry("0", 0, kNow + 43200, "0"),
       kNow,
       {"小明", "10001", "2023年11月15日18时13分20秒", "86400(200%)", "43200(100%)", "0", "200",
        "43200", "未分配"}},
      {"stamina run out: negative, rounded away from zero at the half",
       Entry("7", 86400 - 216, kNow - 216, "0"),
       kNow,
       {"小明", "10001", "2023年11月15日6时9分44秒", "216(1%)", "-216(-1%)", "0", "1", "-216",
        "服务员"}},
      {"just under a half rounds toward zero",
       Entry("1", 86400 - 215, kNow - 215, "0"),
       kNow,
       {"小明", "10001", "2023年11月15日6时9分45秒", "215(0%)", "-215(0%)", "0", "0", "-215",
        "厨师"}},
      {"the moment beyond 32 bits: the date takes all of it, the seconds left 32 bits",
       "10001,1,0,0,4294967896,0,小明,0",
       0,
       {"小明", "10001", "2106年2月7日14时38分16秒", "86400(200%)", "600(1%)", "0", "200", "600",
        "厨师"}},
      {"job, work done and NPC flag are read in 32 bits too",
       "10001,4294967297,0,4294967296," + std::to_string(kNow + 600) + ",0,小明,4294967296",
       kNow,
       {"小明", "10001", "2023年11月15日6时23分20秒", "86400(200%)", "600(1%)", "4294967296", "200",
        "600", "厨师"}},
      {"fields that are no numbers read as 0; NPC flag shown as received",
       "abc,x,,y,z,,名字,2",
       0,
       {"名字", "abc", "1970年1月1日8时", "43200(100%)", "0(0%)", "2", "", "0", "未分配"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto row = StaffRow(Fields(c.entry), c.now);
    // The row is dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(row.has_value());
    for (int column = 0; column < 9; ++column) {
      EXPECT_EQ((*row)[column], c.columns[column]) << "column " << column;
    }
  }
}

TEST(StaffRowTest, EntryWithFewerThanEightFieldsHasNoRow) {
  // Seven fields stop just before the NPC flag, the last one a row needs.
  EXPECT_FALSE(StaffRow(Fields("10001,1,0,0,1700000600,0,小明"), kNow).has_value());
  EXPECT_FALSE(StaffRow({}, kNow).has_value());
  // A ninth field is ignored.
  EXPECT_TRUE(StaffRow(Fields("10001,1,0,0,1700000600,0,小明,0,extra"), kNow).has_value());
}

TEST(StaffRowsTest, SplitsTheSerializedListAtEscapedTabs) {
  const std::string friend_entry = Entry("2", 43200, kNow + 600, "0", "小明");
  const std::string npc_entry = Entry("1", 21600, kNow + 600, "1", "阿福");
  struct Case {
    const char* what;
    std::string serialized;
    std::vector<std::string> names;
  };
  // In these literals "\\t" is a backslash followed by a t, as in the serialized text, not a real
  // TAB character. The quotes around the list belong to the input too. The short entry has three
  // fields, so it gives no row and does not disturb its neighbours.
  const Case cases[] = {
      {"two entries, each ended by a TAB",
       "\"" + friend_entry + "\\t" + npc_entry + "\\t\"",
       {"小明", "阿福"}},
      {"last entry without a TAB still counts",
       "\"" + friend_entry + "\\t" + npc_entry + "\"",
       {"小明", "阿福"}},
      {"no TAB at all: no rows, even for a whole entry", "\"" + friend_entry + "\"", {}},
      {"empty and short entries are skipped",
       "\"" + friend_entry + "\\t\\t10001,1,0\\t" + npc_entry + "\\t\"",
       {"小明", "阿福"}},
      {"missing member", "0", {}},
      {"empty text", "\"\"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<StaffColumns> rows = StaffRows(c.serialized, kNow);
    // The loop below indexes both lists by the same number, so their sizes must agree first.
    ASSERT_EQ(rows.size(), c.names.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i][0], c.names[i]);
  }
}

}  // namespace
}  // namespace restaurant
