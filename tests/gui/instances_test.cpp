// SPDX-License-Identifier: GPL-3.0-or-later
// Two instances side by side: each takes a slot among the running ones,
// and the second opens its windows off the first's, never exactly over
// them; a main window with a kept place opens there, unless no screen
// shows that place. Rendered by the real backend on the offscreen platform.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/application.h"
#include "login/login_flow.h"
#include "login/login_window.h"
#include "platform/pump.h"
#include "shell/main_window.h"
#include "support/practice_client.h"
#include "support/recording_answerer.h"
#include "support/rendered_program.h"
#include "support/rendered_window.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"

namespace {

// One instance of the program, as a second process would start it: the
// practice world's settings, the slots and keys of the folder both share.
struct Instance : test_support::RenderedProgram {
  Instance(test_support::PracticeWorld& world, const test_support::TempDir& temp,
           const std::string& title_mark = "")
      : RenderedProgram(world.SettingsFor(temp / "data"), Hooks(temp, title_mark)) {}

  static app::ApplicationHooks Hooks(const test_support::TempDir& temp,
                                     const std::string& title_mark) {
    app::ApplicationHooks hooks;
    hooks.title_mark = title_mark;
    hooks.key_folder = temp / "keys";
    hooks.instance_folder = temp / "instances";
    return hooks;
  }
};

TEST(InstancesGui, ASecondInstanceOpensOffTheFirst) {
  const test_support::ScopedTimeScale scale(20);
  test_support::PracticeWorld world;
  test_support::TempDir temp;
  test_support::RecordingAnswerer answerer;
  Instance first(world, temp);
  Instance second(world, temp);
  EXPECT_EQ(first.application->instance_slot(), 0);
  EXPECT_EQ(second.application->instance_slot(), 1);
  ASSERT_TRUE(test_support::ShowAndWait(first.Top(0)));
  ASSERT_TRUE(test_support::ShowAndWait(second.Top(0)));
  const QPoint offset(app::kSlotOffset, app::kSlotOffset);
  EXPECT_EQ(second.Top(0)->pos(), first.Top(0)->pos() + offset);
  EXPECT_EQ(second.application->login_window().screen_x,
            first.application->login_window().screen_x + app::kSlotOffset);

  // The main windows, as a sign-in shows them: the first in the middle,
  // the second off it; a kept place is taken (off by the slot too).
  shell::MainWindow& one = first.application->game().window;
  shell::MainWindow& two = second.application->game().window;
  one.Show();
  two.Show();
  ASSERT_TRUE(test_support::ShowAndWait(first.Top(1)));
  ASSERT_TRUE(test_support::ShowAndWait(second.Top(1)));
  EXPECT_EQ(second.Top(1)->pos(), first.Top(1)->pos() + offset);
  two.MoveTo(30, 20);
  test_support::ProcessEvents();
  EXPECT_EQ(second.Top(1)->pos(), QPoint(30, 20));
  // A place no screen shows (a monitor gone) is not taken.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  two.MoveTo(screen.right() + 500, 10);
  test_support::ProcessEvents();
  EXPECT_TRUE(screen.contains(second.Top(1)->frameGeometry())) << second.Top(1)->x();
  // A kept size, as a sign-in gives it.
  two.Resize(700, 650);
  test_support::ProcessEvents();
  EXPECT_EQ(second.Top(1)->size(),
            QSize(700 - platform::kFrameWidth, 650 - platform::kFrameHeight));
}


// Two instances signed in with the two practice accounts: each main
// window's title names its own account and restaurant, and the second
// opens off the first. With LADLEWISE_DESKTOP_SHOT set, on a display with a
// window manager (scripts/screenshot-instances), the whole screen is saved
// with both windows and their title bars: as they open, and once the second
// has been moved beside the first.
TEST(InstancesGui, TwoSignedInInstancesNameTheirAccounts) {
  const test_support::ScopedTimeScale scale(20);
  test_support::PracticeWorld world;
  test_support::TempDir temp;
  test_support::RecordingAnswerer answerer;
  Instance first(world, temp, "练习");
  Instance second(world, temp, "练习");
  const std::pair<Instance*, std::pair<std::string, const char*>> accounts[] = {
      {&first, {std::to_string(sim::kDefaultPlayerQq), sim::kPracticePassword}},
      {&second, {std::to_string(sim::kSecondPlayerQq), sim::kSecondPracticePassword}},
  };
  for (const auto& [instance, account] : accounts) {
    login::LoginWindow& login = instance->application->login_window();
    login.组合框1.SetText(account.first);
    login.编辑框QQ密码.SetText(account.second);
    login.编辑框3.SetText(world.login().CodeOfPicture(login.画板1.image()));
    ASSERT_TRUE(instance->application->login_flow().Login()) << account.first;
  }
  shell::MainWindow& one = first.application->game().window;
  shell::MainWindow& two = second.application->game().window;
  // The titles name the restaurant once the own refresh has read it.
  ASSERT_TRUE(platform::PumpUntil(
      [&] { return !one.标签2.text().empty() && !two.标签2.text().empty(); }, 20000));
  ASSERT_TRUE(test_support::ShowAndWait(first.Top(1)));
  ASSERT_TRUE(test_support::ShowAndWait(second.Top(1)));
  test_support::ProcessEvents();
  EXPECT_NE(one.title(), two.title());
  EXPECT_NE(one.title().find("练习"), std::string::npos) << one.title();
  EXPECT_NE(one.title().find(std::to_string(sim::kDefaultPlayerQq)), std::string::npos)
      << one.title();
  EXPECT_NE(two.title().find(std::to_string(sim::kSecondPlayerQq)), std::string::npos)
      << two.title();
  EXPECT_EQ(second.Top(1)->windowTitle().toStdString(), two.title());
  EXPECT_EQ(second.Top(1)->pos(), first.Top(1)->pos() + QPoint(app::kSlotOffset, app::kSlotOffset));

  if (std::getenv("LADLEWISE_DESKTOP_SHOT") == nullptr) return;
  const auto shoot = [](const std::string& file) {
    QTest::qWait(500);  // the window manager's frames drawn
    QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_TRUE(screen->grabWindow(0).save(
        QString::fromStdString(test_support::ScreenshotPath(file)), "PNG"))
        << file;
  };
  shoot("two-instances-opened.png");
  // The user puts the two side by side.
  one.MoveTo(8, first.Top(1)->frameGeometry().top());
  QTest::qWait(200);
  const QRect frame = first.Top(1)->frameGeometry();
  two.MoveTo(frame.right() + 8, frame.top());
  QTest::qWait(200);
  shoot("two-instances-side-by-side.png");
}

}  // namespace
