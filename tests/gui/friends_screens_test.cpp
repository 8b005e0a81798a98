// SPDX-License-Identifier: GPL-3.0-or-later
// The friends as the user sees them: the real widgets on the offscreen
// platform, both friend lists filled by a click on 按钮11 against the
// practice world's friends, then a click on a row that visits, eats and
// cleans, with screenshots of the pages.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>
#include <string>

#include "app/bindings.h"
#include "app/game.h"
#include "app/operations.h"
#include "ladlewise_sim/test_world.h"
#include "ladlewise_sim/world_friends.h"
#include "platform/pump.h"
#include "support/practice_client.h"
#include "support/rendered_window.h"
#include "support/session_screen.h"

namespace {

class FriendsScreens : public test_support::SessionScreenTest {
 protected:
  void SetUp() override {
    sim::FriendsState state = sim::QuietFriends();
    sim::FriendRestaurantState& r = state.friends[2].restaurant;  // 小刚, 空间
    r.name = "小刚饭庄";
    r.ingredients = 39;
    r.garbage = "0,1~12345678901,4,7~";
    state.friends[2].ts = 1;
    sim::InstallFriends(world_.replies(), state);

    StartSession();
    ASSERT_TRUE(ShowScreen());
  }

  QString Cell(int row, int column) { return CellShown("超级列表框3", row, column); }
};

TEST_F(FriendsScreens, BothListsWithTheirMarksThenTheLabelsOfAVisit) {
  QTest::mouseClick(screen_->widget<QPushButton>("按钮11"), Qt::LeftButton);
  ASSERT_TRUE(platform::PumpUntil([&] { return game_->log.LineCount() >= 2; }, 20000));
  test_support::ProcessEvents();

  QTableView* view = screen_->widget<QTableView>("超级列表框3");
  ASSERT_EQ(view->model()->rowCount(), 4);
  EXPECT_EQ(Cell(0, 0), QStringLiteral("小明"));
  EXPECT_EQ(Cell(0, 6), QStringLiteral("可以蹭饭了"));
  EXPECT_EQ(Cell(0, 7), QStringLiteral("校友"));
  EXPECT_EQ(Cell(1, 6), QStringLiteral("可以挖墙角"));
  EXPECT_EQ(Cell(2, 0), QStringLiteral("小刚"));
  EXPECT_EQ(Cell(2, 7), QStringLiteral("空间"));
  EXPECT_EQ(Cell(3, 1), QStringLiteral("湘"));
  EXPECT_TRUE(screen_->Screenshot("friends_lists.png", 0));

  // A click on 小刚's row visits him: a meal, one friend cleaning, one
  // public cleaning.
  const QRect row = view->visualRect(view->model()->index(2, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
  ASSERT_TRUE(platform::PumpUntil([&] { return game_->log.LineCount() >= 5; }, 20000));
  test_support::ProcessEvents();
  EXPECT_EQ(game_->window.超级列表框3.current_row(), 2);
  EXPECT_EQ(Shown("标签6"), QStringLiteral("小刚"));
  EXPECT_EQ(Shown("标签12"), QStringLiteral("小刚饭庄"));
  EXPECT_EQ(Shown("标签14"), QStringLiteral("可以蹭饭"));
  EXPECT_EQ(Shown("今经验"), QStringLiteral("20"));
  EXPECT_EQ(Shown("今金币"), QStringLiteral("150"));
  EXPECT_TRUE(screen_->Screenshot("friends_after_visit.png", 0));
  EXPECT_TRUE(screen_->Screenshot("friends_after_visit_settings.png", 2));
  // The same window made larger: the lists and the log take the room.
  game_->window.Resize(900, 720);
  EXPECT_TRUE(screen_->Screenshot("main-larger.png", 0));
  EXPECT_TRUE(screen_->Screenshot("main-larger-其他信息.png", 1));
}

}  // namespace
