// SPDX-License-Identifier: GPL-3.0-or-later
// The About box as the signed-in program shows it, from the 挂机设置 page's
// button and from the tray icon's menu: the version, the licence and the
// files of this very run, and its folder button opening the account's log
// folder, made first when the day has written nothing yet.
#include "app/about.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "support/practice_client.h"
#include "support/recording_answerer.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"
#include "web/http_client.h"

namespace app {
namespace {

const std::string kQq = std::to_string(sim::kDefaultPlayerQq);

class AboutTest : public testing::Test {
 protected:
  void SetUp() override {
    ApplicationHooks hooks;
    hooks.key_folder = keys_.path();
    hooks.log_folder = logs_ / "log";
    hooks.settings_folder = logs_ / "accounts";
    hooks.title_mark = "练习";
    hooks.open_address = [this](const std::string& address) { opened_.push_back(address); };
    application_ = std::make_unique<Application>(settings_, hooks, http_);
    application_->Start();
    ASSERT_TRUE(application_->has_game());
    login::LoginWindow& login = application_->login_window();
    login.组合框1.SetText(kQq);
    login.编辑框QQ密码.SetText("practice");
    login.编辑框3.SetText(world_.login().CurrentCaptcha());
    login.按钮1.Click();
    ASSERT_TRUE(login.destroyed()) << "the sign-in failed";
  }

  void TearDown() override {
    if (application_ && application_->has_game()) application_->game().window.Destroy();
    application_.reset();
  }

  const test_support::ScopedTimeScale scale_{20};
  test_support::PracticeWorld world_;
  test_support::TempDir data_, keys_, logs_;
  shell::Settings settings_ = world_.SettingsFor(data_.path());
  web::HttpClient http_;
  test_support::RecordingAnswerer answerer_;
  std::unique_ptr<Application> application_;
  std::vector<std::string> opened_;
};

TEST_F(AboutTest, TheButtonAndTheTrayMenuShowThisRunsFilesAndOpenTheAccountsLogFolder) {
  shell::MainWindow& w = application_->game().window;
  const std::string account_folder = logs_ / ("log/" + kQq);
  // The sign-in's lines may already have made it; the box must make it if
  // not, so start from none.
  std::filesystem::remove_all(logs_ / "log");

  answerer_.about_answer = platform::MessageAnswer::kOpenFolder;
  w.关于.Click();
  ASSERT_EQ(answerer_.asked.size(), 1u);
  const test_support::AskedBox box = answerer_.asked[0];  // a copy: more come
  EXPECT_EQ(box.title, kAboutTitle);
  EXPECT_EQ(box.buttons, platform::MessageButtons::kOkOpenFolder);
  for (const std::string& part :
       {std::string("Ladlewise ") + Version() + "（练习）", std::string("GPL-3.0-or-later"),
        data_ / "use.edb", keys_ / "protect.key", logs_ / "accounts", account_folder}) {
    EXPECT_NE(box.text.find(part), std::string::npos) << part << " not in\n" << box.text;
  }
  ASSERT_EQ(opened_, std::vector<std::string>{account_folder});
  struct stat st {};
  ASSERT_EQ(stat(account_folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // The tray menu's last item is the same box; OK opens nothing.
  answerer_.about_answer = platform::MessageAnswer::kOk;
  ASSERT_EQ(w.tray.menu, &w.托盘菜单);
  ASSERT_GE(w.托盘菜单.items.size(), 2u);
  EXPECT_EQ(w.托盘菜单.items.front().text, "显示窗口");
  EXPECT_EQ(w.托盘菜单.items.back().text, "关于");
  w.托盘菜单.Choose(w.托盘菜单.items.size() - 1);
  ASSERT_EQ(answerer_.asked.size(), 2u);
  EXPECT_EQ(answerer_.asked[1].text, box.text);
  EXPECT_EQ(opened_.size(), 1u);
}

}  // namespace
}  // namespace app
