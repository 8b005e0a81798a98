// SPDX-License-Identifier: GPL-3.0-or-later
// "其他信息" as the user sees it with the staff list and the talent market
// filled from the practice world, and the two popup menus of those lists,
// each with a screenshot; a hire chosen from the real menu goes out with
// its arrangement.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QMenu>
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
#include "support/practice_client.h"
#include "support/rendered_window.h"
#include "support/session_screen.h"

namespace {

// Checks the staff list and the talent market side by side, along with the popup menu each one
// opens. SetUp fills both from the practice world in a fixed order: the staff refresh by 按钮2 must
// have delivered its three rows before 按钮10 asks for the market. The tests then address people by
// row, so the order in the practice state decides who is meant. RightClick opens a menu and
// SaveMenu pictures it, while the world's request log shows what a chosen entry really sent.
class StaffScreens : public test_support::SessionScreenTest {
 protected:
  void SetUp() override {
    sim::RestaurantState state;
    state.staff = {{"10001", 2, 43200, 30000, "小明", 0},
                   {"10002", 1, 0, 20000, "小红", 0},
                   {"90001", 0, 21600, 9000, "阿福", 1}};
    state.market = {{"30001", "小王", 300}, {"30002", "小李", 450}, {"30003", "阿强", 520}};
    restaurant_ = sim::InstallRestaurant(world_.replies(), state);
    StartSession();
    ASSERT_TRUE(ShowScreen());
    game_->window.选择夹1.SetCurrent(1);

    QTest::mouseClick(screen_->widget<QPushButton>("按钮2"), Qt::LeftButton);
    // Three is the number of staff set above; the market is asked for only once they have all
    // arrived.
    ASSERT_TRUE(
        platform::PumpUntil([&] { return game_->window.超级列表框2.RowCount() == 3; }, 20000));
    QTest::mouseClick(screen_->widget<QPushButton>("按钮10"), Qt::LeftButton);
    test_support::ProcessEvents();
  }

  QTableView* list(const char* name) { return screen_->widget<QTableView>(name); }

  // Right-clicks row `row` of the list and returns the menu that popped up.
  QMenu* RightClick(const char* name, int row) {
    QTableView* view = list(name);
    // Aims at column 0 because it is visible in both lists; a hidden column has no area to click.
    QTest::mouseClick(view->viewport(), Qt::RightButton, {},
                      view->visualRect(view->model()->index(row, 0)).center());
    // Null when no popup opened or the popup is not a QMenu, so callers check the result before
    // using it.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }

  bool SaveMenu(QMenu* menu, const char* file) {
    test_support::ProcessEvents();
    // False when the picture could not be written, which fails the caller's expectation.
    return menu->grab().save(QString::fromStdString(test_support::ScreenshotPath(file)));
  }

  std::shared_ptr<sim::PlayerRestaurant> restaurant_;
};

TEST_F(StaffScreens, OtherInfoShowsTheStaffAndTheMarket) {
  ASSERT_EQ(list("超级列表框5")->model()->rowCount(), 3);
  EXPECT_EQ(CellShown("超级列表框5", 0, 0), QStringLiteral("小王"));
  // Column numbers are the model's and count the hidden column 1, so 阿强's 520 is in column 2.
  EXPECT_EQ(CellShown("超级列表框5", 2, 2), QStringLiteral("520"));
  EXPECT_TRUE(list("超级列表框5")->isColumnHidden(1)) << "the QQ number is not shown";
  ASSERT_EQ(list("超级列表框2")->model()->rowCount(), 3);
  EXPECT_EQ(CellShown("超级列表框2", 1, 0), QStringLiteral("小红"));
  // 小红 has job 1 in the practice state, shown as 厨师; the hire in the other test sends the same
  // value.
  EXPECT_EQ(CellShown("超级列表框2", 1, 8), QStringLiteral("厨师"));
  EXPECT_TRUE(screen_->widget<QPushButton>("按钮10")->isEnabled());
  EXPECT_TRUE(screen_->Screenshot("staff_other_info.png", 1));
}

TEST_F(StaffScreens, TheTwoMenusAndAHireChosenFromOne) {
  QMenu* staff_menu = RightClick("超级列表框2", 1);
  ASSERT_NE(staff_menu, nullptr);
  // Fatal on a wrong size, because the lines below index into the actions.
  ASSERT_EQ(staff_menu->actions().size(), 2);
  EXPECT_EQ(staff_menu->actions()[0]->text(), QStringLiteral("补充体力"));
  EXPECT_EQ(staff_menu->actions()[1]->text(), QStringLiteral("解雇"));
  EXPECT_TRUE(SaveMenu(staff_menu, "staff_menu.png"));
  // Only one popup may be open when the next right click comes, or activePopupWidget could return
  // this menu again.
  staff_menu->close();

  QMenu* market_menu = RightClick("超级列表框5", 2);
  ASSERT_NE(market_menu, nullptr);
  ASSERT_EQ(market_menu->actions().size(), 3);
  EXPECT_EQ(market_menu->actions()[0]->text(), QStringLiteral("雇好友并安排为服务员"));
  EXPECT_EQ(market_menu->actions()[1]->text(), QStringLiteral("雇好友并安排为厨师"));
  EXPECT_EQ(market_menu->actions()[2]->text(), QStringLiteral("安排"));
  // The right click must also make its row current: row 2 is 阿强, number 30003, the person the
  // request below has to name.
  EXPECT_EQ(game_->window.超级列表框5.current_row(), 2);
  EXPECT_TRUE(SaveMenu(market_menu, "market_menu.png"));

  // Hire 阿强 as a cook through the menu; the arrangement follows.
  market_menu->actions()[1]->trigger();
  // Counts the whole log, so the two lines must be the only ones written since the session began.
  ASSERT_TRUE(platform::PumpUntil([&] { return game_->log.LineCount() == 2; }, 20000));
  // Exactly one request: a hire sent twice would fail here.
  EXPECT_EQ(world_.log().Requests(sim::RequestKind::k雇佣好友).size(), 1u);
  const auto arranged = world_.log().Requests(sim::RequestKind::k安排工作);
  ASSERT_EQ(arranged.size(), 1u);
  // 30003 is the market's third entry, which ties the request to the row that was clicked.
  EXPECT_EQ(arranged[0].Value("fuin"), "30003");
  EXPECT_EQ(arranged[0].Value("job"), "1");
  EXPECT_TRUE(screen_->Screenshot("staff_after_hire.png", 1));
}

}  // namespace
