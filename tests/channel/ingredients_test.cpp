// SPDX-License-Identifier: GPL-3.0-or-later
// Ingredients end to end against the practice world's restaurant: the
// top-up on 按钮8 and the refresh it starts, and the buy window opened by
// the recipe double-click (farm crops, the proposal, the purchase, closing
// it while a request retries).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/bindings.h"
#include "app/game.h"
#include "app/operations.h"
#include "ladlewise_sim/test_world.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/clock.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "restaurant/add_ingredients.h"
#include "restaurant/buy_ingredients.h"
#include "restaurant/dish_table.h"
#include "support/practice_client.h"
#include "support/session_test.h"
#include "support/time_scale.h"

namespace {

using sim::RequestKind;
using sim::RestaurantState;

const std::string kQq = std::to_string(sim::kDefaultPlayerQq);

class IngredientsTest : public test_support::SessionTest {
 protected:
  void SetUp() override {
    // Log lines end in the date-time text of their moment: a clock that
    // stands still keeps a second's turn-over from splitting them.
    world_.world().clock().Fix(now_);
    RestaurantState state;
    state.level = 12;
    state.dishes = {{{3, 120}, {5, 80}, {-1, 0}}};
    state.recipes = {3, 5, 7};
    restaurant_ = sim::InstallRestaurant(world_.replies(), state);
    StartSession();
    ops_->own_refresh.automatic_actions = [this](const restaurant::OwnRestaurantReply&,
                                                 const restaurant::TopUpChain&) { ++refreshed_; };
  }

  void Refresh() {
    const int before = refreshed_;
    game_->window.按钮2.Click();
    ASSERT_TRUE(platform::PumpUntil([&] { return refreshed_ > before; }, 20000));
  }

  // Loads the recipes and refreshes, as a login does.
  void SignIn() {
    game_->window.按钮12.Click();
    Refresh();
  }

  // Double-clicks recipe row `row` and runs `inside` once the window is up
  // and its farm-crop request has been answered; then closes the window.
  // Returns when the double-click handler does (the window is modal).
  void WithBuyWindow(int row,
                     const std::function<void(restaurant::BuyIngredientsWindow&)>& inside) {
    ops_->buy_window.on_ready = [&] {
      inside(*ops_->buy_window.window());
      ops_->buy_window.window()->RequestClose();
    };
    game_->window.超级列表框6.SetCurrentRow(row);
    game_->window.超级列表框6.on_double_click();
    EXPECT_EQ(ops_->buy_window.window(), nullptr) << "the window is gone once closed";
  }

