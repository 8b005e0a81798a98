// SPDX-License-Identifier: GPL-3.0-or-later
// The recipe list end to end: the button 按钮12 through the binding table,
// the channel 菜谱 over loopback TCP against the practice world's recipes,
// and the double-click hint.
#include "restaurant/recipes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/bindings.h"
#include "app/game.h"
#include "app/operations.h"
#include "ladlewise_sim/test_world.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/pump.h"
#include "restaurant/dish_table.h"
#include "support/practice_client.h"
#include "support/session_test.h"

namespace {

using sim::RequestKind;
using Rows = std::vector<std::pair<std::string, std::string>>;

// Adds the practice world's restaurant to the signed-in session. Each test sets the recipe reply,
// clicks the refresh button and compares the list rows as text.
class RecipesTest : public test_support::SessionTest {
 protected:
  void SetUp() override {
    // The scaled wait limit (200 ms) holds on a loaded machine.
    restaurant_ = sim::InstallRestaurant(world_.replies(), sim::RestaurantState{});
    // The restaurant must be installed first, so its replies are in place before the session sends
    // anything.
    StartSession();
  }

  // Sets the world's recipes and clicks 按钮12; the click returns once the
  // single reply has been handled.
  void RefreshWith(std::vector<int64_t> ids) {
    restaurant_->Update([&](sim::RestaurantState& s) { s.recipes = std::move(ids); });
    game_->window.按钮12.Click();
  }

  // Pairs column 0 (dish name) with column 1 (id) in row order, so a comparison also checks the
  // order and the row count.
  Rows Shown() const {
    Rows rows;
    const platform::ListView& list = game_->window.超级列表框6;
    for (int r = 0; r < list.RowCount(); ++r) rows.emplace_back(list.Cell(r, 0), list.Cell(r, 1));
    return rows;
  }

  std::shared_ptr<sim::PlayerRestaurant> restaurant_;
};

TEST_F(RecipesTest, ReplyGivesOneRowPerIdAndASecondRefreshReplacesThem) {
  RefreshWith({7, 10, 999});
  // An id without a known dish, here 999, keeps its row and its id and takes the placeholder name
  // 无菜品.
  EXPECT_EQ(Shown(), (Rows{{"鱼香茄子", "7"}, {"麻婆豆腐", "10"}, {"无菜品", "999"}}));
  EXPECT_EQ(game_->session.菜谱超时, "完成");
  EXPECT_TRUE(game_->window.按钮12.enabled());

  RefreshWith({161});
  EXPECT_EQ(Shown(), (Rows{{"汽水", "161"}}));

  const auto requests = world_.log().Requests(RequestKind::k菜谱);
  // A lower bound, because an attempt that outlasts the wait limit is sent again; the loop then
  // holds repeats to the same body.
  ASSERT_GE(requests.size(), 2u);
  for (const sim::Request& request : requests) {
    EXPECT_EQ(request.body, R"({"num":100,"start":1,"s":0,"id":1,"uin":")" +
                                std::to_string(sim::kDefaultPlayerQq) + R"("})");
    EXPECT_EQ(request.site, 1);
  }
  EXPECT_EQ(game_->log.LineCount(), 0) << "the recipe refresh writes no log line";
}

TEST_F(RecipesTest, ReplyWithoutRecipesEmptiesTheList) {
  RefreshWith({7, 10});
  ASSERT_EQ(Shown().size(), 2u);
  for (const char* reply : {R"({"d":[]})", R"({"x":1})", "no json at all", R"({"d":5})"}) {
    SCOPED_TRACE(reply);
    RefreshWith({7, 10});  // the list has rows again before each case
    world_.SetReply(RequestKind::k菜谱, reply);
    game_->window.按钮12.Click();
    EXPECT_TRUE(Shown().empty());
    // Without this the next pass's RefreshWith would get this case's reply, and the list could be
    // empty before the case is tried.
    world_.replies().Reset(RequestKind::k菜谱);
  }
}

TEST_F(RecipesTest, ElementsReadAsWholeNumbersAndShowAsSent) {
  world_.SetReply(RequestKind::k菜谱, R"({"d":["12",0,-3,"x"]})");
  game_->window.按钮12.Click();
  // The string "12" finds dish 12 just as a number would, while "x" finds none; column 1 keeps
  // each element's text.
  EXPECT_EQ(Shown(),
            (Rows{{"宫保鸡丁", "12"}, {"无菜品", "0"}, {"无菜品", "-3"}, {"无菜品", "x"}}));
}

TEST_F(RecipesTest, DoubleClickShowsThePurchaseHintThenOpensTheBuyWindowForItsRow) {
  RefreshWith({7, 10});
  const std::size_t requests = world_.log().Requests(RequestKind::k菜谱).size();
  std::string hint_while_open;
  std::string dish_while_open;
  // The hint and the dish id are copied here because the hint is already empty again by the time
  // the double-click returns.
  ops_->buy_window.window_created = [&](platform::Window&) {
    hint_while_open = game_->window.显示标签.text();
    dish_while_open = game_->session.purchase_dish_id;
  };
  ops_->buy_window.on_ready = [&] { ops_->buy_window.window()->RequestClose(); };
  // Row 1 is the second row, id 10, so a handler that took the first row would give 7.
  game_->window.超级列表框6.SetCurrentRow(1);
  game_->window.超级列表框6.on_double_click();
  EXPECT_EQ(hint_while_open, "正在获取食材信息，请稍等........");
  EXPECT_EQ(dish_while_open, "10");
  EXPECT_EQ(game_->window.显示标签.text(), "") << "the farm-crop reply empties the hint";
  EXPECT_EQ(world_.log().Requests(RequestKind::k菜谱).size(), requests) << "no request of its own";
}

}  // namespace
