// SPDX-License-Identifier: GPL-3.0-or-later
// One account, three instances of the program (each as its executable runs
// it, app::RunProgram, in a process of its own) against one practice world
// in a fourth process, sharing the user's folders: the first signs in; the
// second, with the same account, is refused with the message and sends no
// sign-in; the first is killed with SIGKILL (no clean-up of its own) and a
// third then signs in with the account.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/program.h"
#include "login/login_flow.h"
#include "platform/pump.h"
#include "support/child_process.h"
#include "support/practice_client.h"
#include "support/program_when_ready.h"
#include "support/recording_answerer.h"
#include "support/sim_settings.h"
#include "support/temp_dir.h"
#include "web/http_client.h"

namespace {

using namespace std::chrono_literals;
using test_support::BinDir;
using test_support::Child;

// Set in an instance's environment: "<web port> <game port> <data folder>".
constexpr char kInstance[] = "LADLEWISE_TEST_ONE_ACCOUNT";

void RunInstance(int web_port, int game_port, const std::string& data_dir) {
  const shell::Settings settings = test_support::SettingsForSim(web_port, game_port, data_dir);
  const std::string web = "127.0.0.1:" + std::to_string(web_port);

  std::unique_ptr<test_support::RecordingAnswerer> answerer;
  const auto sign_in = [&](app::Application& running) {
    login::LoginWindow& login = running.login_window();
    web::HttpClient peek;
    login.组合框1.Type(std::to_string(sim::kDefaultPlayerQq));
    login.编辑框QQ密码.Type(sim::kPracticePassword);
    login.编辑框3.Type(peek.FetchInline("http://" + web + "/sim/captcha"));
    login.按钮1.Click();
    if (!login.destroyed()) {
      std::printf("refused: %s\n", answerer->asked.empty() ? "" : answerer->asked[0].text.c_str());
      std::fflush(stdout);
      login.RequestClose();
      return;
    }
    std::printf("signed in\n");
    std::fflush(stdout);
    // Holds the account until the test closes stdin or kills it.
    for (pollfd in{STDIN_FILENO, POLLIN, 0}; poll(&in, 1, 0) == 0;) platform::PumpWait(50000);
    running.game().window.RequestClose();
  };
  const int code = test_support::RunProgramWhenReady(settings, sign_in, [&](app::Application* a) {
    // Over the program's real dialogs: the refusal is recorded, not shown.
    if (a != nullptr) answerer = std::make_unique<test_support::RecordingAnswerer>();
  });
  EXPECT_EQ(code, 0);
}

TEST(OneAccountTest, ASecondInstanceIsRefusedUntilTheFirstIsKilled) {
  if (const char* instance = std::getenv(kInstance)) {
    int web_port = 0, game_port = 0;
    std::string data_dir;
    std::istringstream(instance) >> web_port >> game_port >> data_dir;
    RunInstance(web_port, game_port, data_dir);
    return;
  }

  test_support::TempDir temp;
  const shell::Settings defaults = shell::Settings::Defaults();
  test_support::SimProcess sim(defaults.signing_key, test_support::SimProcess::World::kDefault,
                               temp / "sim.err");
  ASSERT_TRUE(sim.started());
  ASSERT_GT(sim.ports.web, 0) << sim.Stderr();
  std::filesystem::create_directories(temp / "data");
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string args = std::to_string(sim.ports.web) + " " + std::to_string(sim.ports.game) +
                           " " + (temp / "data");
  int started = 0;
  const auto instance = [&] {
    const std::string err = temp / ("instance" + std::to_string(++started) + ".err");
    return std::make_unique<Child>(
        std::vector<std::string>{self,
                                 "--gtest_filter=OneAccountTest.ASecondInstanceIsRefusedUntilTheFirstIsKilled"},
        std::vector<std::string>{"QT_QPA_PLATFORM=offscreen",
                                 "XDG_CONFIG_HOME=" + (temp / "config"),
                                 "XDG_STATE_HOME=" + (temp / "state"),
                                 std::string(kInstance) + "=" + args},
        err);
  };
  // What an instance said first of "signed in" or "refused: ...".
  const auto outcome = [](Child& child) {
    for (std::optional<std::string> line; (line = child.ReadLine(60s));) {
      if (*line == "signed in" || line->rfind("refused", 0) == 0) return *line;
    }
    return std::string("nothing: ") + child.Stderr();
  };

  const std::unique_ptr<Child> first = instance();
  ASSERT_EQ(outcome(*first), "signed in");
  const std::unique_ptr<Child> second = instance();
  EXPECT_EQ(outcome(*second), std::string("refused: ") + login::kAccountInUseText);
  EXPECT_EQ(second->Wait(60s), std::optional<int>(0)) << second->Stderr();

  first->Signal(SIGKILL);
  EXPECT_EQ(first->Wait(20s), std::nullopt);  // died of the signal
  const std::unique_ptr<Child> third = instance();
  EXPECT_EQ(outcome(*third), "signed in");
  third->CloseStdin();
  EXPECT_EQ(third->Wait(60s), std::optional<int>(0)) << third->Stderr();

  sim.CloseStdin();
  ASSERT_EQ(sim.Wait(20s), 0);
  // Two sign-ins reached the world, none for the refused instance.
  EXPECT_NE(sim.Stderr().find(" 0 violations"), std::string::npos) << sim.Stderr();
}

}  // namespace
