// SPDX-License-Identifier: GPL-3.0-or-later
// The 统计 page after a practice run of the automatic mode: its figures are
// those of what the practice world served (visits, meals, cleanings) and
// what the log's lines state, read back from the log's file on disk.
#include "stats/stats_page.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/bindings.h"
#include "app/game.h"
#include "app/operations.h"
#include "ladlewise_sim/world_friends.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "shell/log_file.h"
#include "shell/log_texts.h"
#include "stats/day_summary.h"
#include "support/practice_client.h"
#include "support/refusal_guard.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"

namespace {

// A minute is 600 ms: the scan's pauses are short, and the visit's wait
// limit leaves a loopback reply room on a busy machine.
constexpr double kScale = 100;
constexpr int64_t kWaitMs = static_cast<int64_t>(60000 * kScale);

int64_t Sum(const std::vector<stats::Figures>& days, int64_t stats::Figures::*field) {
  int64_t sum = 0;
  for (const stats::Figures& f : days) sum += f.*field;
  return sum;
}

class StatsPageTest : public testing::Test {
 protected:
  StatsPageTest() : scale_(kScale) {
    sim::InstallRestaurant(world_.replies(), sim::RestaurantState{});
    // Each friend on one site only, so each restaurant is visited once.
    sim::FriendsState friends = sim::PracticeFriends(7);
    std::erase_if(friends.friends, [](const sim::FriendState& f) {
      return f.sites != sim::kSite1 && f.sites != sim::kSite2;
    });
    friends_ = sim::InstallFriends(world_.replies(), friends);
    game_ = test_support::SignedInGame(world_);
    log_file_ = std::make_unique<shell::LogFile>(folder_.path());
    log_file_->SetAccount(game_->session.我的求求);  // as the sign-in does
    game_->log.KeepOnDisk(log_file_.get());
    ops_ = std::make_unique<app::Operations>(*game_);
    app::BindMainWindow(*game_, *ops_);
  }
  ~StatsPageTest() override {
    w().时钟1.SetPeriod(0);
    w().时钟2.SetPeriod(0);
    refusals_.Check();
  }
  shell::MainWindow& w() { return game_->window; }
  bool Logged(const std::string& start) {
    for (int i = 0; i < game_->log.LineCount(); ++i) {
      if (game_->log.Line(i).rfind(start, 0) == 0) return true;
    }
    return false;
  }
  int64_t Served(sim::RequestKind kind) {
    return static_cast<int64_t>(world_.log().Requests(kind).size());
  }

