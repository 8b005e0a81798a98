// SPDX-License-Identifier: GPL-3.0-or-later
// A list's current row on the rendered widget: only a click on a row or the
// program make a row current; focus moves, page switches, Escape, the arrow
// keys and a refresh of the rows while the list has the focus do not. The
// row Qt shows selected is always the model's current row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "support/rendered_window.h"

namespace {

// A box on the first page and the list alone on the second, as the main
// window has its staff list on "其他信息".
struct TwoPageWindow : platform::Window {
  TwoPageWindow() : platform::Window("TwoPageWindow", "两页", 420, 300) {
    tabs.pages = {"基本信息", "其他信息"};
    Add(tabs, {0, 0, 420, 280});
    Add(edit, {8, 8, 120, 20}, &tabs, 0);
    Add(list, {4, 4, 400, 200}, &tabs, 1);
    list.columns = {{"姓名", 100}, {"ID", 80}};
    menu.items = {{"补充体力", [this] { rows_acted_on.push_back(list.current_row()); }}};
    AddMenu(menu);
    list.on_right_click = [this] { menu.Popup(); };
  }

  void Fill() {
    list.DeleteAllRows();
    for (const char* name : {"小明", "阿福", "小红"}) list.AddRow(name);
  }

  platform::TabControl tabs{"tabs"};
  platform::EditBox edit{"edit"};
  platform::ListView list{"list"};
  platform::PopupMenu menu{"员工操作"};
  std::vector<int> rows_acted_on;  // the current row when the menu's item ran
};

class ListCurrentRowGui : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.Fill();
    ASSERT_TRUE(screen_.Show());
    QApplication::setActiveWindow(screen_.top());
    view_ = screen_.widget<QTableView>("list");
    ASSERT_NE(view_, nullptr);
  }

  void ShowListPage() {
    QTabBar* bar = screen_.widget<QTabWidget>("tabs")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    test_support::ProcessEvents();
    ASSERT_EQ(window_.tabs.current(), 1);
  }

  // The window loses the activation and gets it back: the focused widget
  // sees a focus out and a focus in for that reason.
  void ReactivateWindow() {
    QWidget* top = screen_.top();
    QApplication::setActiveWindow(nullptr);
    test_support::ProcessEvents();
    QApplication::setActiveWindow(top);
    test_support::ProcessEvents();
    ASSERT_TRUE(view_->hasFocus());
  }

  QPoint RowCentre(int row) { return view_->visualRect(view_->model()->index(row, 0)).center(); }

  // The model's current row, and what Qt shows: its current index and its
  // selected rows must name the same row (none for -1).
  void ExpectCurrent(int row) {
    EXPECT_EQ(window_.list.current_row(), row) << "the model's current row";
    const QModelIndex current = view_->selectionModel()->currentIndex();
    EXPECT_EQ(current.isValid() ? current.row() : -1, row) << "Qt's current index";
    const QModelIndexList selected = view_->selectionModel()->selectedRows();
    if (row < 0) {
      EXPECT_TRUE(selected.isEmpty()) << "a row is shown selected";
    } else {
      ASSERT_EQ(selected.size(), 1) << "rows shown selected";
      EXPECT_EQ(selected[0].row(), row) << "the row shown selected";
    }
  }

  TwoPageWindow window_;
  test_support::RenderedWindowFixture screen_{window_};
  QTableView* view_ = nullptr;
};

TEST_F(ListCurrentRowGui, FocusLeftOnTheOtherPageMovesToTheListWithoutARow) {
  window_.tabs.SetCurrent(0);
  auto* edit = screen_.widget<QLineEdit>("edit");
  edit->setFocus(Qt::MouseFocusReason);
  test_support::ProcessEvents();
  ASSERT_TRUE(edit->hasFocus());
  ShowListPage();  // the box is hidden: Qt hands the focus on to the list
  ExpectCurrent(-1);
  // And back and forth again, by the program this time.
  window_.tabs.SetCurrent(0);
  edit->setFocus(Qt::MouseFocusReason);
  window_.tabs.SetCurrent(1);
  test_support::ProcessEvents();
  ExpectCurrent(-1);
}

