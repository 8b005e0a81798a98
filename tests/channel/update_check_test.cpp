// SPDX-License-Identifier: GPL-3.0-or-later
// The update check against the practice world's "/ver5.txt" over loopback
// HTTP, on its own and as a step of the start-up.
#include "login/update_check.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "platform/pump.h"
#include "support/practice_client.h"
#include "support/recording_answerer.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"
#include "web/http_client.h"

namespace login {
namespace {

using platform::MessageAnswer;
using test_support::PracticeWorld;
using test_support::RecordingAnswerer;
using test_support::TempDir;

// Runs the update check against the practice world and records in `opened_` each address the check
// would have opened, so no browser starts. The start-up tests further down reuse the same world,
// client and record.
class UpdateCheckTest : public testing::Test {
 protected:
  UpdateOutcome Check(const std::string& update_host) {
    return CheckForUpdate(http_, update_host, "http://site.example/new",
                          [this](const std::string& address) { opened_.push_back(address); });
  }

  // Declared first, so it is in force before the world and the HTTP client are built and until
  // both are gone.
  const test_support::ScopedTimeScale scale_{20};
  PracticeWorld world_;
  web::HttpClient http_;
  std::vector<std::string> opened_;
};

TEST_F(UpdateCheckTest, OnlyANumberAboveFiveAsks) {
  struct Case {
    const char* body;
    bool asks;
  };
  // The text counts by its leading number: " 7" gives 7 and "12abc" gives 12, while "05" is 5,
  // which is not above five. "v6" has no leading number, so it does not ask.
  const Case cases[] = {
      {"6", true},  {" 7", true},   {"12abc", true}, {"5", false},  {"05", false},
      {"4", false}, {"abc", false}, {"", false},     {"-9", false}, {"v6", false},
  };
  for (const Case& c : cases) {
    // A fresh answerer for each case keeps the count to that case. With No as the answer both
    // kinds of case go on, so only the count tells them apart.
    RecordingAnswerer answerer(MessageAnswer::kNo);
    world_.login().SetVersionText(c.body);
    EXPECT_EQ(Check(world_.login().host()), UpdateOutcome::kGoOn) << '"' << c.body << '"';
    ASSERT_EQ(answerer.asked.size(), c.asks ? 1u : 0u) << '"' << c.body << '"';
    if (c.asks) {
      EXPECT_EQ(answerer.asked[0].text, kUpdateQuestion);
      EXPECT_EQ(answerer.asked[0].title, kUpdateTitle);
      EXPECT_EQ(answerer.asked[0].buttons, platform::MessageButtons::kYesNo);
    }
  }
  EXPECT_TRUE(opened_.empty());
  // One request for each case: the texts that raise no question were fetched too.
  EXPECT_EQ(world_.login().version_requests(), static_cast<int>(std::size(cases)));
}

TEST_F(UpdateCheckTest, YesOpensTheSiteAndEnds) {
  RecordingAnswerer answerer(MessageAnswer::kYes);
  world_.login().SetVersionText("6");
  EXPECT_EQ(Check(world_.login().host()), UpdateOutcome::kEndProgram);
  EXPECT_EQ(opened_, (std::vector<std::string>{"http://site.example/new"}));
}

TEST_F(UpdateCheckTest, AnUnreachableEndpointCountsAsVersionZero) {
  sim::World other;
  sim::LoginService gone(other);
  gone.Start(0);
  // Read while the service still runs, so the check gets an address that was really in use.
  const std::string host = gone.host();
  gone.Stop();  // nothing listens there any more
  // Yes would end the program if the question came up, so going on also shows that nobody was
  // asked.
  RecordingAnswerer answerer(MessageAnswer::kYes);
  EXPECT_EQ(Check(host), UpdateOutcome::kGoOn);
  EXPECT_TRUE(answerer.asked.empty());
}

TEST_F(UpdateCheckTest, ASilentEndpointDelaysTheStartThenGoesOn) {
  // Accepts connections (the kernel's backlog does) and never answers.
  const int silent = socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and `bind` takes a free one; `getsockname` below reads back which.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(silent, 4), 0);
  ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
  constexpr double kScale = 200;
  // Takes the place of the fixture's 20 for this test: 90000 / 200 makes the least wait 450 ms
  // instead of 4.5 s.
  const test_support::ScopedTimeScale scale(kScale);
  RecordingAnswerer answerer(MessageAnswer::kYes);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Check("127.0.0.1:" + std::to_string(ntohs(address.sin_port))), UpdateOutcome::kGoOn);
  const auto waited = std::chrono::steady_clock::now() - start;
  close(silent);
  EXPECT_TRUE(answerer.asked.empty());
  // The 90 s deadline, scaled.
  EXPECT_GE(waited, std::chrono::milliseconds(static_cast<int>(90000 / kScale)));
}

