// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game, end to end: the program as its executable runs it
// (app::RunProgram on the offscreen platform), driven through its windows'
// controls, against ladlewise-sim as a separate process serving a world in
// which one round touches every request. Sign in; both friend lists; a
// visit that eats and cleans; the own refresh with its upkeep (cleanings,
// top-up, nested refresh, replenishment, dismissal); the buy window; the
// market and a hire with its arrangement; then the automatic mode through
// a whole scan and a patrol at a raised time scale, and its stop. The
// world must have answered all seventeen kinds of request and refused none,
// and the log kept on disk must hold each operation's lines in order.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/program.h"
#include "platform/controls.h"
#include "platform/pump.h"
#include "support/child_process.h"
#include "support/program_when_ready.h"
#include "support/sim_settings.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"
#include "web/http_client.h"

namespace {

using namespace std::chrono_literals;
using test_support::BinDir;

constexpr const char* kQq = "123456789";
constexpr const char* kPassword = "practice";

class WholeGameTest : public testing::Test {
 protected:
  void SetUp() override {
    // The program keeps its log under $XDG_STATE_HOME; this test's own.
    setenv("XDG_STATE_HOME", (temp_ / "state").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (temp_ / "config").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_STATE_HOME");
    unsetenv("XDG_CONFIG_HOME");
  }

  // Waits (handling events) until `done`, at most `limit` of real time.
  static bool Until(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    const int64_t scaled = static_cast<int64_t>(limit.count() * platform::TimeScale());
    return platform::PumpUntil(done, scaled);
  }

  // Lines of the window's log that start with `prefix`.
  static int Lines(const shell::OperationsLog& log, const std::string& prefix) {
    int n = 0;
    for (int i = 0; i < log.LineCount(); ++i) n += log.Line(i).rfind(prefix, 0) == 0;
    return n;
  }

  // A click on row `row` of a list, as the backend forwards one.
  static void ClickRow(platform::ListView& list, int row) {
    list.SetCurrentRow(row);
    if (list.on_left_click) list.on_left_click();
  }

  // The whole round, run inside the program's message loop.
  void Play(app::Application& app);

  test_support::TempDir temp_;
  // From the sign-in on, to the program's end (which comes after Play).
  std::optional<test_support::ScopedTimeScale> play_scale_;
  std::string web_;
  bool played_ = false;
};

void WholeGameTest::Play(app::Application& app) {
  play_scale_.emplace(10);
  // Sign in through the login window: the code in the picture, as the
  // practice world tells it to tests.
  login::LoginWindow& login = app.login_window();
  web::HttpClient peek;
  const std::string code = peek.FetchInline("http://" + web_ + "/sim/captcha");
  ASSERT_EQ(code.size(), 4u);
  ASSERT_TRUE(login.组合框1.Type(kQq));
  ASSERT_TRUE(login.编辑框QQ密码.Type(kPassword));
  ASSERT_TRUE(login.编辑框3.Type(code));
  login.按钮1.Click();
  ASSERT_TRUE(login.destroyed()) << "the sign-in failed";

  app::Game& game = app.game();
  shell::MainWindow& w = game.window;
  const shell::OperationsLog& log = game.log;
  // The hand-over: recipes, the own restaurant with its upkeep, both lists.
  ASSERT_TRUE(Until([&] {
    return Lines(log, "共刷新出校友好友") == 1 && Lines(log, "共刷新出空间好友") == 1 &&
           Lines(log, "解雇好友成功") >= 1;
  }));
  EXPECT_EQ(w.超级列表框3.RowCount(), 4);
  EXPECT_GE(Lines(log, "给自己打扫垃圾成功"), 2);
  EXPECT_GE(Lines(log, "加食材"), 1);
  EXPECT_GE(Lines(log, "补充好友成功"), 1);

  // A visit to 小刚 (the third row, the first of 空间): a meal, then his
  // garbage.
  ClickRow(w.超级列表框3, 2);
  ASSERT_TRUE(Until([&] { return Lines(log, "成功到好友") == 1; }));
  ASSERT_TRUE(Until([&] { return Lines(log, "给好友") >= 2; }));

  // The buy window for the first recipe: the farm crops come, then a
  // purchase, then the window closes.
  app.operations().buy_window.on_ready = [&] {
    restaurant::BuyIngredientsWindow* buy = app.operations().buy_window.window();
    ASSERT_NE(buy, nullptr);
    if (buy->食材编辑框1.text().empty() || buy->食材编辑框1.text() == "0") {
      buy->食材编辑框1.Type("5");
    }
    buy->购买.Click();
    Until([&] { return Lines(log, "成功购买食材") == 1; });
    buy->RequestClose();
  };
  w.超级列表框6.SetCurrentRow(0);
  w.超级列表框6.on_double_click();
  EXPECT_EQ(Lines(log, "成功购买食材"), 1);

  // The market, and a hire as a waiter with its arrangement.
  w.按钮10.Click();
  ASSERT_TRUE(Until([&] { return w.超级列表框5.RowCount() > 0; }));
  w.超级列表框5.SetCurrentRow(0);
  w.操作.Choose(0);
  ASSERT_TRUE(Until([&] { return Lines(log, "安排工作为服务员成功") == 1; }));
  EXPECT_EQ(Lines(log, "雇佣好友成功"), 1);

  // The automatic mode at a two-hundredfold speed: a minute is 300 ms. The
  // start click runs a whole scan; the patrol comes a minute later.
  {
    const test_support::ScopedTimeScale fast(200);
    w.编辑框1.SetText("1");
    w.按钮1.Click();
    EXPECT_EQ(w.按钮1.text(), "已开始");
    EXPECT_EQ(Lines(log, "所有好友扫描完成"), 1);
    EXPECT_EQ(w.标签26.text(), "100%");
    ASSERT_TRUE(Until([&] { return Lines(log, "【例行巡查自己餐厅】") >= 1; }));
    w.按钮1.Click();
    EXPECT_EQ(w.按钮1.text(), "已停止");
    EXPECT_EQ(w.时钟2.period(), 0);
  }

  played_ = true;
  w.RequestClose();
}

// The log file of today under the test's state folder, oldest line first.
std::vector<std::string> LogFileLines(const std::string& folder) {
  std::vector<std::string> lines;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::istringstream in(test_support::ReadFile(entry.path().string()));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  return lines;
}

// The position of the first line at or after `from` that starts with
// `prefix`, or -1.
int Find(const std::vector<std::string>& lines, const std::string& prefix, int from = 0) {
  for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i) {
    if (lines[i].rfind(prefix, 0) == 0) return i;
  }
  return -1;
}

TEST_F(WholeGameTest, OneRoundTouchesEveryRequestAndTheWorldRefusesNone) {
  shell::Settings settings = shell::Settings::Defaults();
  test_support::SimProcess sim(settings.signing_key, test_support::SimProcess::World::kScenario,
                               temp_ / "sim.err");
  ASSERT_TRUE(sim.started());
  ASSERT_GT(sim.ports.game, 0) << sim.Stderr();
  ASSERT_GT(sim.ports.web, 0) << sim.Stderr();
  const int game_port = sim.ports.game;
  const int web_port = sim.ports.web;
  web_ = "127.0.0.1:" + std::to_string(web_port);
  settings = test_support::SettingsForSim(web_port, game_port, temp_.path());

  // The round starts once the login window's set-up is done.
  const int code = test_support::RunProgramWhenReady(settings, [&](app::Application& running) {
    Play(running);
    if (!played_) running.game().window.RequestClose();  // a failed step ends the program
  });
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(played_);

  // All seventeen kinds, every frame accepted.
  web::HttpClient http;
  const std::string summary = http.FetchInline("http://" + web_ + "/sim/requests");
  std::map<std::string, int> counts;
  std::istringstream in(summary);
  for (std::string line; std::getline(in, line);) {
    EXPECT_EQ(line.rfind("refused ", 0), std::string::npos) << line;
    const std::string kRequest = "request ";
    if (line.rfind(kRequest, 0) != 0) continue;
    const std::size_t blank = line.rfind(' ');
    counts[line.substr(kRequest.size(), blank - kRequest.size())] = std::stoi(line.substr(blank));
  }
  for (const char* kind : {"刷自己", "读好友", "刷好友1", "刷好友2", "菜谱", "好友市场", "雇佣好友",
                           "安排工作", "补充", "解除", "加食材", "公共扫垃圾", "给好友打扫垃圾",
                           "自己扫垃圾", "蹭饭", "购买食材", "农场作物"}) {
    EXPECT_GE(counts[kind], 1) << kind << " never reached the world\n" << summary;
  }
  EXPECT_EQ(counts.size(), 17u) << summary;

  // The operations log, as kept on disk in the account's own folder: each
  // operation's lines in the order they ran.
  const std::vector<std::string> lines =
      LogFileLines(temp_ / (std::string("state/ladlewise/log/") + kQq));
  ASSERT_FALSE(lines.empty());
  const int own_clean = Find(lines, "给自己打扫垃圾成功");
  const int top_up = Find(lines, "加食材", own_clean);
  const int replenish = Find(lines, "补充好友成功", top_up);
  const int dismiss = Find(lines, "解雇好友成功", top_up);
  const int meal = Find(lines, "成功到好友小刚打包", dismiss);
  const int friend_clean = Find(lines, "给好友", meal);
  const int purchase = Find(lines, "成功购买食材", friend_clean);
  const int hire = Find(lines, "雇佣好友成功", purchase);
  const int arrange = Find(lines, "安排工作为服务员成功", hire);
  const int scan = Find(lines, "所有好友扫描完成", arrange);
  const int patrol = Find(lines, "【例行巡查自己餐厅】", arrange);
  for (const auto& [what, at] :
       std::vector<std::pair<const char*, int>>{{"own cleaning", own_clean},
                                                {"top-up", top_up},
                                                {"replenishment", replenish},
                                                {"dismissal", dismiss},
                                                {"meal", meal},
                                                {"friend cleaning", friend_clean},
                                                {"purchase", purchase},
                                                {"hire", hire},
                                                {"arrangement", arrange},
                                                {"scan", scan},
                                                {"patrol", patrol}}) {
    EXPECT_GE(at, 0) << what << " missing or out of order in the log file";
  }
  EXPECT_NE(Find(lines, "共刷新出校友好友"), -1);
  EXPECT_NE(Find(lines, "共刷新出空间好友"), -1);

  sim.CloseStdin();
  EXPECT_EQ(sim.Wait(20s), 0) << sim.Stderr();
}

}  // namespace
