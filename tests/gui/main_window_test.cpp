// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the user sees it: rendered offscreen with its pages,
// captions, lists and log; clicks, typing and right clicks on the real
// widgets reach the model's slots.
#include "shell/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>
#include <string>

#include "platform/qt/renderer.h"
#include "platform/qt/renderer_access.h"
#include "shell/operations_log.h"
#include "support/rendered_window.h"

namespace {

// The main window is rendered here without an application behind it, so a slot does what the test
// assigns to it. Tests act on one side and check the other: they click or type on the widgets from
// screen_ and read the model in window_, or change the model and read the widgets.
class MainWindowGui : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(screen_.Show()); }

  QWidget* top() { return screen_.top(); }
  QTabWidget* tabs() { return screen_.widget<QTabWidget>("选择夹1"); }
  QTableView* list(const char* name) { return screen_.widget<QTableView>(name); }

  // window_ has to stay above screen_: the rendering is built from the window and must be
  // destroyed before it.
  shell::MainWindow window_;
  test_support::RenderedWindowFixture screen_{window_};
};

// The text a user reads on the widget of a control, whatever its kind.
QString ShownText(QWidget* widget) {
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
  return widget->accessibleName();  // a chart's title, which it paints
}

// The game's three pages, then the program's own "统计".
TEST_F(MainWindowGui, WindowHasItsSizeTitleAndFourPages) {
  EXPECT_EQ(top()->size(), QSize(611, 530));  // inside the 617 × 571 frame
  EXPECT_EQ(top()->windowTitle(), QStringLiteral(" Ladlewise"));
  EXPECT_FALSE(top()->windowIcon().isNull());
  ASSERT_NE(tabs(), nullptr);
  EXPECT_EQ(tabs()->geometry(), QRect(0, 0, 611, 530));
  ASSERT_EQ(tabs()->count(), 4);
  EXPECT_EQ(tabs()->tabText(0), QStringLiteral("基本信息"));
  EXPECT_EQ(tabs()->tabText(1), QStringLiteral("其他信息"));
  EXPECT_EQ(tabs()->tabText(2), QStringLiteral("挂机设置"));
  EXPECT_EQ(tabs()->tabText(3), QStringLiteral("统计"));
}

TEST_F(MainWindowGui, EveryControlSitsOnItsPageWithItsCaption) {
  for (platform::Control* control : window_.controls()) {
    SCOPED_TRACE(control->name());
    QWidget* widget = screen_.widget(control->name());
    ASSERT_NE(widget, nullptr);
    const platform::Geometry& g = control->geometry;
    EXPECT_EQ(widget->geometry(), QRect(g.x, g.y, g.width, g.height));
    QWidget* parent = control->tab ? tabs()->widget(control->page) : top();
    EXPECT_EQ(widget->parentWidget(), parent);
    if (control->kind() != platform::ControlKind::kListView &&
        control->kind() != platform::ControlKind::kTabControl) {
      EXPECT_EQ(ShownText(widget), QString::fromUtf8(control->text()));
    }
  }
  // A few captions spelled out, so that a wrong text conversion shows.
  struct Caption {
    const char* control;
    QString text;
  };
  const Caption captions[] = {
      {"标签1", QStringLiteral("我的餐馆：")}, {"按钮2", QStringLiteral("刷自己")},
      {"按钮1", QStringLiteral("开始挂机")},   {"显示标签", QStringLiteral("双击菜名购买")},
      {"分组框3", QStringLiteral("扫描设置")}, {"自动加食材", QStringLiteral("自动加食材")},
      {"编辑框3", QStringLiteral("120")},      {"标签14", QStringLiteral("是否可以蹭饭")},
  };
  for (const Caption& caption : captions) {
    EXPECT_EQ(ShownText(screen_.widget(caption.control)), caption.text) << caption.control;
  }
  EXPECT_TRUE(screen_.widget<QCheckBox>("选择框1")->isChecked());
}

