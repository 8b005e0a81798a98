// SPDX-License-Identifier: GPL-3.0-or-later
// A list's cells and scroll bars as the rendered widget paints them: pixel
// for pixel what Qt's own item painting and plain scroll bars show for the
// same rows, texts that fit and texts elided, an empty cell, the chosen row,
// with and without the focus, the bars after each change of the rows and of
// the scrolled position.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <memory>
#include <string>

#include "platform/controls.h"
#include "platform/qt/list_view_paint.h"
#include "support/rendered_window.h"

namespace {

struct ListWindow : platform::Window {
  ListWindow() : platform::Window("ListWindow", "列表", 420, 240) {
    Add(list, {4, 4, 400, 220});
    // The third column is narrow enough to elide most texts.
    list.columns = {{"好友名称", 90}, {"菜系", 40}, {"可否操作标记", 46}, {"ID", 0}, {"类型", 200}};
    const char* rows[][5] = {
        {"小明", "川", "可以蹭饭了", "1", "校友"},
        {"Abc 123 xyz", "", "可以挖墙角", "2", "空间"},
        {"", "湘", "", "3", ""},
        {"一个很长很长很长很长的名字", "粤", "x", "4", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"},
        {"g|y Åj", "鲁", "iiiiiiiiiiiiiiiiiii", "5", "1234567890"},
    };
    for (const auto& row : rows) {
      const int r = list.AddRow(row[0]);
      for (int column = 1; column < 5; ++column) list.SetCell(r, column, row[column]);
    }
  }
  platform::ListView list{"list"};
};

class ListCellsGui : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen_.Show());
    QApplication::setActiveWindow(screen_.top());
    view_ = screen_.widget<QTableView>("list");
    ASSERT_NE(view_, nullptr);
    // Under another style the list leaves its cells to Qt: nothing compared.
    ASSERT_TRUE(platform::qt::PaintsAsFusion(*view_));
  }

  QImage Cells() {
    test_support::ProcessEvents();
    return view_->viewport()->grab().toImage();
  }

  // The cells as the list paints them, then as Qt's plain item delegate does.
  void ExpectTheLookOfQtsOwnCells(const char* what) {
    SCOPED_TRACE(what);
    QAbstractItemDelegate* own = view_->itemDelegate();
    const QImage painted = Cells();
    QStyledItemDelegate plain;
    view_->setItemDelegate(&plain);
    const QImage reference = Cells();
    view_->setItemDelegate(own);
    ASSERT_EQ(painted.size(), reference.size());
    EXPECT_TRUE(painted == reference);
  }

  ListWindow window_;
  test_support::RenderedWindowFixture screen_{window_};
  QTableView* view_ = nullptr;
};

TEST_F(ListCellsGui, CellsLookAsQtPaintsThem) {
  ExpectTheLookOfQtsOwnCells("no row chosen");
  window_.list.SetCurrentRow(3);
  ExpectTheLookOfQtsOwnCells("a row chosen, no focus");
  view_->setFocus(Qt::TabFocusReason);
  test_support::ProcessEvents();
  ASSERT_TRUE(view_->hasFocus());
  ExpectTheLookOfQtsOwnCells("a row chosen, the focus on the list");
  window_.list.SetCurrentRow(1);
  ExpectTheLookOfQtsOwnCells("another row chosen, the focus on the list");
  // Texts painted before, in other cells, and new ones.
  window_.list.SetCell(0, 0, "可以蹭饭了");
  window_.list.SetCell(1, 2, "小明");
  window_.list.SetCell(2, 4, "一个新的名字");
  ExpectTheLookOfQtsOwnCells("texts changed");
}

// Two lists driven alike, one with Qt's plain scroll bars.
struct WideList : platform::Window {
  WideList() : platform::Window("WideList", "列表", 300, 200) {
    Add(list, {4, 4, 280, 180});
    list.columns = {{"名称", 200}, {"金币", 160}};
  }
  platform::ListView list{"list"};
};

TEST(ListScrollBarsGui, BarsLookAsPlainBarsAfterEachChange) {
  WideList own_window, plain_window;
  test_support::RenderedWindowFixture own_screen{own_window}, plain_screen{plain_window};
  ASSERT_TRUE(own_screen.Show());
  ASSERT_TRUE(plain_screen.Show());
  auto* own = own_screen.widget<QTableView>("list");
  auto* plain = plain_screen.widget<QTableView>("list");
  ASSERT_TRUE(platform::qt::PaintsAsFusion(*own->verticalScrollBar()));
  plain->setVerticalScrollBar(new QScrollBar(Qt::Vertical, plain));
  plain->setHorizontalScrollBar(new QScrollBar(Qt::Horizontal, plain));

  const auto add_rows = [&](int count) {
    for (WideList* w : {&own_window, &plain_window}) {
      for (int i = 0; i < count; ++i) w->list.AddRow("第" + std::to_string(w->list.RowCount()) + "行");
    }
  };
  const auto scroll = [&](int vertical, int horizontal) {
    for (QTableView* view : {own, plain}) {
      view->verticalScrollBar()->setValue(vertical);
      view->horizontalScrollBar()->setValue(horizontal);
    }
  };
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"a few rows", [&] { add_rows(3); }},
      {"unchanged, painted again", [] {}},
      {"more rows than fit", [&] { add_rows(40); }},
      {"one row more", [&] { add_rows(1); }},
      {"scrolled down and right", [&] { scroll(10, 30); }},
      {"scrolled to the end", [&] { scroll(1000, 1000); }},
      {"back to the top", [&] { scroll(0, 0); }},
      {"so many rows the slider is at its shortest", [&] { add_rows(3000); }},
      {"one row more, the slider where it was", [&] { add_rows(1); }},
      {"scrolled a row", [&] { scroll(1, 0); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    test_support::ProcessEvents();
    const QImage painted = own->grab().toImage();
    const QImage reference = plain->grab().toImage();
    ASSERT_EQ(painted.size(), reference.size());
    EXPECT_TRUE(painted == reference);
  }
}

}  // namespace
