// SPDX-License-Identifier: GPL-3.0-or-later
// The own restaurant as the user sees it after a refresh: the real widgets
// on the offscreen platform, driven by clicks on 按钮12 and 按钮2 against
// the practice world, with a screenshot of each page.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>
#include <string>

#include "app/bindings.h"
#include "app/game.h"
#include "app/operations.h"
#include "ladlewise_sim/test_world.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/pump.h"
#include "platform/qt/renderer.h"
#include "platform/qt/renderer_access.h"
#include "restaurant/dish_table.h"
#include "support/practice_client.h"
#include "support/rendered_window.h"
#include "support/session_screen.h"

namespace {

// Fixture that installs a made-up restaurant in the practice world, starts a session and renders
// the main window. The tests click the real buttons, then wait on handled_ before they read any
// widget, because the figures are there only once the refresh has been handled.
class RestaurantScreens : public test_support::SessionScreenTest {
 protected:
  void SetUp() override {
    sim::RestaurantState state;
    state.name = "练习餐厅";
    // Each slot is a recipe number and the portions left. The first two come out as 鱼香茄子 with 120
    // and 麻婆豆腐 with 45; -1 marks the empty third slot.
    state.dishes = {{{7, 120}, {10, 45}, {-1, 0}}};
    // The order counts: the tests expect recipe 10 at row 1 of the recipe list and recipe 95 at
    // row 3.
    state.recipes = {7, 10, 12, 95};
    state.staff = {{"10001", 2, 43200, 600, "小明", 0},
                   {"10002", 1, 0, 30000, "小红", 0},
                   {"90001", 0, 21600, -50, "阿福", 1}};
    restaurant_ = sim::InstallRestaurant(world_.replies(), state);

    StartSession();
    // Puts a counter in place of the automatic actions, so a refresh that gets this far raises
    // handled_ and does nothing more here.
    ops_->own_refresh.automatic_actions = [this](const restaurant::OwnRestaurantReply&,
                                                 const restaurant::TopUpChain&) { ++handled_; };
    ASSERT_TRUE(ShowScreen());
  }

