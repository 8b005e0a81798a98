// SPDX-License-Identifier: GPL-3.0-or-later
// The own-restaurant reply parsed into its typed result, and the decisions
// taken from it (dish slots, dish to top up), as pure functions.
#include "restaurant/own_restaurant_reply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "restaurant/dish_table.h"
#include "shell/session_state.h"

namespace {

using restaurant::OwnRestaurantReply;
using restaurant::ParseOwnRestaurantReply;

// A fixed moment passed to the parser in place of the clock, so a staff entry ending at kNow + 600
// leaves exactly 600 seconds on every run.
constexpr int64_t kNow = 1'700'000'000;

TEST(OwnRestaurantReply, ReadsEveryMemberItUses) {
  // Inside the raw literals \t stays two characters, a JSON escape; the TAB that closes a staff
  // entry appears once the JSON is decoded. A real TAB typed here would not be valid inside a JSON
  // string.
  const OwnRestaurantReply r = ParseOwnRestaurantReply(
      R"({"mz":"小店","coin":5,"le":12,"cep":3400,"uep":5000,"s":2,"tn":1800,)"
      R"("td":"3,120,5,80,-1,0","sf":"7,3,25~","epl":"10001,1,0,43200,)" +
          std::to_string(kNow + 600) + R"(,0,小明,0\t","ru":"1,2~"})",
      kNow);
  EXPECT_EQ(r.name, "小店");
  EXPECT_EQ(r.coins, "5");
  // Joining le, cep and uep lets one comparison cover the three, and a failure prints them
  // together.
  EXPECT_EQ(r.level + "/" + r.experience + "/" + r.experience_next, "12/3400/5000");
  EXPECT_EQ(r.cuisine, "鲁");
  EXPECT_EQ(r.ingredients, "1800");
  // An assertion that stops the test, because the next line dereferences the optional.
  ASSERT_TRUE(r.dishes.has_value());
  // td reads as three pairs, one per slot: dish 3 with 120 left, dish 5 with 80, and -1 with 0 for
  // the empty third slot.
  EXPECT_EQ(*r.dishes, (std::array<int64_t, 6>{3, 120, 5, 80, -1, 0}));
  // The third figure of "7,3,25~", without the closing tilde.
  EXPECT_EQ(r.least_ingredient, "25");
  ASSERT_EQ(r.staff.size(), 1u);
  EXPECT_EQ(r.staff[0][0], "小明");
  EXPECT_EQ(r.staff[0][3], "43200(100%)");
  // What is left, kNow + 600 less kNow, is 600; of the entry's 43200 that is 1.39 percent, shown
  // as 1.
  EXPECT_EQ(r.staff[0][4], "600(1%)");
  EXPECT_EQ(r.staff[0][8], "厨师");
  EXPECT_EQ(r.garbage, "1,2~");
}

