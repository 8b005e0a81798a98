// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' sizes are outer sizes, frame included: the area inside is
// smaller by the frame, and the controls, laid out for that area, fill it
// without empty bands at the right or the bottom and without sticking out.
#include <gtest/gtest.h>

#include <QRect>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "login/login_window.h"
#include "shell/main_window.h"
#include "support/rendered_window.h"

namespace {

TEST(WindowSizeGui, TheControlsFillTheAreaInsideTheFrame) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<platform::Window>()> make;
    QSize inner;
  };
  const Case cases[] = {
      {"login window", [] { return std::make_unique<login::LoginWindow>(); }, QSize(377, 255)},
      {"main window", [] { return std::make_unique<shell::MainWindow>(); }, QSize(611, 530)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<platform::Window> window = c.make();
    EXPECT_EQ(QSize(window->width() - 6, window->height() - 41), c.inner);
    test_support::RenderedWindowFixture rendered(*window);
    ASSERT_TRUE(rendered.Show());
    QWidget* top = rendered.top();
    EXPECT_EQ(top->size(), c.inner);
    QRect used;
    for (QWidget* child : top->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->isWindow() || child->size().isEmpty()) continue;
      EXPECT_TRUE(top->rect().contains(child->geometry())) << child->objectName().toStdString();
      used |= child->geometry();
    }
    // A margin a layout may keep, not a band.
    EXPECT_LE(c.inner.width() - used.right() - 1, 12);
    EXPECT_LE(c.inner.height() - used.bottom() - 1, 12);
    EXPECT_EQ(used.left(), 0);
    EXPECT_EQ(used.top(), 0);
    window->Destroy();
  }
}

// The rendered main window follows its model's size and the user's: the
// least size is the laid-out one, the widgets stand where the model places
// them, a user's resize reaches the model. The login window stays fixed.
TEST(WindowSizeGui, TheMainWindowGrowsAndItsWidgetsStandWhereTheModelPlacesThem) {
  shell::MainWindow window;
  window.MoveTo(40, 30);
  test_support::RenderedWindowFixture rendered(window);
  ASSERT_TRUE(rendered.Show());
  QWidget* top = rendered.top();
  EXPECT_EQ(top->minimumSize(), QSize(611, 530));
  EXPECT_EQ(top->pos(), QPoint(40, 30)) << "a window given a place is not centred";
  const auto expect_widgets_where_placed = [&] {
    for (const platform::Control* c : window.controls()) {
      const platform::Geometry g = window.PlaceOf(*c);
      EXPECT_EQ(rendered.widget(c->name())->geometry(), QRect(g.x, g.y, g.width, g.height))
          << c->name();
    }
  };
  expect_widgets_where_placed();

  auto* log = qobject_cast<QTableView*>(rendered.widget("超级列表框4"));
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->columnWidth(0), 596);

  window.Resize(900, 700);
  test_support::ProcessEvents();
  EXPECT_EQ(top->size(), QSize(900 - 6, 700 - 41));
  expect_widgets_where_placed();
  // The log's one column takes the room its list gained, the other lists'
  // columns keep their widths.
  const int gained = 900 - 6 - 611;  // the area inside the frame
  EXPECT_EQ(log->width(), 600 + gained);
  EXPECT_EQ(log->columnWidth(0), 596 + gained);
  auto* friends = qobject_cast<QTableView*>(rendered.widget("超级列表框3"));
  ASSERT_NE(friends, nullptr);
  EXPECT_EQ(friends->columnWidth(0), 70);

  int resized = 0;
  window.on_resized = [&] { ++resized; };
  top->resize(700, 600);  // as the user drags the frame
  test_support::ProcessEvents();
  EXPECT_EQ(resized, 1);
  EXPECT_EQ(window.shown_width(), 706);
  EXPECT_EQ(window.shown_height(), 641);
  expect_widgets_where_placed();
  window.Destroy();

  login::LoginWindow login;
  test_support::RenderedWindowFixture login_rendered(login);
  ASSERT_TRUE(login_rendered.Show());
  EXPECT_EQ(login_rendered.top()->minimumSize(), login_rendered.top()->maximumSize());
  login.Destroy();
}

}  // namespace
