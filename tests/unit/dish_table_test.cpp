// SPDX-License-Identifier: GPL-3.0-or-later
#include "restaurant/dish_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/session_state.h"

namespace restaurant {
namespace {

// Builds the dish table into a fresh session before each fixture test and looks names up by dish
// id. Ids in a gap, below 1 or above 161 all read as 无菜品, so a lookup needs no range check by its
// caller. The last test leaves the fixture out in order to look up a dish before any table is
// built.
class DishTableTest : public testing::Test {
 protected:
  void SetUp() override { BuildDishTable(session_); }
  shell::SessionState session_;
};

TEST_F(DishTableTest, NamesDishesAndFillsGapsAndOutsideIds) {
  const struct {
    int64_t id;
    const char* name;
  } cases[] = {
      {1, "四川泡菜"},  {161, "汽水"},   {13, "无菜品"}, {150, "无菜品"},
      {0, "无菜品"},    {162, "无菜品"}, {-1, "无菜品"}, {7, "鱼香茄子"},
      {10, "麻婆豆腐"}, {128, "白灼虾"}, {159, "冰水"},
  };
  for (const auto& c : cases) EXPECT_EQ(DishName(session_, c.id), c.name) << c.id;
}

TEST_F(DishTableTest, HasOneEntryPerIdUpToTheGreatestAndEveryCatalogueDishInIt) {
  ASSERT_EQ(session_.DishTable.size(), 161u);
  std::set<int> ids;
  for (const CatalogueDish& dish : DishCatalogue()) {
    EXPECT_TRUE(ids.insert(dish.id).second) << "id twice: " << dish.id;
    EXPECT_EQ(DishName(session_, dish.id), dish.name);
  }
  EXPECT_EQ(ids.size(), 78u);
  int without_dish = 0;
  // The comparison binds tighter than the addition and adds 1 for each placeholder. With 78
  // distinct ids among 161 entries, 83 must remain.
  for (const std::string& name : session_.DishTable) without_dish += name == "无菜品";
  EXPECT_EQ(without_dish, 161 - 78);
}

TEST(DishNameTest, BeforeTheTableIsBuiltEveryIdHasNoDish) {
  shell::SessionState session;
  EXPECT_EQ(DishName(session, 1), "无菜品");
}

}  // namespace
}  // namespace restaurant