TEST_F(MainWindowGui, ListsShowTheirHeadingsAndHideZeroWidthColumns) {
  for (const char* name :
       {"超级列表框3", "超级列表框2", "超级列表框5", "超级列表框6", "超级列表框4"}) {
    SCOPED_TRACE(name);
    const auto* model = window_.FindAs<platform::ListView>(name);
    QTableView* view = list(name);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->horizontalHeader()->isHidden());
    ASSERT_EQ(view->model()->columnCount(), static_cast<int>(model->columns.size()));
    for (int column = 0; column < static_cast<int>(model->columns.size()); ++column) {
      EXPECT_EQ(view->model()->headerData(column, Qt::Horizontal).toString(),
                QString::fromUtf8(model->columns[column].heading));
      // A width of 0 in the model means a hidden column. It still counts as a column and keeps its
      // heading, but its width on the widget is not compared.
      const int width = model->columns[column].width;
      EXPECT_EQ(view->isColumnHidden(column), width == 0) << column;
      if (width > 0) {
        EXPECT_EQ(view->columnWidth(column), width) << column;
      }
    }
  }
  EXPECT_EQ(list("超级列表框4")->model()->headerData(0, Qt::Horizontal).toString(),
            QStringLiteral("操作记录"));
  // The loop only compares the widget with the model, so a wrong width in the model itself would
  // pass there. These two columns are held to fixed values.
  EXPECT_TRUE(list("超级列表框3")->isColumnHidden(5));  // 经验1
  EXPECT_EQ(list("超级列表框2")->columnWidth(4), 110);  // 体力剩余时间
}

TEST_F(MainWindowGui, LogLiesOverTheTabAreaOnEveryPage) {
  QTableView* log = list("超级列表框4");
  for (int page = 0; page < 3; ++page) {
    window_.选择夹1.SetCurrent(page);
    EXPECT_EQ(tabs()->currentIndex(), page);
    EXPECT_TRUE(log->isVisible());
    // Whatever sits under the log's middle on this page, the log is on top.
    QWidget* hit = top()->childAt(300, 460);
    EXPECT_TRUE(hit == log || log->isAncestorOf(hit)) << page;
  }
}

TEST_F(MainWindowGui, ScreenshotOfEachPage) {
  window_.超级列表框4.InsertTop("示例操作记录2024年1月2日3时4分5秒");
  window_.超级列表框3.AddRow("好友甲");
  // The list was empty before AddRow(), so the new friend is row 0.
  window_.超级列表框3.SetCell(0, 6, "可以蹭饭");
  int page = 0;
  for (const std::string& title : window_.选择夹1.pages) {
    const std::string file = "main-" + title + ".png";
    ASSERT_TRUE(screen_.Screenshot(file, page)) << file;
    const std::string path = test_support::ScreenshotPath(file);
    const QImage image(QString::fromUtf8(path));
    EXPECT_EQ(image.size(), QSize(611, 530)) << path;
    ++page;
  }
  // The pictures leave the page the user looks at as it was.
  EXPECT_EQ(window_.选择夹1.current(), 0);
  EXPECT_EQ(tabs()->currentIndex(), 0);
  // The window has pages 0 to 3, so 4 names no page and the call has to report failure.
  EXPECT_FALSE(screen_.Screenshot("none.png", 4));
}

