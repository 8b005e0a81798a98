// SPDX-License-Identifier: GPL-3.0-or-later
// The garbage lists of both restaurants: which items call for a cleaning,
// with the own restaurant's and a friend's thresholds, and the placed items
// skipped because their values could not stand in a public cleaning.
#include "game/garbage_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::GarbageRules;
using game::GarbageStep;

// A step as text: "counted xN" or "placed id@x,y".
std::vector<std::string> Steps(const char* garbage, const GarbageRules& rules) {
  std::vector<std::string> out;
  for (const GarbageStep& s : game::GarbageSteps(garbage, rules)) {
    out.push_back(s.kind == GarbageStep::Kind::kCounted ? "counted x" + std::to_string(s.count)
                                                        : "placed " + s.id + "@" + s.x + "," + s.y);
  }
  return out;
}

struct Case {
  const char* ru;
  std::vector<std::string> steps;
};

TEST(GarbageList, TheOwnRestaurantsItems) {
  const Case cases[] = {
      {"1,2~", {"counted x2"}},
      {"12345678901,5,9~", {"placed 12345678901@5,9"}},
      {"1234567890,5,9~", {}},  // 10 bytes: neither kind
      {"1,0~", {}},
      {"1,3", {}},  // no "~": nothing at all
      {"", {}},
      {"~~", {}},
      {"1~", {}},               // counted without a count
      {"12345678901,5~", {}},   // placed without Y
      {"12345678901,,9~", {}},  // placed with an empty X
      {",2~", {"counted x2"}},  // an empty kind is at most 1 byte
      {"中,2~", {}},            // 2 bytes in GBK
      {"1,2~12345678901,5,9~0,1~", {"counted x2", "placed 12345678901@5,9", "counted x1"}},
      {"1,2~1,3", {"counted x2", "counted x3"}},  // the last item needs no "~" of its own
      // Long enough, but no id the request may carry.
      {"一二三四五六,1,2~", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Steps(c.ru, game::kOwnGarbage), c.steps) << c.ru;
}

TEST(GarbageList, AFriendsItems) {
  const Case cases[] = {
      {"", {}},
      {"0,3", {}},  // a single item without "~"
      {"0,3~", {"counted x3"}},
      {"12,3~", {}},
      {"0,0~1,-2~,4~", {"counted x4"}},  // an empty F0 is counted garbage
      {"123456,4,7~", {"placed 123456@4,7"}},
      {"12345,4,7~", {"placed 12345@4,7"}},  // exactly 5 bytes
      {"1234,4,7~", {}},
      {"0,2~123456,4,7~", {"counted x2", "placed 123456@4,7"}},
      {"~~0~", {}},
      {"垃,2~", {}},  // two GBK bytes
      {"小明的垃圾,1,2~", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Steps(c.ru, game::kFriendGarbage), c.steps) << c.ru;
}

TEST(GarbageList, APlacedItemWhoseValuesCannotStandInTheRequestIsSkippedInEither) {
  const Case cases[] = {
      {"12345678901,4~", {}},
      {"12345678901,x,7~", {}},
      {"12345678901,04,7~", {}},
      {"12345678901,,7~", {}},
      {"12345678901,-4,7~", {}},
      {"12345678901,4,-0~", {}},
      {"12345678901,2147483648,7~", {}},
      {"12345678901,99999999999999999999999,7~", {}},
      {"12345678901,2147483647,0~", {"placed 12345678901@2147483647,0"}},
      {"99999999999999999999999,4,7~", {}},
      {"9223372036854775808,4,7~", {}},
      {"9223372036854775807,4,7~", {"placed 9223372036854775807@4,7"}},
      {"123456789\"01,4,7~", {}},
      {"123456789\\01,4,7~", {}},
      {"123456789\t01,4,7~", {}},
      {"abcdefghijk,4,7~", {"placed abcdefghijk@4,7"}},
      // The skipped item takes nothing else with it.
      {"1,1~12345678901,-1,7~12345678902,1,7~", {"counted x1", "placed 12345678902@1,7"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Steps(c.ru, game::kOwnGarbage), c.steps) << "own " << c.ru;
    EXPECT_EQ(Steps(c.ru, game::kFriendGarbage), c.steps) << "friend " << c.ru;
  }
}

TEST(GarbageList, TheCountedPiecesOfAListAreCutAtTheBound) {
  struct CutCase {
    const char* ru;
    std::vector<std::string> steps;
    bool cut;
  };
  const CutCase cases[] = {
      {"1,99999999999999999999~", {"counted x1500"}, true},
      {"0,1500~", {"counted x1500"}, false},
      {"0,1501~", {"counted x1500"}, true},
      {"0,1000~1,600~0,5~", {"counted x1000", "counted x500"}, true},
      // Placed items are one cleaning each and are not cut.
      {"0,1500~123456,4,7~", {"counted x1500", "placed 123456@4,7"}, false},
  };
  for (const CutCase& c : cases) {
    bool cut = !c.cut;
    std::vector<std::string> steps;
    for (const GarbageStep& s : game::GarbageSteps(c.ru, game::kFriendGarbage, &cut)) {
      steps.push_back(s.kind == GarbageStep::Kind::kCounted
                          ? "counted x" + std::to_string(s.count)
                          : "placed " + s.id + "@" + s.x + "," + s.y);
    }
    EXPECT_EQ(steps, c.steps) << c.ru;
    EXPECT_EQ(cut, c.cut) << c.ru;
  }
}

}  // namespace
