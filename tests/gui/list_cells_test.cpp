// SPDX-License-Identifier: GPL-3.0-or-later
// A list's cells as the rendered widget paints them: pixel for pixel what
// Qt's own item painting shows for the same rows, texts that fit and texts
// elided, an empty cell, the chosen row, with and without the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyledItemDelegate>
#include <QTableView>

#include "platform/controls.h"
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
}

}  // namespace