TEST_F(MainWindowGui, ClickOnAButtonReachesItsSlotWhileEnabled) {
  int clicks = 0;
  window_.按钮2.on_click = [&] { ++clicks; };
  auto* button = screen_.widget<QPushButton>("按钮2");
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  // The model's change must reach the widget at once, as no events are processed before the check.
  // The second click then leaves the count at 1.
  window_.按钮2.SetEnabled(false);
  EXPECT_FALSE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(MainWindowGui, PeriodBoxesRefuseLetters) {
  window_.选择夹1.SetCurrent(2);
  int changes = 0;
  window_.编辑框1.on_changed = [&] { ++changes; };
  auto* edit = screen_.widget<QLineEdit>("编辑框1");
  edit->setFocus();
  // The cursor goes behind the text already there without selecting it, so the keys append. The
  // box starts with "30", and of "a1b-2 " only the 1 and the 2 are taken, which gives "3012".
  edit->end(false);
  QTest::keyClicks(edit, "a1b-2 ");
  EXPECT_EQ(edit->text(), QStringLiteral("3012"));
  EXPECT_EQ(window_.编辑框1.text(), "3012");
  // The slot runs once for each accepted digit and not for the four refused characters.
  EXPECT_EQ(changes, 2);
  // Emptying the box is allowed (it counts as 0 where it is read).
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(window_.编辑框1.text(), "");
}

TEST_F(MainWindowGui, RightClickOnTheStaffListOpensItsMenu) {
  platform::qt::BindMenu(window_.员工操作);
  int dismissed = 0;
  window_.员工操作.items[1].on_click = [&] { ++dismissed; };
  window_.超级列表框2.on_right_click = [&] { window_.员工操作.Popup(); };
  window_.选择夹1.SetCurrent(1);
  QTableView* staff = list("超级列表框2");

  struct Case {
    int rows;
    int click_row;  // -1: below the rows
    int current;
  };
  // The three cases are an empty list, a click on the middle one of three rows, and a click below
  // three rows. The menu opens each time, and only the second click leaves a current row.
  for (const Case& c : {Case{0, -1, -1}, Case{3, 1, 1}, Case{3, -1, -1}}) {
    SCOPED_TRACE(c.rows);
    window_.超级列表框2.DeleteAllRows();
    for (int i = 0; i < c.rows; ++i) window_.超级列表框2.AddRow("员工" + std::to_string(i));
    // The view has to lay out the new rows before visualRect() can give the place of one.
    test_support::ProcessEvents();
    // The count runs on over the rounds, so each round compares with its own starting value.
    const int before = window_.员工操作.popup_count();
    const QPoint at = c.click_row >= 0
                          ? staff->visualRect(staff->model()->index(c.click_row, 0)).center()
                          : QPoint(20, staff->viewport()->height() - 5);
    QTest::mouseClick(staff->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(window_.员工操作.popup_count(), before + 1);
    EXPECT_EQ(window_.超级列表框2.current_row(), c.current);
    // Popup() returns while the menu is still open, so the test can find it as the active popup.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("补充体力"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("解雇"));
    // The menu is closed so that the next round's click reaches the list and the next active popup
    // is a new one.
    menu->close();
  }
  // Choosing an item runs its slot, from the event loop.
  QTest::mouseClick(staff->viewport(), Qt::RightButton, {}, QPoint(20, 30));
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  menu->actions()[1]->trigger();
  // The slot has not run yet, since trigger() only queues it. It runs when the events are
  // processed on the next line.
  EXPECT_EQ(dismissed, 0);
  test_support::ProcessEvents();
  EXPECT_EQ(dismissed, 1);
}

TEST_F(MainWindowGui, LeftClickOnAFriendSetsTheRowBeforeTheSlot) {
  for (const char* name : {"好友甲", "好友乙"}) window_.超级列表框3.AddRow(name);
  // -2 is neither a row nor the -1 for no row, so a slot that did not run can be told from one
  // that saw no row.
  int row_seen = -2;
  window_.超级列表框3.on_left_click = [&] { row_seen = window_.超级列表框3.current_row(); };
  QTableView* friends = list("超级列表框3");
  test_support::ProcessEvents();
  QTest::mouseClick(friends->viewport(), Qt::LeftButton, {},
                    friends->visualRect(friends->model()->index(1, 0)).center());
  // The slot stores the row while it runs, so a 1 here proves that the row was set before the slot
  // was called.
  EXPECT_EQ(row_seen, 1);
  EXPECT_EQ(friends->currentIndex().row(), 1);
  QTest::mouseClick(friends->viewport(), Qt::LeftButton, {},
                    QPoint(10, friends->viewport()->height() - 4));
  // A click below the last row runs the slot too, this time with no current row, and Qt's own
  // current index is cleared with it.
  EXPECT_EQ(row_seen, -1);
  EXPECT_FALSE(friends->currentIndex().isValid());
}

TEST_F(MainWindowGui, LogOfAHundredThousandLinesShowsTheNewestOnTop) {
  shell::OperationsLog log(window_.超级列表框4);
  constexpr int kLines = 100000;
  for (int i = 0; i < kLines; ++i) {
    log.Insert("操作" + std::to_string(i));
    // The program handles events between lines; do it now and then here.
    if (i % 10000 == 0) test_support::ProcessEvents();
  }
  test_support::ProcessEvents();
  QTableView* view = list("超级列表框4");
  ASSERT_EQ(view->model()->rowCount(), kLines);
  // The point lies in the topmost visible row. Finding row 0 there means the view stayed at the
  // top while the rows were inserted.
  const QModelIndex shown = view->indexAt(QPoint(5, 5));
  ASSERT_TRUE(shown.isValid());
  EXPECT_EQ(shown.row(), 0);
  EXPECT_EQ(shown.data().toString(), QStringLiteral("操作99999"));
  // The first line inserted has moved down to the last row, so no line was dropped on the way.
  EXPECT_EQ(view->model()->index(kLines - 1, 0).data().toString(), QStringLiteral("操作0"));
  EXPECT_TRUE(screen_.Screenshot("main-log.png"));
}

}  // namespace
