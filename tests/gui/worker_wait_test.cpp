// SPDX-License-Identifier: GPL-3.0-or-later
// How long the worker form's wait lasts with real widgets on screen: only
// the user's input (here real key events on a rendered box) pushes its
// deadline out; the timer events of a blinking text cursor do not, and the
// transfer's total limit ends even a wait the user keeps alive.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "channel/raw_server.h"
#include "platform/pump.h"
#include "platform/qt/renderer.h"
#include "platform/qt/renderer_access.h"
#include "support/practice_client.h"
#include "support/recording_answerer.h"
#include "support/rendered_window.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"
#include "web/http_client.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t ElapsedMs(Clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

// A platform timer for its lifetime.
class Every {
 public:
  Every(int64_t period_ms, std::function<void()> tick)
      : id_(platform::Loop().StartTimer(period_ms, std::move(tick))) {}
  ~Every() { platform::Loop().StopTimer(id_); }

 private:
  int id_;
};

// The captcha host and the update host accept and never answer. The login
// window is drawn and its first box, 组合框1, has the focus, so its text
// cursor blinks all along: the start still goes on after each deadline.
TEST(WorkerWaitGui, StartUpGoesOnAfterSilentHostsWhileTheFocusedBoxBlinks) {
  const test_support::ScopedTimeScale scale(100);  // each 90 s deadline: 900 ms
  test_support::PracticeWorld world;
  test_support::TempDir data, keys;
  test_support::RecordingAnswerer answerer;
  web::HttpClient http;
  auto silent = std::make_unique<web_test::RawServer>(web_test::RawServer::Mode::kSilent);
  shell::Settings settings = world.SettingsFor(data.path());
  settings.login_service_host = silent->host();
  settings.update_host = silent->host();

  std::vector<std::unique_ptr<platform::qt::RenderedWindow>> rendered;
  app::ApplicationHooks hooks;
  hooks.key_folder = keys.path();
  hooks.window_created = [&rendered](platform::Window& window) {
    rendered.push_back(platform::qt::Render(window));
  };
  app::Application application(settings, hooks, http);
  // Ends a start that would otherwise wait for ever: the silent host goes,
  // and the waits fail at once. Far beyond any start on a loaded machine.
  bool rescued = false;
  const Every rescue(30000, [&] {
    if (!silent) return;
    rescued = true;
    silent.reset();
  });
  const auto start = Clock::now();
  application.Start();
  const int64_t waited = ElapsedMs(start);

  ASSERT_FALSE(rendered.empty());
  QComboBox* box = platform::qt::WidgetOf<QComboBox>(*rendered[0], "组合框1");
  ASSERT_NE(box, nullptr);
  // The box's line edit takes its focus through the box.
  EXPECT_TRUE(QApplication::focusWidget() == box || QApplication::focusWidget() == box->lineEdit());
  EXPECT_FALSE(rescued);
  // Each silent fetch ends at its deadline (900 ms). Had the blinking
  // cursor counted as the user's input, each would have waited for its
  // total limit (3600 ms) instead: the bound lies below two of those, not
  // just above two deadlines, so a machine busy with a parallel run cannot
  // push a sound start past it.
  EXPECT_GE(waited, 2 * 900 - 20);
  EXPECT_LT(waited, 2 * 3600);
  EXPECT_TRUE(application.login_window().按钮1.enabled());
  EXPECT_TRUE(application.login_window().画板1.image().empty());
  application.login_window().RequestClose();
  test_support::ProcessEvents();
}

// A box to type into while a worker fetch waits for a silent host.
struct TypingWindow : platform::Window {
  TypingWindow() : platform::Window("TypingWindow", "typing", 200, 60) {
    Add(box, {10, 10, 180, 24});
  }
  platform::EditBox box{"box"};
};

TEST(WorkerWaitGui, KeysPushTheDeadlineOutUntilTheTotalLimit) {
  const test_support::ScopedTimeScale scale(100);  // deadline 900 ms, total 3600 ms
  TypingWindow window;
  test_support::RenderedWindowFixture fixture(window);
  ASSERT_TRUE(fixture.Show());
  QLineEdit* edit = fixture.widget<QLineEdit>("box");
  ASSERT_NE(edit, nullptr);
  struct Case {
    const char* what;
    int keys;  // one every 300 ms
    int64_t ends_ms;
  };
  const Case cases[] = {
      {"no keys", 0, 900},
      {"keys for 1.5 s", 5, 5 * 300 + 900},
      {"keys for 8 s", 27, 3600},
  };
  for (const Case& c : cases) {
    web_test::RawServer silent(web_test::RawServer::Mode::kSilent);
    web::HttpClient http;
    int typed = 0;
    const Every typing(300, [&] {
      if (typed < c.keys) QTest::keyClick(edit, Qt::Key_A);
      ++typed;
    });
    const auto start = Clock::now();
    EXPECT_EQ(http.FetchOnWorker(silent.url()), "") << c.what;
    const int64_t waited = ElapsedMs(start);
    // A coarse timer may tick up to 5 % early.
    EXPECT_GE(waited, c.ends_ms - 100) << c.what;
    EXPECT_LT(waited, c.ends_ms + 600) << c.what;
  }
  EXPECT_FALSE(window.box.text().empty());  // the keys were typed into the box
}

}  // namespace
