// SPDX-License-Identifier: GPL-3.0-or-later
// The real executables: `ladlewise-sim` as a separate process that the
// program, running here on the offscreen platform, signs in to through its
// login window; and `ladlewise-practice`, which starts, shows its login
// window and ends cleanly when that window is closed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/application.h"
#include "platform/pump.h"
#include "platform/qt/renderer.h"
#include "platform/qt/renderer_access.h"
#include "support/child_process.h"
#include "support/practice_client.h"
#include "support/recording_answerer.h"
#include "support/sim_settings.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"
#include "web/http_client.h"

namespace {

using test_support::BinDir;
using test_support::Child;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Types `text` into the widget key by key, as a user would: the widget
// handles each key press itself and reports the edit.
void TypeInto(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(widget, &release);
  }
}

// This process's user folders, for the scope, in `folder`, as a user's own
// are set in the environment the tests inherit.
class UserFoldersIn {
 public:
  explicit UserFoldersIn(const std::string& folder) {
    for (const char* variable : test_support::kUserFolderVariables) {
      const char* value = std::getenv(variable);
      saved_.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
      setenv(variable, (folder + "/" + variable).c_str(), 1);
    }
  }
  ~UserFoldersIn() {
    for (const auto& [variable, value] : saved_) {
      if (value) {
        setenv(variable, value->c_str(), 1);
      } else {
        unsetenv(variable);
      }
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

class PracticeTest : public testing::Test {
 protected:
  test_support::TempDir temp_;
};

TEST_F(PracticeTest, SignsInToTheSimProcessAndGetsItsFirstRefreshes) {
  shell::Settings settings = shell::Settings::Defaults();
  test_support::SimProcess sim(settings.signing_key, test_support::SimProcess::World::kDefault,
                               temp_ / "sim.err");
  ASSERT_TRUE(sim.started());
  ASSERT_GT(sim.ports.game, 0) << sim.Stderr();
  ASSERT_GT(sim.ports.web, 0) << sim.Stderr();
  const int game_port = sim.ports.game;
  const int web_port = sim.ports.web;

  const std::string web = "127.0.0.1:" + std::to_string(web_port);
  settings = test_support::SettingsForSim(web_port, game_port, temp_.path());

  const test_support::ScopedTimeScale scale(10);
  test_support::RecordingAnswerer answerer;
  web::HttpClient http;
  std::vector<std::unique_ptr<platform::qt::RenderedWindow>> rendered;
  app::ApplicationHooks hooks;
  hooks.key_folder = temp_ / "keys";
  hooks.window_created = [&rendered](platform::Window& w) {
    rendered.push_back(platform::qt::Render(w));
  };
  hooks.log_out = [&http, &settings] { web::LogOut(http, settings.logout_host); };
  {
    app::Application application(settings, hooks, http);
    application.Start();
    ASSERT_TRUE(application.has_game());
    ASSERT_TRUE(answerer.asked.empty());
    shell::MainWindow& main = application.game().window;
    const std::string name_before = main.标签2.text();

    // The code in the picture, as the practice world tells it to tests.
    web::HttpClient peek;
    const std::string code = peek.FetchInline("http://" + web + "/sim/captcha");
    ASSERT_EQ(code.size(), 4u);
    using platform::qt::WidgetOf;
    platform::qt::RenderedWindow& login = *rendered[0];
    TypeInto(WidgetOf<QComboBox>(login, "组合框1")->lineEdit(),
             QString::number(sim::kDefaultPlayerQq));
    TypeInto(WidgetOf<QLineEdit>(login, "编辑框QQ密码"), sim::kPracticePassword);
    TypeInto(WidgetOf<QLineEdit>(login, "编辑框3"), QString::fromStdString(code));
    ASSERT_EQ(application.login_window().编辑框3.text(), code);
    WidgetOf<QPushButton>(login, "按钮1")->click();

    EXPECT_TRUE(answerer.asked.empty());
    ASSERT_TRUE(application.login_window().destroyed());
    EXPECT_TRUE(platform::qt::TopWidget(*rendered[1])->isVisible());
    // The recipes and the own restaurant have been read and shown.
    EXPECT_TRUE(platform::PumpUntil(
        [&] { return main.超级列表框6.RowCount() > 0 && main.标签2.text() != name_before; }, 5000));
    main.RequestClose();
    EXPECT_TRUE(application.finished());
    platform::Loop().ProcessPending();
    rendered.clear();
  }

  sim.CloseStdin();
  ASSERT_EQ(sim.Wait(20s), 0);
  const std::string report = sim.Stderr();
  std::smatch counts;
  ASSERT_TRUE(std::regex_search(report, counts, std::regex(R"((\d+) requests, (\d+) violations)")))
      << report;
  EXPECT_GE(std::stoi(counts[1]), 2) << report;
  EXPECT_EQ(counts[2], "0") << report;
}

// With the user's folders set, the program keeps its key where the test
// says and touches none of them.
TEST_F(PracticeTest, PracticeProgramShowsItsLoginWindowAndEndsWhenItIsClosed) {
  test_support::TempDir user;
  const UserFoldersIn users_own(user.path());
  Child practice({BinDir() + "/src/app/ladlewise-practice"},
                 {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + temp_.path()},
                 temp_ / "practice.err");
  ASSERT_TRUE(practice.started());
  const std::optional<std::string> line = practice.ReadLine(20s);
  ASSERT_TRUE(line) << practice.Stderr();
  std::smatch ports;
  ASSERT_TRUE(std::regex_search(*line, ports, std::regex(R"(web port (\d+))"))) << *line;

  // The login window loads its captcha during its set-up, once it shows.
  web::HttpClient peek;
  const std::string url = "http://127.0.0.1:" + ports[1].str() + "/sim/captcha";
  std::string code;
  for (const auto deadline = Clock::now() + 20s; code.empty() && Clock::now() < deadline;) {
    code = peek.FetchInline(url);
    if (code.empty()) std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(code.size(), 4u);

  // SIGTERM closes the window the way its close box does.
  practice.Signal(SIGTERM);
  EXPECT_EQ(practice.Wait(20s), 0) << practice.Stderr();
  EXPECT_NE(practice.Stderr().find("0 refused frames"), std::string::npos) << practice.Stderr();
  struct stat key {};
  EXPECT_EQ(stat((temp_ / "ladlewise/protect.key").c_str(), &key), 0);
  for (const auto& written : std::filesystem::recursive_directory_iterator(user.path())) {
    ADD_FAILURE() << "written into the user's folders: " << written.path();
  }
}

}  // namespace
