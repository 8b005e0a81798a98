// The upkeep's decisions: which garbage items are cleaned and how, when the
// top-up is due, and the two tests on a staff row.
#include "restaurant/upkeep_decisions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using restaurant::GarbageStep;

// A step as text: "own xN" or "public id@x,y".
std::vector<std::string> Steps(const char* garbage) {
  std::vector<std::string> out;
  for (const GarbageStep& s : restaurant::GarbageSteps(garbage)) {
    out.push_back(s.kind == GarbageStep::Kind::kCounted ? "own x" + std::to_string(s.count)
                                                        : "public " + s.id + "@" + s.x + "," + s.y);
  }
  return out;
}

TEST(UpkeepDecisions, GarbageItemsAndHowTheyAreCleaned) {
  struct Case {
    const char* ru;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"1,2~", {"own x2"}},
      {"12345678901,5,9~", {"public 12345678901@5,9"}},
      {"1234567890,5,9~", {}},  // 10 bytes: neither kind
      {"1,0~", {}},
      {"1,3", {}},  // no "~": nothing at all
      {"", {}},
      {"~~", {}},
      {"1~", {}},                                          // counted without a count
      {"12345678901,5~", {}},                              // placed without Y
      {"12345678901,,9~", {}},                             // placed with an empty X
      {",2~", {"own x2"}},                                 // an empty kind is at most 1 byte
      {"中,2~", {}},                                       // 2 bytes in GBK
      {"一二三四五六,1,2~", {"public 一二三四五六@1,2"}},  // 12 bytes
      {"1,2~12345678901,5,9~0,1~", {"own x2", "public 12345678901@5,9", "own x1"}},
      {"1,2~1,3", {"own x2", "own x3"}},  // the last item needs no "~" of its own
  };
  for (const Case& c : cases) EXPECT_EQ(Steps(c.ru), c.steps) << c.ru;
}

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
