// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' sizes are outer sizes, frame included: the area inside is
// smaller by the frame, and the controls, laid out for that area, fill it
// without empty bands at the right or the bottom and without sticking out.
#include <gtest/gtest.h>

#include <QRect>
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

}  // namespace
