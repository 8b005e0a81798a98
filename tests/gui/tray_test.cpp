// SPDX-License-Identifier: GPL-3.0-or-later
// Minimise to tray and restore from tray on the rendered main window: the
// user's minimise goes through the real widget state, the tray's activation
// through the real icon's signal. The offscreen platform has no notification
// area, so the icon is checked as Qt holds it (visible flag, tip, count), and
// the test stands in for the desktop's answer whether it has one.
#include "shell/tray.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/qt/renderer.h"
#include "platform/qt/renderer_access.h"
#include "shell/main_window.h"
#include "shell/session_state.h"
#include "support/rendered_window.h"

namespace {

class TrayGui : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop_probe_ = platform::SetTrayHostProbe([this] { return tray_host_; });
    session_.我的求求 = "123456";
    shell::BindTray(window_, session_);
    // Rendered once the tray is bound, as the program does it.
    screen_ = std::make_unique<test_support::RenderedWindowFixture>(window_);
    ASSERT_TRUE(screen_->Show());
  }

  void TearDown() override { platform::SetTrayHostProbe(std::move(desktop_probe_)); }

  QWidget* top() { return screen_->top(); }
  QSystemTrayIcon* icon() { return platform::qt::TrayIconOf(screen_->rendered()); }
  int IconCount() { return static_cast<int>(top()->findChildren<QSystemTrayIcon*>().size()); }

  // As the user does it: the window manager minimises the window.
  void MinimiseByUser() {
    top()->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_.visible(); }, 2000));
  }

  bool tray_host_ = true;
  std::function<bool()> desktop_probe_;
  shell::SessionState session_;
  shell::MainWindow window_;
  std::unique_ptr<test_support::RenderedWindowFixture> screen_;
};

TEST_F(TrayGui, MinimisingHidesTheWindowBehindOneTrayIcon) {
  MinimiseByUser();
  EXPECT_EQ(window_.position(), platform::kMinimised);
  EXPECT_FALSE(top()->isVisible());
  ASSERT_NE(icon(), nullptr);
  EXPECT_TRUE(icon()->isVisible());
  EXPECT_TRUE(icon()->toolTip().endsWith(QStringLiteral("123456")));
  EXPECT_TRUE(icon()->toolTip().startsWith(QStringLiteral("Ladlewise\r\n登录QQ号：")));
  EXPECT_FALSE(icon()->icon().isNull());
  EXPECT_EQ(IconCount(), 1);
  // The tray and the window show the menu's SVG (its red tile at the top),
  // not an icon of their own.
  for (const QIcon& shown : {icon()->icon(), top()->windowIcon()}) {
    const QImage picture = shown.pixmap(64).toImage();
    ASSERT_EQ(picture.width(), 64);
    EXPECT_EQ(picture.pixelColor(32, 12).name(), QStringLiteral("#c0392b"));
  }
}

TEST_F(TrayGui, MinimiseRestoreMinimiseKeepsOneIconWithAFreshTip) {
  MinimiseByUser();
  emit icon()->activated(QSystemTrayIcon::DoubleClick);
  ASSERT_TRUE(window_.visible());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(top()));
  EXPECT_FALSE(top()->isMinimized());

  session_.我的求求 = "654321";
  top()->setWindowState(Qt::WindowMinimized);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_.visible(); }, 2000));
  EXPECT_FALSE(top()->isVisible());
  EXPECT_EQ(IconCount(), 1);
  EXPECT_TRUE(icon()->isVisible());
  EXPECT_TRUE(icon()->toolTip().endsWith(QStringLiteral("654321")));
  EXPECT_EQ(window_.tray.show_count(), 2);
}

