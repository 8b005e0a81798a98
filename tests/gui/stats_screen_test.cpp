// SPDX-License-Identifier: GPL-3.0-or-later
// "统计" as the user sees it after a day of the automatic mode: scans in
// several hours of one day (the program's and the world's clocks moved on
// together between them), the log kept in a file, then the page opened with
// a click on its tab. Its screenshot is the README's picture of the page.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "app/operations.h"
#include "ladlewise_sim/world_friends.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/clock.h"
#include "platform/pump.h"
#include "platform/qt/chart_widget.h"
#include "platform/text.h"
#include "shell/log_file.h"
#include "shell/log_texts.h"
#include "support/session_screen.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"

namespace {

class StatsScreen : public test_support::SessionScreenTest {
 protected:
  void SetUp() override {
    sim::InstallRestaurant(world_.replies(), sim::RestaurantState{});
    StartSession();
    log_file_ = std::make_unique<shell::LogFile>(folder_.path());
    log_file_->SetAccount(game_->session.我的求求);  // as the sign-in does
    game_->log.KeepOnDisk(log_file_.get());
    ASSERT_TRUE(ShowScreen());
  }
  void TearDown() override {
    game_->window.时钟1.SetPeriod(0);
    game_->window.时钟2.SetPeriod(0);
    platform::ProcessClock().UseSystem();
    SessionScreenTest::TearDown();
  }
  // Both clocks at `moment`: the world checks every frame's time.
  void At(int64_t moment) {
    platform::ProcessClock().Fix(moment);
    world_.world().clock().Fix(moment);
  }
  // A scan of a dozen friends with fresh restaurants, as 时钟2 starts it.
  void ScanAt(int64_t moment, uint64_t seed) {
    At(moment);
    sim::FriendsState friends = sim::PracticeFriends(seed);
    friends.friends.resize(12);
    sim::InstallFriends(world_.replies(), friends);
    shell::MainWindow& w = game_->window;
    const int lists = game_->log.LineCount();
    w.按钮11.SetEnabled(true);
    w.按钮11.Click();
    ASSERT_TRUE(platform::PumpUntil([&] { return game_->log.LineCount() >= lists + 2; }, 200000));
    w.时钟1.on_tick();  // the patrol
    w.时钟2.on_tick();  // the scan
  }

  test_support::ScopedTimeScale fast_{100};
  test_support::TempDir folder_;
  std::unique_ptr<shell::LogFile> log_file_;
};

TEST_F(StatsScreen, PageAfterADayOfScansShowsTheHoursAndTheDays) {
  const int64_t now = platform::EpochSecondsNow();
  const int64_t eight = now - now % 86400;  // 8 o'clock, as the log's times read
  At(eight + 3600);
  game_->window.按钮1.SetText(automation::kStarted);  // as after 开始挂机 at 9
  game_->log.InsertStamped(shell::FormatLine(shell::LineKind::kAutomaticStarted));
  uint64_t seed = 3;
  for (int hour : {9, 10, 12, 13, 15, 16, 19}) ScanAt(eight + (hour - 8) * 3600 + 600, ++seed);

  // The user clicks the tab: the page reads the day's file.
  QTabWidget* tabs = screen_->widget<QTabWidget>("选择夹1");
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                    tabs->tabBar()->tabRect(stats::kPage).center());
  ASSERT_EQ(game_->window.选择夹1.current(), stats::kPage);
  const stats::DayFigures& today = ops_->stats.today();
  for (int hour : {9, 10, 12, 13, 15, 16, 19}) {
    SCOPED_TRACE(hour);
    EXPECT_GT(today.Hour(hour).visits, 0);
    EXPECT_EQ(today.Hour(hour).patrols, 1);
    EXPECT_EQ(today.Hour(hour).scans, 1);
  }
  EXPECT_GT(today.Total().experience, 0);
  EXPECT_GT(today.Total().coins, 0);
  EXPECT_EQ(today.Hour(11).visits, 0);
  test_support::ProcessEvents();
  EXPECT_TRUE(Shown("统计今日合计").startsWith(QStringLiteral("今日：经验+")));
  EXPECT_EQ(screen_->widget("统计今日")->accessibleName(), QStringLiteral("今日（按小时）"));
  EXPECT_TRUE(screen_->Screenshot("stats_after_a_day.png", stats::kPage));

  // Made larger, the charts take the room, and still point out each hour.
  QWidget* hours = screen_->widget("统计今日");
  const QSize first = hours->size();
  game_->window.Resize(900, 720);
  test_support::ProcessEvents();
  EXPECT_GT(hours->width(), first.width());
  EXPECT_GT(hours->height(), first.height());
  // The last hour that has come (19) shows its figures; the next, none.
  int last = -1;
  for (int x = hours->width() - 1; x >= 0 && last < 0; --x) {
    if (!platform::qt::ChartTip(hours, {x, hours->height() / 2}).isEmpty()) last = x;
  }
  ASSERT_GT(last, hours->width() * 3 / 4);
  EXPECT_TRUE(platform::qt::ChartTip(hours, {last, hours->height() / 2}).startsWith(QStringLiteral("19时\n")));
  EXPECT_TRUE(screen_->Screenshot("stats-larger.png", stats::kPage));
}

}  // namespace
