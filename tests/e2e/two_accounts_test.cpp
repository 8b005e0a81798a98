// SPDX-License-Identifier: GPL-3.0-or-later
// Two accounts side by side: two instances of the program (each as its
// executable runs it, app::RunProgram, in a process of its own) against one
// practice world in a third process, sharing the user's folders. Each signs
// in with its own account, saves it and runs the automatic mode while the
// other does. Each daily log file must hold exactly the lines of its own
// instance's window, both accounts must be in use.edb, and the world must
// have refused nothing.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/program.h"
#include "login/saved_accounts.h"
#include "platform/controls.h"
#include "platform/protect.h"
#include "platform/pump.h"
#include "shell/log_texts.h"
#include "support/child_process.h"
#include "support/practice_client.h"
#include "support/program_when_ready.h"
#include "support/sim_settings.h"
#include "support/temp_dir.h"
#include "web/http_client.h"

namespace {

using namespace std::chrono_literals;
using test_support::BinDir;
using test_support::Child;

// Set in an instance's environment: "<qq> <password> <web port> <game
// port> <data folder> <file for the window's log>".
constexpr char kInstance[] = "LADLEWISE_TEST_INSTANCE";

bool Until(const std::function<bool()>& done, int64_t real_ms = 30000) {
  return platform::PumpUntil(done, static_cast<int64_t>(real_ms * platform::TimeScale()));
}

int Lines(const shell::OperationsLog& log, const std::string& prefix) {
  int n = 0;
  for (int i = 0; i < log.LineCount(); ++i) n += log.Line(i).rfind(prefix, 0) == 0;
  return n;
}

struct InstanceArgs {
  std::string qq, password;
  int web_port = 0, game_port = 0;
  std::string data_dir, window_log;
};

// One instance's round, inside its message loop.
void Play(app::Application& app, const InstanceArgs& args) {
  platform::SetTimeScale(10);
  login::LoginWindow& login = app.login_window();
  web::HttpClient peek;
  const std::string code =
      peek.FetchInline("http://127.0.0.1:" + std::to_string(args.web_port) + "/sim/captcha");
  ASSERT_EQ(code.size(), 4u);
  ASSERT_TRUE(login.组合框1.Type(args.qq));
  ASSERT_TRUE(login.编辑框QQ密码.Type(args.password));
  ASSERT_TRUE(login.编辑框3.Type(code));
  login.选择框1.SetChecked(true);
  login.按钮1.Click();
  ASSERT_TRUE(login.destroyed()) << "the sign-in of " << args.qq << " failed";
  std::printf("signed in\n");
  std::fflush(stdout);

  shell::MainWindow& w = app.game().window;
  const shell::OperationsLog& log = app.game().log;
  ASSERT_TRUE(Until(
      [&] { return Lines(log, "共刷新出校友好友") == 1 && Lines(log, "共刷新出空间好友") == 1; }));
  // Both start the automatic mode together: the test closes the instances'
  // stdin once both have signed in. Its end is no event of the loop: it is
  // looked at between short waits.
  const auto started_waiting = std::chrono::steady_clock::now();
  for (pollfd in{STDIN_FILENO, POLLIN, 0}; poll(&in, 1, 0) == 0;) {
    ASSERT_LT(std::chrono::steady_clock::now() - started_waiting, 60s);
    platform::PumpWait(100000);
  }
  // At a two-hundredfold speed: the start click runs a whole scan; a patrol
  // comes every minute (300 ms), and the second one a scan of the other
  // instance's has run beside.
  platform::SetTimeScale(200);
  w.编辑框1.SetText("1");
  w.按钮1.Click();
  EXPECT_EQ(Lines(log, "所有好友扫描完成"), 1);
  EXPECT_TRUE(Until([&] { return Lines(log, "【例行巡查自己餐厅】") >= 3; }));
  w.按钮1.Click();
  platform::SetTimeScale(10);

  std::ofstream out(args.window_log, std::ios::binary);
  for (int i = log.LineCount() - 1; i >= 0; --i) out << log.Line(i) << '\n';
}

void RunInstance(const InstanceArgs& args) {
  const shell::Settings settings =
      test_support::SettingsForSim(args.web_port, args.game_port, args.data_dir);

  bool played = false;
  // The log folder is the program's own ($XDG_STATE_HOME/ladlewise/log).
  const int code = test_support::RunProgramWhenReady(settings, [&](app::Application& running) {
    Play(running, args);
    played = !testing::Test::HasFailure();
    if (!running.game().window.destroyed()) running.game().window.RequestClose();
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(played);
}

// The window's lines in a log folder's files; the file also holds a record
// of each visit (which shows no line in the window), counted in `visits`.
std::vector<std::string> FileLines(const std::string& folder, int* visits) {
  std::vector<std::string> lines;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::istringstream in(test_support::ReadFile(entry.path().string()));
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(shell::TextOf(shell::LineKind::kVisit).texts[0], 0) == 0) {
        ++*visits;
      } else {
        lines.push_back(line);
      }
    }
  }
  return lines;
}

