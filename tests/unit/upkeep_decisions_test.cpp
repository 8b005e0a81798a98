// SPDX-License-Identifier: GPL-3.0-or-later
// The upkeep's decisions: when the top-up is due, and the two tests on a
// staff row (its garbage steps are tests/unit/garbage_list_test.cpp's).
#include "restaurant/upkeep_decisions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UpkeepDecisions, TopUpAtOrBelowTheLeastFigurePlus1000WhenTicked) {
  EXPECT_TRUE(restaurant::TopUpDue("1500", "500", true));
  EXPECT_FALSE(restaurant::TopUpDue("1501", "500", true));
  EXPECT_FALSE(restaurant::TopUpDue("1500", "500", false));
  EXPECT_TRUE(restaurant::TopUpDue("剩余", "剩余", true));  // before any refresh: 0 <= 1000
  EXPECT_TRUE(restaurant::TopUpDue("5", "9223372036854775807", true));
}

TEST(UpkeepDecisions, StaffRowTests) {
  struct Case {
    const char* npc;
    const char* work;
    const char* stamina;
    bool replenish;
    bool dismiss;
  };
  const Case cases[] = {
      {"0", "20", "1200", true, false}, {"0", "100", "1201", false, false},
      {"0", "19", "0", false, true},    {"0", "150", "-50", true, false},
      {"0", "20", "0", true, false},    {"0", "19", "1", false, false},
      {"0", "-5", "-10", false, true},  {"1", "", "-50", false, false},  // an NPC is never touched
      {"2", "0", "-50", false, false},  {"", "50", "100", true, false},  // an empty flag reads as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.npc) + "/" + c.work + "/" + c.stamina);
    const auto t = restaurant::TestStaffRow(c.npc, c.work, c.stamina);
    EXPECT_EQ(t.replenish, c.replenish);
    EXPECT_EQ(t.dismiss, c.dismiss);
  }
}

}  // namespace
