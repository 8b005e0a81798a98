// SPDX-License-Identifier: GPL-3.0-or-later
// What the user sees when the game server is gone or the session has ended:
// the real widgets on the offscreen platform against the practice world,
// with a screenshot of the main window during an outage and of the login
// window that comes back for a new sign-in.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "ladlewise_sim/world_friends.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/pump.h"
#include "support/practice_client.h"
#include "support/recording_answerer.h"
#include "support/refusal_guard.h"
#include "support/rendered_window.h"
#include "support/session_test.h"
#include "support/simulated_time.h"
#include "support/temp_dir.h"
#include "web/http_client.h"

namespace {

class OutageScreen : public test_support::SessionTest {};

TEST_F(OutageScreen, TheTitleSaysTheConnectionIsInterruptedUntilItWorksAgain) {
  StartSession();
  test_support::RenderedWindowFixture screen(game_->window);
  ASSERT_TRUE(screen.Show());
  // A minute of retrying in 0.6 s, by the program's clock too.
  platform::SetTimeScale(100);
  test_support::SimulatedTime time(world_.world().clock());

  world_.SetFault(sim::RequestKind::k刷自己, sim::Fault::NoReply());
  QString during;
  bool shot = false;
  platform::Timer user("user");
  user.on_tick = [&] {
    if (!game_->connection.interrupted() || game_->log.Line(0).find("（1分钟）") == std::string::npos) {
      return;
    }
    user.SetPeriod(0);
    test_support::ProcessEvents();
    during = screen.top()->windowTitle();
    shot = screen.Screenshot("main-outage.png", 0);
    world_.faults().ClearAll();
  };
  user.SetPeriod(500);
  game_->window.按钮2.Click();  // returns once a reply has come

  // The title names the account: by its QQ number while the first
  // refresh had not come, with the restaurant once it has.
  const std::string qq = game_->session.我的求求;
  EXPECT_EQ(during, QString::fromStdString(" Ladlewise - " + qq + " - 连接中断"));
  ASSERT_FALSE(game_->window.标签2.text().empty());
  const QString title =
      QString::fromStdString(" Ladlewise - " + game_->window.标签2.text() + "（" + qq + "）");
  EXPECT_TRUE(shot);
  test_support::ProcessEvents();
  EXPECT_EQ(screen.top()->windowTitle(), title);
}

// The program as it starts, against a world whose sessions live five
// minutes, every window rendered as the program renders them.
TEST(SignInAgainScreen, TheLoginWindowComesBackWithTheAccountAndACaptcha) {
  test_support::ScopedTimeScale scale(50);
  test_support::PracticeWorld world;
  sim::InstallRestaurant(world.replies(), sim::RestaurantState{});
  test_support::TempDir data, keys;
  web::HttpClient http;
  test_support::RecordingAnswerer answerer;
  std::vector<std::unique_ptr<platform::qt::RenderedWindow>> renderings;
  app::ApplicationHooks hooks;
  hooks.key_folder = keys.path();
  hooks.window_created = [&](platform::Window& w) { renderings.push_back(platform::qt::Render(w)); };
  app::Application application(world.SettingsFor(data.path()), hooks, http);
  test_support::RefusalGuard refusals(world, [&] { application.game().window.Destroy(); });
  refusals.Allow(sim::kExpiredSession);  // the frames of the dead key
  application.Start();

  login::LoginWindow& first = application.login_window();
  first.组合框1.SetText(std::to_string(world.world().player_qq()));
  first.编辑框QQ密码.SetText(sim::kPracticePassword);
  first.编辑框3.SetText(world.login().CurrentCaptcha());
  first.选择框1.SetChecked(true);
  first.按钮1.Click();
  ASSERT_TRUE(first.destroyed());
  world.world().SetSessionLifetime(5 * 60);
  test_support::SimulatedTime time(world.world().clock());

  bool shot = false, on_top = false;
  platform::Timer user("user");
  user.on_tick = [&] {
    login::LoginWindow* w = application.sign_in_again().window();
    if (!w || !w->按钮1.enabled()) return;
    user.SetPeriod(0);
    QWidget* top = platform::qt::TopWidget(*renderings.back());
    on_top = test_support::ShowAndWait(top) && top->isVisible();
    shot = platform::qt::SaveScreenshot(*renderings.back(),
                                        test_support::ScreenshotPath("login-sign-in-again.png"));
    // The code of the picture the window shows, as the user reads it: the
    // world's latest captcha may belong to a load whose picture is not shown.
    w->编辑框3.SetText(world.login().CodeOfPicture(w->画板1.image()));
    w->按钮1.Click();
  };
  user.SetPeriod(2000);
  // The automatic mode, whose requests fail once the key has died.
  shell::MainWindow& main = application.game().window;
  for (platform::EditBox* box : {&main.编辑框1, &main.编辑框2, &main.编辑框3}) box->SetText("1");
  main.按钮1.Click();
  ASSERT_TRUE(platform::PumpUntil([&] { return user.period() == 0; }, 20000 * 50));

  EXPECT_TRUE(on_top);
  EXPECT_TRUE(shot);
  EXPECT_EQ(application.sign_in_again().window(), nullptr) << "signed in again";
  refusals.Check();
  application.game().window.Destroy();
  test_support::ProcessEvents();
  renderings.clear();
  test_support::ProcessEvents();
}

}  // namespace