TEST_F(ListCurrentRowGui, KeysInTheFocusedListChooseNoRow) {
  ShowListPage();
  struct Case {
    const char* what;
    int current;  // set by the program first
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Case cases[] = {
      {"Escape, no row", -1, Qt::Key_Escape, {}},
      {"Down, no row", -1, Qt::Key_Down, {}},
      {"Tab focus then Space, no row", -1, Qt::Key_Space, {}},
      {"Down from row 1", 1, Qt::Key_Down, {}},
      {"Up from row 1", 1, Qt::Key_Up, {}},
      {"End from row 0", 0, Qt::Key_End, {}},
      {"PageDown from row 0", 0, Qt::Key_PageDown, {}},
      {"Escape on row 2", 2, Qt::Key_Escape, {}},
      {"Ctrl+Space on row 1", 1, Qt::Key_Space, Qt::ControlModifier},
      {"a letter on row 0", 0, Qt::Key_A, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window_.list.SetCurrentRow(c.current);
    view_->clearFocus();
    view_->setFocus(Qt::TabFocusReason);
    test_support::ProcessEvents();
    ASSERT_TRUE(view_->hasFocus());
    QTest::keyClick(view_, c.key, c.modifiers);
    test_support::ProcessEvents();
    ExpectCurrent(c.current);
  }

  // What the keys do instead: scroll.
  for (int row = 0; row < 60; ++row) window_.list.AddRow("行");
  window_.list.SetCurrentRow(1);
  QTest::keyClick(view_, Qt::Key_PageDown);
  EXPECT_GT(view_->verticalScrollBar()->value(), 0);
  QTest::keyClick(view_, Qt::Key_Home);
  EXPECT_EQ(view_->verticalScrollBar()->value(), 0);
  ExpectCurrent(1);
}

// A refresh rebuilds the rows under the focused list; Qt forgets that a row
// was ever chosen and, at the next focus in (the window activated again),
// would take the first row.
TEST_F(ListCurrentRowGui, RefreshWhileTheListHasTheFocusChoosesNoRow) {
  ShowListPage();
  QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, RowCentre(1));
  ASSERT_TRUE(view_->hasFocus());
  ExpectCurrent(1);
  window_.Fill();
  test_support::ProcessEvents();
  ExpectCurrent(-1);
  ReactivateWindow();
  ExpectCurrent(-1);

  // The same from a list that had no row chosen when it took the focus.
  view_->clearFocus();
  view_->setFocus(Qt::TabFocusReason);
  window_.Fill();
  ReactivateWindow();
  ExpectCurrent(-1);
}

// The menu of a right click below the rows, closed with Escape or by its
// item: the focus comes back to the list, and still no row is chosen; the
// item, which runs once the menu has closed, acts on no row.
TEST_F(ListCurrentRowGui, MenuClosedWithEscapeLeavesTheListWithoutARow) {
  ShowListPage();
  const QPoint below_rows(RowCentre(2).x(), view_->viewport()->height() - 4);
  for (int round = 0; round < 2; ++round) {
    QTest::mouseClick(view_->viewport(), Qt::RightButton, {}, below_rows);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    if (round == 0) {
      QTest::keyClick(menu, Qt::Key_Escape);
    } else {
      QTest::mouseClick(menu, Qt::LeftButton, {},
                        menu->actionGeometry(menu->actions()[0]).center());
    }
    test_support::ProcessEvents();
    ExpectCurrent(-1);
  }
  EXPECT_EQ(window_.rows_acted_on, std::vector<int>{-1});
}

TEST_F(ListCurrentRowGui, ClicksAndTheProgramChooseTheRowAndQtShowsIt) {
  ShowListPage();
  int lefts = 0, rights = 0, row_at_right = -2;
  window_.list.on_left_click = [&] { ++lefts; };
  window_.list.on_right_click = [&] {
    ++rights;
    row_at_right = window_.list.current_row();
  };

  // The press already makes the row current, before the click reports.
  QTest::mousePress(view_->viewport(), Qt::LeftButton, {}, RowCentre(2));
  ExpectCurrent(2);
  EXPECT_EQ(lefts, 0);
  QTest::mouseRelease(view_->viewport(), Qt::LeftButton, {}, RowCentre(2));
  EXPECT_EQ(lefts, 1);
  ExpectCurrent(2);

  // A Ctrl+click on the current row keeps it, shown selected.
  QTest::mouseClick(view_->viewport(), Qt::LeftButton, Qt::ControlModifier, RowCentre(2));
  ExpectCurrent(2);

  // A right click chooses its row before the menu's slot runs.
  QTest::mouseClick(view_->viewport(), Qt::RightButton, {}, RowCentre(0));
  EXPECT_EQ(rights, 1);
  EXPECT_EQ(row_at_right, 0);
  ExpectCurrent(0);

  // A click below the last row chooses none.
  QTest::mouseClick(view_->viewport(), Qt::LeftButton, {},
                    QPoint(RowCentre(2).x(), view_->viewport()->height() - 4));
  ExpectCurrent(-1);

  window_.list.SetCurrentRow(1);
  ExpectCurrent(1);
  window_.list.InsertTop("新人");
  ExpectCurrent(2);
  window_.list.SetCurrentRow(-1);
  ExpectCurrent(-1);
}

}  // namespace