  test_support::ScopedTimeScale scale_;
  test_support::TempDir folder_;
  test_support::PracticeWorld world_;
  std::shared_ptr<sim::Friends> friends_;
  std::unique_ptr<app::Game> game_;
  std::unique_ptr<shell::LogFile> log_file_;
  std::unique_ptr<app::Operations> ops_;
  test_support::RefusalGuard refusals_{world_, [this] {
                                         if (game_) game_->channels.EndAll();
                                         if (ops_) ops_->End();
                                       }};
};

TEST_F(StatsPageTest, FiguresAfterAScanAreWhatTheWorldServedAndTheLinesState) {
  const sim::FriendsState before = friends_->State();
  w().按钮11.Click();
  ASSERT_TRUE(platform::PumpUntil(
      [&] { return Logged("共刷新出校友好友") && Logged("共刷新出空间好友"); }, kWaitMs));
  ASSERT_GT(w().超级列表框3.RowCount(), 0);

  w().按钮1.Click();  // the first scan runs inside the click
  ASSERT_TRUE(Logged("所有好友扫描完成"));
  w().按钮1.Click();  // stop before the next one

  // The world's side: every visit asked, the portions the meals took, the
  // cleanings it answered.
  const sim::FriendsState after = friends_->State();
  // Each restaurant that lost portions served one meal (its last portions
  // may be fewer than a meal's).
  int64_t portions_taken = 0, meals = 0;
  for (std::size_t i = 0; i < before.friends.size(); ++i) {
    const int64_t taken =
        before.friends[i].restaurant.portions - after.friends[i].restaurant.portions;
    portions_taken += taken;
    if (taken > 0) ++meals;
  }
  const int64_t cleanings = Served(sim::RequestKind::k给好友打扫垃圾) +
                            Served(sim::RequestKind::k公共扫垃圾) +
                            Served(sim::RequestKind::k自己扫垃圾);
  ASSERT_GT(meals, 0);
  ASSERT_GT(cleanings, 0);

  w().选择夹1.Choose(stats::kPage);  // the user opens the page: the file is read
  const stats::Figures today = ops_->stats.today().Total();
  EXPECT_EQ(today.visits, Served(sim::RequestKind::k读好友));
  EXPECT_EQ(today.meals, meals);
  EXPECT_EQ(today.cleanings(), cleanings);
  EXPECT_EQ(today.coins, portions_taken * before.price_per_portion);
  EXPECT_EQ(today.experience, 10 * cleanings);
  // What the session counted as the lines were written says the same.
  EXPECT_EQ(platform::IntText(today.experience), game_->session.今经验);
  EXPECT_EQ(platform::IntText(today.coins), game_->session.今金币);
  EXPECT_EQ(today.scans, 1);
  EXPECT_EQ(ops_->stats.run_visits(), today.visits);
  EXPECT_EQ(ops_->stats.run_meals(), today.meals);
  // Today is the last of the 30 days, and no other day had work.
  ASSERT_EQ(ops_->stats.days().size(), 30u);
  EXPECT_EQ(ops_->stats.days().back(), today);
  EXPECT_EQ(Sum(ops_->stats.days(), &stats::Figures::meals), today.meals);
  // The charts and the totals show the same figures.
  EXPECT_EQ(w().统计今日.categories().size(), 24u);
  EXPECT_NE(w().统计今日合计.text().find("拜访" + std::to_string(today.visits)), std::string::npos);

  // While the page is shown, a new line counts at once, without a reading.
  const int64_t own_before = ops_->stats.today().Total().own_cleanings;
  game_->log.InsertStamped("给自己打扫垃圾成功经验+10！   ");
  EXPECT_EQ(ops_->stats.today().Total().own_cleanings, own_before + 1);
  EXPECT_EQ(ops_->stats.days().back().own_cleanings, own_before + 1);
}

TEST_F(StatsPageTest, OpenedAgainItReadsWhatWasWrittenWhileItWasHidden) {
  game_->log.InsertStamped("给自己打扫垃圾成功经验+10！   ");
  w().选择夹1.Choose(stats::kPage);
  EXPECT_EQ(ops_->stats.today().Total().own_cleanings, 1);

  w().选择夹1.Choose(0);  // hidden: lines are not added as they come
  game_->log.InsertStamped("给自己打扫垃圾成功经验+10！   ");
  game_->log.Record("【拜访好友】小明（10001）");
  EXPECT_EQ(ops_->stats.today().Total().own_cleanings, 1);
  EXPECT_EQ(ops_->stats.run_visits(), 1);  // this run's totals follow all the same

  w().选择夹1.Choose(stats::kPage);  // today's file changed: read again
  EXPECT_EQ(ops_->stats.today().Total().own_cleanings, 2);
  EXPECT_EQ(ops_->stats.today().Total().visits, 1);
  EXPECT_EQ(ops_->stats.today().Total().experience, 20);
}

TEST_F(StatsPageTest, WithoutAFileThePageShowsEmptyDays) {
  game_->log.KeepOnDisk(nullptr);
  w().选择夹1.Choose(stats::kPage);
  EXPECT_EQ(ops_->stats.days().size(), 30u);
  EXPECT_EQ(Sum(ops_->stats.days(), &stats::Figures::visits), 0);
  EXPECT_EQ(w().统计三十天.categories().size(), 30u);
}

TEST_F(StatsPageTest, FinishedDaysComeFromTheSummaryOnlyWhileTheirFilesAreAsItSays) {
  // A file of yesterday, as an earlier run left it.
  game_->log.InsertStamped("");  // makes the account's folder
  const std::string folder = game_->log.FileFolder();
  const int64_t yesterday = platform::EpochSecondsNow() - 86400;
  const std::string path = folder + "/" + shell::LogFile::FileName(yesterday);
  const std::string meal =
      shell::FormatLine(shell::LineKind::kMeal, {"小明", "1", "50"}) + platform::DateTimeText(yesterday) + "\n";
  std::ofstream(path) << meal;
  const std::string summary = folder + "/" + stats::kSummaryName;

  w().选择夹1.Choose(stats::kPage);  // counted from the file, and kept
  ASSERT_EQ(ops_->stats.days().size(), 30u);
  EXPECT_EQ(ops_->stats.days()[28].coins, 50);
  stats::CountedDays kept = stats::ReadSummaryText(stats::ReadWholeFile(summary));
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept.begin()->second.total.coins, 50);

  // The next run's first opening takes the summary's figures while the
  // file is as the summary says (shown here by a summary that differs from
  // the file): the file is not read.
  kept.begin()->second.total.coins = 7;
  std::ofstream(summary) << stats::SummaryText(kept);
  auto next_run = [&] {
    stats::StatsPage page(game_->context());
    page.Open();
    return page.days()[28].coins;
  };
  EXPECT_EQ(next_run(), 7);

  // A line more: the size differs, the file is counted again.
  std::ofstream(path, std::ios::app) << meal;
  EXPECT_EQ(next_run(), 100);
  // Only its time changed (the same size): counted again too.
  kept = stats::ReadSummaryText(stats::ReadWholeFile(summary));
  kept.begin()->second.total.coins = 7;
  std::ofstream(summary) << stats::SummaryText(kept);
  const auto later = std::filesystem::last_write_time(path) + std::chrono::seconds(5);
  std::filesystem::last_write_time(path, later);
  EXPECT_EQ(next_run(), 100);
  EXPECT_EQ(stats::ReadSummaryText(stats::ReadWholeFile(summary)).begin()->second.total.coins, 100);
}

}  // namespace