TEST_F(TrayGui, TheIconsMenuRestoresTheWindowAndRunsTheProgramsItems) {
  int about = 0;
  window_.托盘菜单.items.push_back({"关于", [&about] { ++about; }});
  MinimiseByUser();
  QMenu* menu = icon()->contextMenu();
  ASSERT_NE(menu, nullptr);
  QStringList texts;
  for (QAction* action : menu->actions()) texts << action->text();
  ASSERT_EQ(texts, (QStringList{QStringLiteral("显示窗口"), QStringLiteral("关于")}));

  // Each item runs from the event loop, after the menu's own handling.
  menu->actions()[1]->trigger();
  EXPECT_EQ(about, 0);
  test_support::ProcessEvents();
  EXPECT_EQ(about, 1);
  EXPECT_FALSE(window_.visible());

  menu->actions()[0]->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_.visible(); }, 2000));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(top()));
  EXPECT_FALSE(top()->isMinimized());
  EXPECT_EQ(window_.position(), platform::kNormal);
}

TEST_F(TrayGui, MaximisingDoesNotHide) {
  top()->setWindowState(Qt::WindowMaximized);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_.position() == platform::kMaximised; }, 2000));
  test_support::ProcessEvents();
  EXPECT_TRUE(window_.visible());
  EXPECT_TRUE(top()->isVisible());
  EXPECT_EQ(icon(), nullptr);
  // And back to normal by the user.
  top()->setWindowState(Qt::WindowNoState);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_.position() == platform::kNormal; }, 2000));
}

TEST_F(TrayGui, OnlyADoubleClickOnTheIconRestoresTheWindowCentred) {
  struct Case {
    QSystemTrayIcon::ActivationReason reason;
    bool restores;
  };
  for (const Case& c :
       {Case{QSystemTrayIcon::Trigger, false}, Case{QSystemTrayIcon::Context, false},
        Case{QSystemTrayIcon::MiddleClick, false}, Case{QSystemTrayIcon::DoubleClick, true}}) {
    SCOPED_TRACE(c.reason);
    // Somewhere off centre first, so that the centring shows.
    top()->move(3, 4);
    test_support::ProcessEvents();
    EXPECT_EQ(window_.screen_x, top()->x());
    if (window_.visible()) MinimiseByUser();
    const int centred_before = window_.centre_count;

    emit icon()->activated(c.reason);
    test_support::ProcessEvents();
    EXPECT_EQ(window_.visible(), c.restores);
    EXPECT_EQ(top()->isVisible(), c.restores);
    EXPECT_EQ(window_.centre_count, centred_before + (c.restores ? 1 : 0));
    EXPECT_TRUE(icon()->isVisible());  // the icon stays either way
    if (!c.restores) continue;
    EXPECT_FALSE(top()->isMinimized());
    EXPECT_EQ(window_.position(), platform::kNormal);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = top()->frameGeometry();
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
    EXPECT_EQ(window_.screen_x, top()->x());
    EXPECT_EQ(window_.screen_y, top()->y());
  }
}

TEST_F(TrayGui, WithoutANotificationAreaMinimisingLeavesTheWindowReachable) {
  tray_host_ = false;
  top()->showMinimized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_.position() == platform::kMinimised; }, 2000));
  test_support::ProcessEvents();
  // Minimised where the desktop keeps minimised windows, not withdrawn.
  EXPECT_TRUE(window_.visible());
  EXPECT_TRUE(top()->isVisible());
  EXPECT_TRUE(top()->isMinimized());
  EXPECT_EQ(icon(), nullptr);
  // And the user brings it back the ordinary way.
  top()->setWindowState(Qt::WindowNoState);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_.position() == platform::kNormal; }, 2000));
  EXPECT_TRUE(top()->isVisible());
}

TEST_F(TrayGui, TheWindowComesBackWhenTheNotificationAreaGoesWhileItIsHidden) {
  MinimiseByUser();
  ASSERT_FALSE(top()->isVisible());
  const int centred_before = window_.centre_count;
  tray_host_ = false;
  ASSERT_TRUE(QTest::qWaitFor([&] { return top()->isVisible(); }, 5000));
  EXPECT_TRUE(window_.visible());
  EXPECT_FALSE(top()->isMinimized());
  EXPECT_EQ(window_.position(), platform::kNormal);
  EXPECT_EQ(window_.centre_count, centred_before + 1);

  // Minimised again with no area left: it stays on screen, minimised.
  top()->showMinimized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_.position() == platform::kMinimised; }, 2000));
  test_support::ProcessEvents();
  EXPECT_TRUE(top()->isVisible());
}

}  // namespace