// The two optionals keep apart "set this" and "leave the previous value alone". For tn, absence
// gives the text "0", while a value that is present but no number gives nullopt; merging the two
// would change what stays on show after a bad reply.
TEST(OwnRestaurantReply, MissingAndMalformedMembers) {
  struct Case {
    const char* what;
    std::string json;
    std::optional<std::string> cuisine;
    std::optional<std::string> ingredients;
    bool has_dishes;
    std::string least;
    std::size_t staff;
  };
  // For td, the first element decides: "1,2" counts as dish information although it is shorter
  // than six figures, whereas "0,5,3,9" does not, in spite of the figures after the zero.
  const Case cases[] = {
      {"not JSON: every member missing", "no json", std::nullopt, "0", false, "0", 0},
      {"empty object", "{}", std::nullopt, "0", false, "0", 0},
      {"cuisine 5 leaves the previous one", R"({"s":5,"td":"1,2"})", std::nullopt, "0", true, "0",
       0},
      {"cuisine as numeric text counts", R"({"s":"4"})", "湘", "0", false, "0", 0},
      {"tn present but no number keeps the previous figure", R"({"tn":"lots"})", std::nullopt,
       std::nullopt, false, "0", 0},
      {"td element 0 of 0 is no dish information", R"({"td":"0,5,3,9"})", std::nullopt, "0", false,
       "0", 0},
      {"td escaped with TAB: the part before it", R"({"td":"3,120\t9,9"})", std::nullopt, "0", true,
       "0", 0},
      {"sf with two figures has no third", R"({"sf":"7,3~"})", std::nullopt, "0", false, "0", 0},
      {"epl without TAB gives no staff", R"({"epl":"10001,1,0,0,0,0,a,0"})", std::nullopt, "0",
       false, "0", 0},
      {"short staff entry skipped", R"({"epl":"1,2,3\t10002,2,0,0,0,0,b,1\t"})", std::nullopt, "0",
       false, "0", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OwnRestaurantReply r = ParseOwnRestaurantReply(c.json, kNow);
    EXPECT_EQ(r.cuisine, c.cuisine);
    EXPECT_EQ(r.ingredients, c.ingredients);
    EXPECT_EQ(r.dishes.has_value(), c.has_dishes);
    EXPECT_EQ(r.least_ingredient, c.least);
    EXPECT_EQ(r.staff.size(), c.staff);
  }
}

// Returned by value because the session that BuildDishTable fills ends with this function.
std::vector<std::string> Table() {
  shell::SessionState session;
  restaurant::BuildDishTable(session);
  return session.DishTable;
}

// An empty slot looks at the recipe in its own position. With {"7", "9"} slot 3 finds none and
// gets id "0" with 9999, so it loses to 120 and 80 when the lowest count is chosen. With {"7",
// "9", "12"} it gets "12" with "0" left and becomes the dish to top up.
TEST(DishSlots, EmptySlotsOfferTheRecipeOfTheirRow) {
  const std::vector<std::string> table = Table();
  struct Case {
    const char* what;
    std::array<int64_t, 6> dishes;
    std::vector<std::string> recipes;
    std::array<std::string, 3> ids, remaining;
    std::string top_up_id, top_up_remaining;
  };
  const Case cases[] = {
      {"slot 3 empty, two recipes: 无 with 9999",
       {3, 120, 5, 80, -1, 0},
       {"7", "9"},
       {"3", "5", "0"},
       {"120", "80", "9999"},
       "5",
       "80"},
      {"slot 3 empty, three recipes: row 3 with nothing left",
       {3, 120, 5, 80, -1, 0},
       {"7", "9", "12"},
       {"3", "5", "12"},
       {"120", "80", "0"},
       "12",
       "0"},
      {"equal counts: the lowest slot wins",
       {3, 50, 5, 50, 7, 60},
       {},
       {"3", "5", "7"},
       {"50", "50", "60"},
       "3",
       "50"},
      {"slot 3 lower than slot 2 only",
       {3, 50, 5, 60, 7, 40},
       {},
       {"3", "5", "7"},
       {"50", "60", "40"},
       "7",
       "40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto slots = restaurant::FillDishSlots(c.dishes, c.recipes, table);
    // The choice is made from the figures FillDishSlots has just produced, so the expected top-up
    // also depends on how empty slots were filled.
    std::array<restaurant::SlotFigures, 3> figures;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(slots[k].figures.id, c.ids[k]) << "slot " << k + 1;
      EXPECT_EQ(slots[k].figures.remaining, c.remaining[k]) << "slot " << k + 1;
      figures[k] = slots[k].figures;
    }
    const restaurant::SlotFigures chosen = restaurant::ChooseDishToTopUp(figures);
    EXPECT_EQ(chosen.id, c.top_up_id);
    EXPECT_EQ(chosen.remaining, c.top_up_remaining);
  }
}

// The two fallback names mean different things: slot 2 holds id 999, which the table lacks, while
// slot 3 is empty and has no recipe to offer.
TEST(DishSlots, NamesComeFromTheDishTable) {
  const std::vector<std::string> table = Table();
  const auto slots = restaurant::FillDishSlots({3, 1, 999, 1, -1, 0}, {}, table);
  EXPECT_EQ(slots[0].name, restaurant::DishName(table, 3));
  EXPECT_EQ(slots[1].name, "无菜品") << "an id without a catalogue entry";
  EXPECT_EQ(slots[2].name, "无");
}

}  // namespace
