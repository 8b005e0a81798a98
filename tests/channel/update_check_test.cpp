// The update check against the practice world's "/ver5.txt" over loopback
// HTTP, on its own and as a step of the start-up.
#include "login/update_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "login_support.h"
#include "platform/pump.h"
#include "web/http_client.h"

namespace login {
namespace {

using login_test::PracticeWorld;
using login_test::RecordingAnswerer;
using login_test::TempDir;
using platform::MessageAnswer;

class UpdateCheckTest : public testing::Test {
 protected:
  void SetUp() override { platform::SetTimeScale(20); }
  void TearDown() override { platform::SetTimeScale(1); }

  UpdateOutcome Check(const std::string& update_host) {
    return CheckForUpdate(http_, update_host, "http://site.example/new",
                          [this](const std::string& address) { opened_.push_back(address); });
  }

  PracticeWorld world_;
  web::HttpClient http_;
  std::vector<std::string> opened_;
};

TEST_F(UpdateCheckTest, OnlyANumberAboveFiveAsks) {
  struct Case {
    const char* body;
    bool asks;
  };
  const Case cases[] = {
      {"6", true},  {" 7", true},   {"12abc", true}, {"5", false},  {"05", false},
      {"4", false}, {"abc", false}, {"", false},     {"-9", false}, {"v6", false},
  };
  for (const Case& c : cases) {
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
  const std::string host = gone.host();
  gone.Stop();  // nothing listens there any more
  RecordingAnswerer answerer(MessageAnswer::kYes);
  EXPECT_EQ(Check(host), UpdateOutcome::kGoOn);
  EXPECT_TRUE(answerer.asked.empty());
}

// The check as the fifth step of the login window's set-up.
class StartUpUpdateTest : public UpdateCheckTest {
 protected:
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
  application->login_window().RequestClose();
  EXPECT_TRUE(application->finished());
}

}  // namespace
}  // namespace login