TEST(TwoAccountsTest, SideBySideEachKeepsItsOwnLogAndBothSavesSurvive) {
  if (const char* instance = std::getenv(kInstance)) {
    InstanceArgs args;
    std::istringstream in(instance);
    in >> args.qq >> args.password >> args.web_port >> args.game_port >> args.data_dir >>
        args.window_log;
    RunInstance(args);
    return;
  }

  test_support::TempDir temp;
  const shell::Settings defaults = shell::Settings::Defaults();
  test_support::SimProcess sim(defaults.signing_key, test_support::SimProcess::World::kScenario,
                               temp / "sim.err");
  ASSERT_TRUE(sim.started());
  ASSERT_GT(sim.ports.game, 0) << sim.Stderr();
  ASSERT_GT(sim.ports.web, 0) << sim.Stderr();
  const int game_port = sim.ports.game;
  const int web_port = sim.ports.web;
  std::filesystem::create_directories(temp / "data");

  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  struct Account {
    std::string qq, password;
  };
  const Account accounts[] = {{std::to_string(sim::kDefaultPlayerQq), sim::kPracticePassword},
                              {std::to_string(sim::kSecondPlayerQq), sim::kSecondPracticePassword}};
  std::vector<std::unique_ptr<Child>> instances;
  for (const Account& a : accounts) {
    const std::string args = a.qq + " " + a.password + " " + std::to_string(web_port) + " " +
                             std::to_string(game_port) + " " + (temp / "data") + " " +
                             (temp / (a.qq + ".window"));
    instances.push_back(std::make_unique<Child>(
        std::vector<std::string>{
            self, "--gtest_filter=TwoAccountsTest.SideBySideEachKeepsItsOwnLogAndBothSavesSurvive"},
        std::vector<std::string>{
            "QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + (temp / "config"),
            "XDG_STATE_HOME=" + (temp / "state"), std::string(kInstance) + "=" + args},
        temp / (a.qq + ".err")));
    Child& instance = *instances.back();
    ASSERT_TRUE(instance.started());
    // The world tells tests the code of its latest captcha only: the next
    // instance starts (and loads its own) once this one has signed in. Both
    // then wait to start their automatic mode.
    std::optional<std::string> line;
    do {
      line = instance.ReadLine(60s);
    } while (line && *line != "signed in");
    ASSERT_TRUE(line) << instance.Stderr() << test_support::ReadFile(temp / (a.qq + ".err"));
  }
  for (const auto& instance : instances) instance->CloseStdin();
  for (std::size_t i = 0; i < instances.size(); ++i) {
    std::string output;
    for (std::optional<std::string> line; (line = instances[i]->ReadLine(100ms));) {
      output += *line + "\n";
    }
    EXPECT_EQ(instances[i]->Wait(120s), std::optional<int>(0)) << output << instances[i]->Stderr();
  }

  // Each account's daily file holds exactly its own window's lines, in
  // order; no line of the other, none without an account.
  const std::string logs = temp / "state/ladlewise/log";
  std::set<std::string> folders;
  for (const auto& entry : std::filesystem::directory_iterator(logs)) {
    folders.insert(entry.path().filename().string());
  }
  EXPECT_EQ(folders, (std::set<std::string>{accounts[0].qq, accounts[1].qq}));
  for (const Account& a : accounts) {
    SCOPED_TRACE(a.qq);
    std::vector<std::string> window;
    std::istringstream in(test_support::ReadFile(temp / (a.qq + ".window")));
    for (std::string line; std::getline(in, line);) window.push_back(line);
    // The friend lists, the whole scan and the patrols at least.
    EXPECT_GE(window.size(), 6u);
    int visits = 0;
    EXPECT_EQ(FileLines(logs + "/" + a.qq, &visits), window);
    EXPECT_GT(visits, 0);
  }

  // Both saves are in the one use.edb.
  platform::SecretProtector protector(temp / "config/ladlewise");
  login::SavedAccounts saved(temp / "data", protector);
  ASSERT_TRUE(saved.Open());
  EXPECT_EQ(saved.Ids(), (std::vector<std::string>{accounts[0].qq, accounts[1].qq}));
  EXPECT_TRUE(saved.LookUp(accounts[0].qq).has_value());
  EXPECT_TRUE(saved.LookUp(accounts[1].qq).has_value());

  sim.CloseStdin();
  ASSERT_EQ(sim.Wait(20s), 0);
  EXPECT_NE(sim.Stderr().find(" 0 violations, 2 logouts"), std::string::npos) << sim.Stderr();
}

}  // namespace
