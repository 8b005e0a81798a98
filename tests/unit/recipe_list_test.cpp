// SPDX-License-Identifier: GPL-3.0-or-later
#include "restaurant/recipe_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The JSON is found between the binary bytes around it. Replies without a usable d array give an
// empty list, so a caller cannot tell garbage from a player without recipes.
TEST(RecipeList, IdsInTheReplysOrder) {
  struct Case {
    const char* what;
    std::string reply;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {"three ids around binary bytes", "\x01\x02{\"d\":[7,10,999]}\x05\x06", {"7", "10", "999"}},
      {"no d: no recipes", R"({"x":1})", {}},
      {"empty d", R"({"d":[]})", {}},
      {"not JSON", "garbage", {}},
      {"d not an array", R"({"d":5})", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> ids;
    for (const restaurant::RecipeEntry& e : restaurant::ParseRecipeList(c.reply)) {
      ids.push_back(e.id_text);
    }
    EXPECT_EQ(ids, c.ids);
  }
}

// An id may come as a number or as quoted text; both give the integer, and id_text holds the
// digits without quotes.
TEST(RecipeList, WholeNumberOfEachId) {
  const restaurant::RecipeList list = restaurant::ParseRecipeList(R"({"d":[12,"8"]})");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, 12);
  EXPECT_EQ(list[1].id, 8);
  EXPECT_EQ(list[1].id_text, "8");
}

}  // namespace