// The browser is started with the address as its one argument: nothing in
// the address reaches a shell.
TEST(OpenInBrowserTest, TheAddressIsOneArgumentAndNoShellSeesIt) {
  TempDir bin;
  const std::string record = bin / "argv.txt";
  const std::string marker = bin / "pwned";
  {
    std::ofstream script(bin / "xdg-open");
    // Writes the argument count, then the first argument. The move at the end makes the record
    // appear complete, so the polling below cannot read half of it.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << record << ".tmp\"\n"
           << "mv \"" << record << ".tmp\" \"" << record << "\"\n";
  }
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  // A shell would split this at the space, `&`, `;` and `|`, and run each `touch`, which would
  // create the marker file.
  const std::string address =
      "http://127.0.0.1/a b?x=1&y=$(touch " + marker + ");`touch " + marker + "` | touch " + marker;
  const char* old_path = std::getenv("PATH");
  // Copied, because the `setenv` below may invalidate the pointer `getenv` returned.
  const std::string saved_path = old_path != nullptr ? old_path : "";
  setenv("PATH", (bin.path() + ":" + saved_path).c_str(), 1);
  OpenInBrowser(address);
  setenv("PATH", saved_path.c_str(), 1);

  std::string seen;
  // The script runs in its own process, so its record may come after the call returns; this waits
  // up to 500 × 10 ms, about 5 s.
  for (int i = 0; i < 500 && seen.empty(); ++i) {
    seen = test_support::ReadFile(record);
    if (seen.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(seen, "1\n" + address + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

// The check as the fifth step of the login window's set-up.
class StartUpUpdateTest : public UpdateCheckTest {
 protected:
  // The hook captures the fixture, so the application must not outlive it; each test holds it in a
  // local.
  std::unique_ptr<app::Application> MakeApplication() {
    app::ApplicationHooks hooks;
    hooks.key_folder = keys_.path();
    hooks.open_address = [this](const std::string& address) { opened_.push_back(address); };
    return std::make_unique<app::Application>(world_.SettingsFor(data_.path()), hooks, http_);
  }
  TempDir data_;
  TempDir keys_;
};

TEST_F(StartUpUpdateTest, YesEndsTheProgramWithoutAMainWindow) {
  RecordingAnswerer answerer(MessageAnswer::kYes);
  world_.login().SetVersionText("6");
  auto application = MakeApplication();
  application->Start();
  ASSERT_EQ(answerer.asked.size(), 1u);
  // Here the address comes from the application's settings and is the world's own host, not the
  // fixed one `Check` passes.
  EXPECT_EQ(opened_, (std::vector<std::string>{"http://" + world_.login().host() + "/"}));
  EXPECT_TRUE(application->login_window().destroyed());
  EXPECT_FALSE(application->has_game());
  EXPECT_TRUE(application->finished());
}

TEST_F(StartUpUpdateTest, NoGoesOnToTheHiddenMainWindow) {
  RecordingAnswerer answerer(MessageAnswer::kNo);
  world_.login().SetVersionText("6");
  auto application = MakeApplication();
  application->Start();
  ASSERT_EQ(answerer.asked.size(), 1u);
  EXPECT_TRUE(opened_.empty());
  ASSERT_TRUE(application->has_game());
  EXPECT_FALSE(application->game().window.visible());
  EXPECT_TRUE(application->login_window().visible());
  EXPECT_TRUE(application->login_window().按钮1.enabled());
  EXPECT_FALSE(application->finished());
  // The main window exists but is still hidden, so closing the login window is enough to finish
  // the program.
  application->login_window().RequestClose();
  EXPECT_TRUE(application->finished());
}

}  // namespace
}  // namespace login