  const int64_t now_ = platform::EpochSecondsNow();
  platform::ScopedFixedClock clock_{now_};
  std::shared_ptr<sim::PlayerRestaurant> restaurant_;
  int refreshed_ = 0;
};

TEST_F(IngredientsTest, TopUpFillsTheChosenDishToTheLimitThenRefreshes) {
  restaurant_->Update([](RestaurantState& s) { s.dishes = {{{3, 120}, {5, 80}, {7, 300}}}; });
  SignIn();
  ASSERT_EQ(game_->session.待添加ID, "5");
  ASSERT_EQ(game_->session.待添加数量, "80");
  const int refreshes = refreshed_;
  game_->window.按钮8.Click();

  const auto top_ups = world_.log().Requests(RequestKind::k加食材);
  ASSERT_EQ(top_ups.size(), 1u);
  // Level 12: C = 2100, less 80 left.
  EXPECT_EQ(top_ups[0].body, R"({"uin":")" + kQq + R"(","nf":0,"n":2020,"id":1,"did":5,"pos":0})");
  EXPECT_EQ(top_ups[0].site, 2);
  ASSERT_GE(game_->log.LineCount(), 1);
  EXPECT_EQ(game_->log.Line(0), "加食材" + restaurant::DishName(game_->session, 5) + "成功 ！   " +
                                    platform::DateTimeText(platform::EpochSecondsNow()));
  // The refresh the top-up started has been handled inside the click: the
  // world's dish and store show the top-up.
  EXPECT_EQ(refreshed_, refreshes + 1);
  EXPECT_EQ(game_->session.菜2剩余, "2100");
  EXPECT_EQ(game_->session.标签25, "3820");
}

TEST_F(IngredientsTest, TopUpSendsNothingWithoutADishOrWithAFullOne) {
  SignIn();
  struct Case {
    const char* what;
    const char* id;
    const char* remaining;
    const char* level;
  };
  const Case cases[] = {
      {"no dish on sale and no recipe (would be did 0, n -8999)", "0", "9999", "1"},
      {"a dish at the limit (n 0)", "5", "2100", "12"},
      {"a dish above the limit", "5", "2500", "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game_->session.待添加ID = c.id;
    game_->session.待添加数量 = c.remaining;
    game_->session.我的等级 = c.level;
    game_->window.按钮8.Click();
  }
  EXPECT_TRUE(world_.log().Requests(RequestKind::k加食材).empty());
  EXPECT_EQ(game_->log.LineCount(), 0);
}

TEST_F(IngredientsTest, TopUpTheWorldTurnsDownIsSilentAndStartsNoRefresh) {
  SignIn();
  world_.SetReply(RequestKind::k加食材, R"({"e":1})");
  const int refreshes = refreshed_;
  game_->window.按钮8.Click();
  EXPECT_EQ(world_.log().Requests(RequestKind::k加食材).size(), 1u);
  EXPECT_EQ(game_->log.LineCount(), 0);
  EXPECT_EQ(refreshed_, refreshes);
}

TEST_F(IngredientsTest, BuyWindowProposesChecksCropsAndBuys) {
  restaurant_->Update([](RestaurantState& s) {
    s.level = 3;
    s.dishes = {{{7, 40}, {3, 150}, {-1, 0}}};
  });
  SignIn();
  // Recipe rows: 3 (on sale in slot 2, crops 0 and 4), 5 (not on sale, no
  // crops), 7 (slot 1).
  struct Case {
    const char* what;
    int row;
    const char* proposal;
    bool crops;
  };
  const Case cases[] = {
      {"on sale in slot 2 with 150 left at level 3", 0, "1050", true},
      {"not on sale: the whole limit", 1, "1200", false},
      {"on sale in slot 1", 2, "1160", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool ran = false;
    WithBuyWindow(c.row, [&](restaurant::BuyIngredientsWindow& w) {
      ran = true;
      EXPECT_EQ(w.食材编辑框1.text(), c.proposal);
      EXPECT_EQ(w.选择框1.enabled(), c.crops);
      EXPECT_EQ(w.选择框1.checked(), c.crops);
      EXPECT_EQ(game_->window.显示标签.text(), "");
      EXPECT_TRUE(w.农场作物1.enabled());
      w.购买.Click();
    });
    EXPECT_TRUE(ran);
  }
  const auto farm = world_.log().Requests(RequestKind::k农场作物);
  ASSERT_EQ(farm.size(), 3u);
  EXPECT_EQ(farm[0].body, R"({"uin":")" + kQq + R"(","did":3})");
  EXPECT_EQ(farm[0].site, 1);
  const auto bought = world_.log().Requests(RequestKind::k购买食材);
  ASSERT_EQ(bought.size(), 3u);
  EXPECT_EQ(bought[0].body, R"({"id":1,"n":1050,"did":3,"nf":1,"uin":")" + kQq + R"("})");
  EXPECT_EQ(bought[1].body, R"({"id":1,"n":1200,"did":5,"nf":0,"uin":")" + kQq + R"("})");
  EXPECT_EQ(bought[0].site, 1);
  // 1050 portions: 105 coins, halved with crops; 1200: 120; 1160: 116.
  ASSERT_EQ(game_->log.LineCount(), 3);
  const std::string now = platform::DateTimeText(platform::EpochSecondsNow());
  EXPECT_EQ(game_->log.Line(2).substr(0, game_->log.Line(2).size() - now.size()),
            "成功购买食材，共花费52大洋~");
  EXPECT_EQ(game_->log.Line(1).substr(0, game_->log.Line(1).size() - now.size()),
            "成功购买食材，共花费120大洋~");
  EXPECT_EQ(restaurant_->State().coin, 12345 - 52 - 120 - 116);
}

TEST_F(IngredientsTest, LaterFarmCropReplyWithoutCropsLeavesTheCropBoxOn) {
  SignIn();
  // Row 0 is dish 3, which has crops: the box comes on at the opening.
  // The crops are gone by the next 获取可购买数: the box stays on.
  WithBuyWindow(0, [&](restaurant::BuyIngredientsWindow& w) {
    ASSERT_TRUE(w.选择框1.checked());
    restaurant_->Update([](RestaurantState& s) { s.farm_crops.clear(); });
    w.农场作物1.Click();
    EXPECT_EQ(world_.log().Requests(RequestKind::k农场作物).size(), 2u);
    EXPECT_TRUE(w.选择框1.enabled());
    EXPECT_TRUE(w.选择框1.checked());
  });
}

TEST_F(IngredientsTest, TopUpLogNamesTheDishItsRequestToppedUp) {
  restaurant_->Update([](RestaurantState& s) { s.dishes = {{{3, 120}, {5, 80}, {7, 300}}}; });
  SignIn();
  ASSERT_EQ(game_->session.待添加ID, "5");
  // The reply comes late; meanwhile another dish becomes the one to top up,
  // as a refresh nested in the wait shows it. The line names dish 5.
  test_support::ScopedTimeScale real_time(1);
  world_.SetFault(RequestKind::k加食材, sim::Fault::Late(300), 1);
  platform::Timer rechosen("rechosen");
  rechosen.on_tick = [&] {
    rechosen.SetPeriod(0);
    game_->session.待添加ID = "3";
  };
  rechosen.SetPeriod(100);
  game_->window.按钮8.Click();

  ASSERT_EQ(world_.log().Requests(RequestKind::k加食材).size(), 1u);
  EXPECT_EQ(world_.log().Requests(RequestKind::k加食材)[0].Value("did"), "5");
  ASSERT_GE(game_->log.LineCount(), 1);
  EXPECT_EQ(game_->log.Line(0), "加食材" + restaurant::DishName(game_->session, 5) + "成功 ！   " +
                                    platform::DateTimeText(platform::EpochSecondsNow()));
}

TEST_F(IngredientsTest, RetryAfterTheSlotFilledMeanwhileSendsNothing) {
  SignIn();
  ASSERT_NE(game_->session.待添加ID, "0");
  // The first attempt goes unanswered; during its wait the slot fills up,
  // as a refresh nested there would show it. The retry finds nothing to
  // top up, and the start ends before connecting again instead of sending
  // a count of 0 for ever.
  world_.SetFault(RequestKind::k加食材, sim::Fault::NoReply(), 1);
  platform::Timer filled("filled");
  filled.on_tick = [&] {
    filled.SetPeriod(0);
    game_->session.待添加数量 = "2100";
  };
  filled.SetPeriod(500);
  game_->window.按钮8.Click();

  EXPECT_EQ(game_->channels.加食材.attempts(), 1);
  EXPECT_EQ(world_.log().Requests(RequestKind::k加食材).size(), 1u);
  ASSERT_EQ(game_->log.LineCount(), 1);
  EXPECT_EQ(game_->log.Line(0).rfind("请求未发送（加食材）：n 超出范围", 0), 0u) << game_->log.Line(0);
}

TEST_F(IngredientsTest, BuyWithoutAWholeCountSendsNothingAndSaysSo) {
  SignIn();
  WithBuyWindow(0, [&](restaurant::BuyIngredientsWindow& w) {
    for (const char* count : {"", "0", "-5", "12a"}) {
      SCOPED_TRACE(count);
      w.食材编辑框1.SetText(count);
      w.提示标签.SetText("");
      w.购买.Click();
      // In the buy window, where the user looks: it is modal over the
      // main window.
      EXPECT_EQ(w.提示标签.text(), restaurant::kNoPurchaseCount);
      EXPECT_EQ(game_->window.显示标签.text(), "");
    }
    w.食材编辑框1.SetText("5");
    w.购买.Click();
    EXPECT_EQ(w.提示标签.text(), "") << "a count that goes out clears the hint";
    EXPECT_FALSE(w.食材编辑框1.Type("12a")) << "the box takes digits only";
  });
  EXPECT_EQ(world_.log().Requests(RequestKind::k购买食材).size(), 1u);
  EXPECT_EQ(game_->log.LineCount(), 1);
}

TEST_F(IngredientsTest, CountEmptiedDuringThePauseIsNotSent) {
  SignIn();
  WithBuyWindow(0, [&](restaurant::BuyIngredientsWindow& w) {
    w.食材编辑框1.SetText("50");
    // The start pauses 1 s before it connects; the box is emptied then.
    platform::Timer edit("edit");
    edit.on_tick = [&] {
      edit.SetPeriod(0);
      w.食材编辑框1.SetText("");
    };
    edit.SetPeriod(500);
    w.购买.Click();
    EXPECT_EQ(w.提示标签.text(), restaurant::kNoPurchaseCount);
    EXPECT_TRUE(w.购买.enabled());
  });
  EXPECT_TRUE(world_.log().Requests(RequestKind::k购买食材).empty());
  ASSERT_EQ(game_->log.LineCount(), 1);
  EXPECT_EQ(game_->log.Line(0).rfind("请求未发送（购买食材）：n 不是大于0的整数", 0), 0u)
      << game_->log.Line(0);
}

TEST_F(IngredientsTest, PurchaseReplyWithoutCoinsLogsNothing) {
  SignIn();
  for (const char* reply : {R"({"coin":0})", R"({"e":1})", "no json"}) {
    SCOPED_TRACE(reply);
    world_.SetReply(RequestKind::k购买食材, reply);
    WithBuyWindow(0, [&](restaurant::BuyIngredientsWindow& w) { w.购买.Click(); });
  }
  EXPECT_EQ(world_.log().Requests(RequestKind::k购买食材).size(), 3u);
  EXPECT_EQ(game_->log.LineCount(), 0);
}

TEST_F(IngredientsTest, ClosingTheWindowWhileItsRequestRetriesEndsIt) {
  SignIn();
  world_.SetFault(RequestKind::k农场作物, sim::Fault::NoReply());
  // Closes the window once the farm-crop request has been tried twice.
  platform::Timer closer("closer");
  closer.on_tick = [&] {
    if (world_.log().Requests(RequestKind::k农场作物).size() >= 2 && ops_->buy_window.window()) {
      closer.SetPeriod(0);
      ops_->buy_window.window()->RequestClose();
    }
  };
  closer.SetPeriod(50);
  ops_->buy_window.on_ready = [] { ADD_FAILURE() << "no reply came, the window cannot be ready"; };
  game_->window.超级列表框6.SetCurrentRow(0);
  game_->window.超级列表框6.on_double_click();  // returns once the window is closed
  EXPECT_EQ(ops_->buy_window.window(), nullptr);
  const std::size_t tried = world_.log().Requests(RequestKind::k农场作物).size();
  platform::PumpWait(6 * 1000000);  // three more attempts' worth
  EXPECT_EQ(world_.log().Requests(RequestKind::k农场作物).size(), tried);
  world_.faults().ClearAll();
}

TEST_F(IngredientsTest, TheSessionEndingClosesTheWindowAndEndsItsRequests) {
  SignIn();
  world_.SetFault(RequestKind::k购买食材, sim::Fault::NoReply());
  platform::Timer end("end");
  end.on_tick = [&] {
    if (world_.log().Requests(RequestKind::k购买食材).size() >= 2) {
      end.SetPeriod(0);
      ops_->End();  // what the main window's destruction does
    }
  };
  // The purchase's click returns only when its start ends; the session's
  // end makes it return, and then the window is gone.
  ops_->buy_window.on_ready = [&] {
    restaurant::BuyIngredientsWindow* w = ops_->buy_window.window();
    w->购买.Click();
    EXPECT_TRUE(w->destroyed());
  };
  end.SetPeriod(50);
  game_->window.超级列表框6.SetCurrentRow(0);
  game_->window.超级列表框6.on_double_click();
  EXPECT_EQ(ops_->buy_window.window(), nullptr);
  const std::size_t tried = world_.log().Requests(RequestKind::k购买食材).size();
  platform::PumpWait(6 * 1000000);
  EXPECT_EQ(world_.log().Requests(RequestKind::k购买食材).size(), tried);
  world_.faults().ClearAll();
}

TEST_F(IngredientsTest, DoubleClickWithoutARecipeRowOpensNothing) {
  SignIn();
  game_->window.超级列表框6.SetCurrentRow(-1);
  game_->window.超级列表框6.on_double_click();
  EXPECT_EQ(ops_->buy_window.window(), nullptr);
  EXPECT_TRUE(world_.log().Requests(RequestKind::k农场作物).empty());
}

}  // namespace
