// SPDX-License-Identifier: GPL-3.0-or-later
#include "friends/visit_reply.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using friends::AllowsEating;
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
