#include "friends/visit_reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using friends::AllowsEating;
using friends::FriendGarbageSteps;
using friends::GarbageStep;
using friends::ParseVisitReply;

TEST(VisitReply, EatingNeedsAllFiveTestsInTurn) {
  struct Case {
    const char* what;
    std::string reply;
    bool eat;
  };
  const Case cases[] = {
      {"all five hold", R"({"sf":"7,3,40~","tn":39})", true},
      {"sf empty", R"({"sf":"","tn":39})", false},
      {"sf missing reads as 0: one field", R"({"tn":39})", false},
      {"sf holds the user's QQ", R"({"sf":"7,123456789,40~","tn":39})", false},
      {"two fields", R"({"sf":"7,40~","tn":39})", false},
      {"tn 0", R"({"sf":"7,3,40~","tn":0})", false},
      {"tn missing reads as 0", R"({"sf":"7,3,40~"})", false},
      {"tn a text", R"({"sf":"7,3,40~","tn":"39"})", false},
      {"least equals tn", R"({"sf":"7,3,40~","tn":40})", false},
      {"a fraction below the least", R"({"sf":"7,3,40~","tn":39.5})", true},
      {"third field without ~", R"({"sf":"7,3,40","tn":39})", true},
      {"third field empty", R"({"sf":"7,3,,9","tn":1})", false},
      {"third field no number", R"({"sf":"7,3,x~","tn":1})", false},
      {"no JSON", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AllowsEating(ParseVisitReply(c.reply), "123456789"), c.eat) << c.what;
  }
  // The login keeps blanks typed around the QQ number.
  EXPECT_FALSE(AllowsEating(ParseVisitReply(R"({"sf":"7,123456789,40~","tn":39})"), " 123456789"));
}

TEST(VisitReply, GarbageStepsFollowTheListWithTheFriendsThresholds) {
  using K = GarbageStep::Kind;
  struct Case {
    const char* garbage;
    std::vector<GarbageStep> steps;
  };
  const Case cases[] = {
      {"", {}},
      {"0,3", {}},  // a single item without "~"
      {"0,3~", {{K::kFriendCleaning, 3}}},
      {"12,3~", {}},
      {"0,0~1,-2~,4~", {{K::kFriendCleaning, 4}}},  // an empty F0 is counted garbage
      {"123456,4,7~", {{K::kPublicCleaning, 1, "123456", "4", "7"}}},
      {"1234,4,7~", {}},
      {"0,2~123456,4,7~", {{K::kFriendCleaning, 2}, {K::kPublicCleaning, 1, "123456", "4", "7"}}},
      // Placed garbage whose cleaning could not be written: skipped.
      {"123456,4~123456,x,7~123456,04,7~12\"456,4,7~123456,,7~", {}},
      {"~~0~", {}},
      {"小明的垃圾,1,2~", {{K::kPublicCleaning, 1, "小明的垃圾", "1", "2"}}},
      {"垃,2~", {}},  // two GBK bytes
  };
  for (const Case& c : cases) EXPECT_EQ(FriendGarbageSteps(c.garbage), c.steps) << c.garbage;
}

TEST(VisitReply, ReadsNameFiguresAndGarbageAsText) {
  const auto reply = ParseVisitReply(R"({"mz":"小刚饭庄","sf":"1,2,3~","tn":7,"ru":"0,1~"})");
  EXPECT_EQ(reply.restaurant_name, "小刚饭庄");
  EXPECT_EQ(reply.figures, "1,2,3~");
  EXPECT_EQ(reply.ingredients, 7.0);
  EXPECT_EQ(reply.garbage, "0,1~");
  const auto empty = ParseVisitReply("not json");
  EXPECT_EQ(empty.restaurant_name, "0");
  EXPECT_EQ(empty.garbage, "0");
}

}  // namespace