  std::shared_ptr<sim::PlayerRestaurant> restaurant_;
  // Starts at 0 for each test, since gtest builds a new fixture every time; any value above 0
  // therefore comes from that test's own refresh.
  int handled_ = 0;
};

TEST_F(RestaurantScreens, PagesAfterARefreshShowEveryFigureAndBothLists) {
  // Recipes first, as after a login: slot 3 is empty and offers recipe 3.
  QTest::mouseClick(screen_->widget<QPushButton>("按钮12"), Qt::LeftButton);
  QTest::mouseClick(screen_->widget<QPushButton>("按钮2"), Qt::LeftButton);
  ASSERT_TRUE(platform::PumpUntil([&] { return handled_ > 0; }, 20000));
  // Lets the widgets handle what the refresh left pending before their texts are read.
  test_support::ProcessEvents();

  EXPECT_EQ(Shown("标签2"), QStringLiteral("练习餐厅"));
  EXPECT_EQ(Shown("标签4"), QStringLiteral("12级 经验：3400/5000"));
  EXPECT_EQ(Shown("标签8"), QStringLiteral("12345"));
  EXPECT_EQ(Shown("标签9"), QStringLiteral("川"));
  EXPECT_EQ(Shown("标签16"), QStringLiteral("鱼香茄子"));
  EXPECT_EQ(Shown("菜1剩余"), QStringLiteral("120"));
  EXPECT_EQ(Shown("标签19"), QStringLiteral("麻婆豆腐"));
  EXPECT_EQ(Shown("菜2剩余"), QStringLiteral("45"));
  EXPECT_EQ(Shown("标签22"), QStringLiteral("宫保鸡丁"));
  EXPECT_EQ(Shown("菜3剩余"), QStringLiteral("0"));
  EXPECT_EQ(Shown("标签25"), QStringLiteral("1800"));
  EXPECT_EQ(Shown("最少剩余"), QStringLiteral("25"));
  EXPECT_TRUE(screen_->widget<QPushButton>("按钮2")->isEnabled());

  QTableView* staff = screen_->widget<QTableView>("超级列表框2");
  ASSERT_EQ(staff->model()->rowCount(), 3);
  EXPECT_EQ(CellShown("超级列表框2", 0, 0), QStringLiteral("小明"));
  // 86400 is twice 43200, hence the 200%.
  EXPECT_EQ(CellShown("超级列表框2", 1, 3), QStringLiteral("86400(200%)"));
  EXPECT_EQ(CellShown("超级列表框2", 2, 8), QStringLiteral("未分配"));
  QTableView* recipes = screen_->widget<QTableView>("超级列表框6");
  ASSERT_EQ(recipes->model()->rowCount(), 4);
  EXPECT_EQ(CellShown("超级列表框6", 3, 0), QStringLiteral("菠萝咕噜肉"));
  EXPECT_EQ(CellShown("超级列表框6", 3, 1), QStringLiteral("95"));

  EXPECT_TRUE(screen_->Screenshot("restaurant_basic_info.png", 0));
  EXPECT_TRUE(screen_->Screenshot("restaurant_other_info.png", 1));
}

TEST_F(RestaurantScreens, DoubleClickOnARecipeOpensTheBuyWindowWithItsProposal) {
  QTest::mouseClick(screen_->widget<QPushButton>("按钮12"), Qt::LeftButton);
  QTest::mouseClick(screen_->widget<QPushButton>("按钮2"), Qt::LeftButton);
  ASSERT_TRUE(platform::PumpUntil([&] { return handled_ > 0; }, 20000));
  test_support::ProcessEvents();
  QTableView* recipes = screen_->widget<QTableView>("超级列表框6");
  ASSERT_EQ(recipes->model()->rowCount(), 4);
  // The page with the recipe list has to be in front and laid out before a click can be aimed at
  // one of its rows.
  game_->window.选择夹1.SetCurrent(1);
  test_support::ProcessEvents();

  std::unique_ptr<test_support::RenderedWindowFixture> buy;
  QString hint;
  // Runs before on_ready, which needs the fixture made here. The hint is copied now, while the
  // ingredients are still being fetched, and compared after the window has closed.
  ops_->buy_window.window_created = [&](platform::Window& w) {
    buy = std::make_unique<test_support::RenderedWindowFixture>(w);
    hint = Shown("显示标签");
  };
  // Both flags start false, so the test also fails if on_ready is never called or an ASSERT leaves
  // the lambda early.
  bool shot = false;
  bool closed_by_escape = false;
  ops_->buy_window.on_ready = [&] {
    ASSERT_TRUE(test_support::ShowAndWait(buy->top()));
    EXPECT_TRUE(buy->top()->isModal());
    // The title names the recipe double-clicked.
    EXPECT_EQ(buy->top()->windowTitle(), QStringLiteral("购买食材 - 麻婆豆腐"));
    // Recipe 10 is on sale in slot 2 with 45 left; level 12: 2100 - 45.
    EXPECT_EQ(buy->widget<QLineEdit>("食材编辑框1")->text(), QStringLiteral("2055"));
    QCheckBox* crops = buy->widget<QCheckBox>("选择框1");
    EXPECT_TRUE(crops->isEnabled());
    EXPECT_TRUE(crops->isChecked());
    EXPECT_EQ(crops->text(), QStringLiteral("是否使用农场作物"));
    EXPECT_EQ(buy->widget<QPushButton>("购买")->text(), QStringLiteral("购   买"));
    shot = buy->Screenshot("buy_ingredients_window.png");
    // Esc closes it, wherever the focus is in it.
    QTest::keyClick(buy->widget<QLineEdit>("食材编辑框1"), Qt::Key_Escape);
    closed_by_escape = ops_->buy_window.window()->destroyed();
    // If Esc did not work, the window is closed this way so that the test can go on;
    // closed_by_escape stays false and still reports the failure.
    if (!closed_by_escape) ops_->buy_window.window()->RequestClose();
  };
  // Row 1 holds recipe 10, 麻婆豆腐. visualRect() answers in viewport coordinates, so the double click
  // goes to the viewport, not to the table itself.
  const QPoint at = recipes->visualRect(recipes->model()->index(1, 0)).center();
  QTest::mouseDClick(recipes->viewport(), Qt::LeftButton, {}, at);
  test_support::ProcessEvents();
  EXPECT_EQ(game_->window.超级列表框6.current_row(), 1);
  EXPECT_EQ(hint, QStringLiteral("正在获取食材信息，请稍等........"));
  EXPECT_TRUE(shot);
  EXPECT_TRUE(closed_by_escape);
  EXPECT_EQ(ops_->buy_window.window(), nullptr);
  buy.reset();
}

}  // namespace
