// SPDX-License-Identifier: GPL-3.0-or-later
// The program's lifetime: the windows at start, the logout when the main
// window goes, and the end of the program when no window is left.
#include "app/application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/pump.h"
#include "support/time_scale.h"
#include "web/http_client.h"

namespace {

class ApplicationTest : public testing::Test {
 protected:
  ApplicationTest() {
    // Nothing listens on port 1 here: a web request made at start fails at
    // once and the start goes on.
    settings_ = shell::Settings::Defaults();
    for (std::string* host : {&settings_.login_service_host, &settings_.social_site_host,
                              &settings_.logout_host, &settings_.update_host}) {
      *host = "127.0.0.1:1";
    }
    settings_.data_dir = testing::TempDir();
  }

  app::ApplicationHooks CountingHooks() {
    app::ApplicationHooks hooks;
    hooks.log_out = [this] { ++log_outs_; };
    hooks.key_folder = testing::TempDir();
    hooks.open_address = [](const std::string&) { return true; };
    return hooks;
  }

  const test_support::ScopedTimeScale scale_{50};
  web::HttpClient http_;
  shell::Settings settings_;
  int log_outs_ = 0;
};

TEST_F(ApplicationTest, StartShowsTheLoginWindowAndKeepsTheMainWindowHidden) {
  app::Application application(settings_, CountingHooks(), http_);
  application.Start();
  ASSERT_TRUE(application.has_game());
  EXPECT_TRUE(application.login_window().visible());
  EXPECT_FALSE(application.game().window.visible());
  EXPECT_EQ(application.game().session.server_host, settings_.server_host);
  EXPECT_EQ(application.game().session.我的求求, "我的");
  EXPECT_EQ(application.game().session.加密, "");
  // Today's counters start at 0 at every start; nothing keeps them.
  EXPECT_EQ(application.game().session.今经验, "0");
  EXPECT_EQ(application.game().session.今金币, "0");
  EXPECT_FALSE(application.finished());
}

TEST_F(ApplicationTest, ClosingTheLoginWindowEndsTheProgramWithOneLogout) {
  app::Application application(settings_, CountingHooks(), http_);
  application.Start();
  application.login_window().RequestClose();
  EXPECT_TRUE(application.login_window().destroyed());
  EXPECT_TRUE(application.game().window.destroyed());
  EXPECT_EQ(log_outs_, 1);
  EXPECT_TRUE(application.finished());
}

TEST_F(ApplicationTest, DestroyingTheMainWindowLogsOutOnceAndEndsWhenNoWindowIsLeft) {
  app::Application application(settings_, CountingHooks(), http_);
  application.Start();
  application.login_window().Destroy();
  EXPECT_FALSE(application.finished()) << "the main window is still there";
  application.game().window.RequestClose();
  application.game().window.Destroy();  // a second destruction does nothing
  EXPECT_EQ(log_outs_, 1);
  EXPECT_TRUE(application.finished());
  application.ExitCleanUp();
  EXPECT_TRUE(application.game().session.DishTable.empty());
  EXPECT_TRUE(application.game().session.server_host.empty());
}

TEST_F(ApplicationTest, ClosingTheMainWindowEndsARefreshThatKeepsRetrying) {
  // Nothing answers on the game port: the refresh retries at every wait
  // limit until the window that started it goes.
  settings_.server_port = 1;
  app::Application application(settings_, CountingHooks(), http_);
  application.Start();
  app::Game& game = application.game();
  application.login_window().Destroy();
  game.window.Show();

  platform::Timer close("close");
  close.on_tick = [&] {
    close.SetPeriod(0);
    game.window.RequestClose();
  };
  close.SetPeriod(6000);  // three attempts in
  platform::Timer guard("guard");
  guard.on_tick = [&] {
    guard.SetPeriod(0);
    ADD_FAILURE() << "the refresh went on retrying after the window was destroyed";
    game.session.刷自己超时 = "guard";
  };
  guard.SetPeriod(60000);

  game.session.我的求求 = "123456789";  // as after a login: a body that can go out
  game.window.按钮2.Click();

  EXPECT_TRUE(game.window.destroyed());
  EXPECT_TRUE(application.finished());
  EXPECT_GE(game.channels.刷自己.attempts(), 2);
  EXPECT_EQ(log_outs_, 1);
}

TEST_F(ApplicationTest, ClosingTheMainWindowDuringAFriendScanEndsTheProgramAtOnce) {
  // Ten friends whose visits find no server; the close box is clicked
  // during the first. The scan must not sit out a 4 s pause per friend
  // left for a window that is gone: the program ends at once.
  const test_support::ScopedTimeScale slower(5);
  settings_.server_port = 1;
  app::Application application(settings_, CountingHooks(), http_);
  application.Start();
  app::Game& game = application.game();
  application.login_window().Destroy();
  game.window.Show();
  game.session.我的求求 = "123456789";
  for (int i = 0; i < 10; ++i) {
    const std::string qq = std::to_string(10001 + i);
    const int row = game.window.超级列表框3.AddRow("好友" + std::to_string(i));
    game.window.超级列表框3.SetCell(row, 4, qq);
    game.window.超级列表框3.SetCell(row, 7, "校友");
  }

  std::chrono::steady_clock::time_point closed;
  platform::Timer close("close");
  close.on_tick = [&] {
    close.SetPeriod(0);
    closed = std::chrono::steady_clock::now();
    game.window.RequestClose();
  };
  close.SetPeriod(1000);  // inside the first visit's 3 s wait
  game.window.按钮1.Click();  // "开始挂机": the scan runs inside the click
  const double after_close_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - closed)
          .count() *
      5;

  EXPECT_TRUE(application.finished());
  EXPECT_EQ(log_outs_, 1);
  EXPECT_LT(after_close_ms, 1000) << "a second at most once the window is gone";
  EXPECT_EQ(game.window.超级列表框3.current_row(), 0) << "no friend visited after the close";
}

TEST_F(ApplicationTest, MinimisingHidesInTheTrayAndADoubleClickRestoresCentred) {
  app::Application application(settings_, CountingHooks(), http_);
  application.Start();
  shell::MainWindow& window = application.game().window;
  application.game().session.我的求求 = "123456";
  window.Show();

  window.SetPosition(platform::kMaximised);
  EXPECT_TRUE(window.visible()) << "maximising does not hide";
  window.SetPosition(platform::kMinimised);
  EXPECT_FALSE(window.visible());
  ASSERT_TRUE(window.tray.visible());
  EXPECT_EQ(window.tray.tip(), "Ladlewise\r\n登录QQ号：123456");

  for (int code : {1, 3}) {
    window.tray.on_event(code);
    EXPECT_FALSE(window.visible()) << code;
  }
  window.tray.on_event(2);
  EXPECT_TRUE(window.visible());
  EXPECT_EQ(window.position(), platform::kNormal);
  EXPECT_EQ(window.centre_count, 1);
  EXPECT_TRUE(window.tray.visible()) << "the icon stays";

  application.game().session.我的求求 = "654321";
  window.SetPosition(platform::kMinimised);
  EXPECT_EQ(window.tray.tip(), "Ladlewise\r\n登录QQ号：654321");
}

}  // namespace
