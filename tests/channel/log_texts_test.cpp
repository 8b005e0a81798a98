// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of line the operations write, read back by the 统计 page's
// reader: each writer's real output (the automatic mode against the
// practice world, the other operations through their show steps with the
// practice world's replies) must read as its kind, with its figures. A text
// changed on one side only fails here instead of moving a figure into
// "other".
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/bindings.h"
#include "app/buy_window.h"
#include "app/game.h"
#include "app/operations.h"
#include "friends/cleaning.h"
#include "friends/meal_reply.h"
#include "ladlewise_sim/world_friends.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "restaurant/buy_ingredients.h"
#include "restaurant/buy_ingredients_window.h"
#include "restaurant/ingredients_reply.h"
#include "shell/connection_status.h"
#include "shell/log_texts.h"
#include "stats/log_line.h"
#include "support/practice_client.h"
#include "support/time_scale.h"

namespace {

using shell::LineKind;

class LogTextsTest : public testing::Test {
 protected:
  LogTextsTest() : scale_(100) {
    sim::InstallRestaurant(world_.replies(), sim::RestaurantState{});
    sim::FriendsState friends = sim::PracticeFriends(5);
    friends.friends.resize(2);
    sim::InstallFriends(world_.replies(), friends);
    game_ = test_support::SignedInGame(world_);
    ops_ = std::make_unique<app::Operations>(*game_);
    app::BindMainWindow(*game_, *ops_);
    // Every line as it is written, those for the file only included.
    game_->log.on_line = [this](const std::string& line) { lines_.push_back(line); };
  }
  ~LogTextsTest() override {
    game_->window.时钟1.SetPeriod(0);
    game_->window.时钟2.SetPeriod(0);
    game_->channels.EndAll();
    ops_->End();
  }

  test_support::ScopedTimeScale scale_;
  test_support::PracticeWorld world_;
  std::unique_ptr<app::Game> game_;
  std::unique_ptr<app::Operations> ops_;
  std::vector<std::string> lines_;
};

TEST_F(LogTextsTest, EveryWritersLineReadsBackAsItsKindWithItsFigures) {
  shell::MainWindow& w = game_->window;
  w.按钮11.Click();
  ASSERT_TRUE(platform::PumpUntil([&] { return w.超级列表框3.RowCount() >= 2; }, 6000000));
  lines_.clear();

  // Writers that take a channel over, made after the automatic mode's scan
  // has used the operations' own.
  std::unique_ptr<friends::CleaningOperation> public_cleaning, friend_cleaning, own_cleaning;
  restaurant::BuyIngredientsWindow buy_window;
  std::unique_ptr<app::BuyChannels> buy_channels;
  std::unique_ptr<restaurant::BuyIngredients> buy;
  auto take_channels = [&] {
    if (buy) return;
    public_cleaning = std::make_unique<friends::CleaningOperation>(
        friends::kPublicCleaning, game_->channels.公共扫垃圾, game_->context());
    friend_cleaning = std::make_unique<friends::CleaningOperation>(
        friends::kFriendCleaning, game_->channels.给好友打扫垃圾, game_->context());
    own_cleaning = std::make_unique<friends::CleaningOperation>(
        friends::kOwnCleaning, game_->channels.自己扫垃圾, game_->context());
    buy_channels = std::make_unique<app::BuyChannels>(game_->session, game_->settings, game_->log,
                                                      buy_window, nullptr);
    buy = std::make_unique<restaurant::BuyIngredients>(
        buy_channels->农场作物, buy_channels->购买食材, game_->context(), buy_window);
  };
  const std::string stamp = platform::DateTimeText(platform::EpochSecondsNow());
  const std::string cleaned = R"({"exp":10,"coin":0})";  // the world's cleaning reply

  struct Case {
    const char* writer;
    std::function<void()> write;
    LineKind kind;
    int64_t experience = 0, coins = 0, cost = 0;
    bool last = false;  // the write's last line rather than its first
  };
  // The scans run first: they wait for replies, which would otherwise bring
  // the lines of requests the later show steps start.
  const Case cases[] = {
      {"开始挂机", [&] { w.按钮1.Click(); }, LineKind::kAutomaticStarted},
      {"停止挂机", [&] { w.按钮1.Click(); }, LineKind::kAutomaticStopped},
      {"the scan's end", [&] { w.按钮1.Click(); }, LineKind::kScanDone, 0, 0, 0, true},
      {"the patrol", [&] { ops_->auto_run.Patrol(); }, LineKind::kPatrol, 0, 0, 0, true},
      {"the visit's record",
       [&] { ops_->visit.Show({"小红的餐厅", "0", std::nullopt, ""}, {"小红", "10002", "1"}); },
       LineKind::kVisit},
      // A name holding another kind's fixed texts stays a name.
      {"a meal", [&] {
         ops_->eating.Show(friends::ParseMealReply(R"({"num":3,"pr":150})"), "打包1份饭菜，价值9大洋");
       }, LineKind::kMeal, 0, 150},
      {"a public cleaning", [&] { take_channels(); public_cleaning->Show(cleaned, "小明"); },
       LineKind::kPublicCleaning, 10},
      {"a friend cleaning", [&] { friend_cleaning->Show(cleaned, "给好友小明"); },
       LineKind::kFriendCleaning, 10},
      {"the own cleaning", [&] { own_cleaning->Show(cleaned, ""); }, LineKind::kOwnCleaning, 10},
      {"a top-up", [&] { ops_->add_ingredients.Show(true, {"5", {}}); }, LineKind::kTopUp},
      {"a purchase", [&] { buy->Show(restaurant::ParsePurchaseReply(R"({"coin":500})")); },
       LineKind::kPurchase, 0, 0, 500},
      {"a hire", [&] { ops_->hiring.Show(true); }, LineKind::kHire},
      {"an arrangement", [&] { ops_->arrangement.Show(true, "厨师"); }, LineKind::kArrangement},
      {"a replenishment", [&] { ops_->replenishment.Show(true, ""); }, LineKind::kReplenishment},
      {"a dismissal", [&] { ops_->dismissal.Show(true, ""); }, LineKind::kDismissal},
      {"a request that keeps failing",
       [&] { lines_.push_back(shell::FailureLine("刷自己", 5, 60000) + stamp); }, LineKind::kOutage},
      {"its recovery",
       [&] { lines_.push_back(shell::RecoveryLine("刷自己", 3900000) + stamp); },
       LineKind::kRecovered},
  };
  std::set<LineKind> covered;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    const std::size_t before = lines_.size();
    c.write();
    ASSERT_GT(lines_.size(), before);
    const std::string& line = c.last ? lines_.back() : lines_[before];
    const stats::LogLine read = stats::ReadLogLine(line);
    EXPECT_EQ(read.kind, c.kind) << line;
    EXPECT_GE(read.hour, 0) << line;
    EXPECT_EQ(read.experience, c.experience) << line;
    EXPECT_EQ(read.coins, c.coins) << line;
    EXPECT_EQ(read.cost, c.cost) << line;
    if (c.kind == LineKind::kOutage || c.kind == LineKind::kRecovered) {
      EXPECT_EQ(read.operation, "刷自己");
    }
    covered.insert(c.kind);
  }
  // A kind added to the table needs its writer here.
  for (const shell::LineText& row : shell::kLineTexts) {
    EXPECT_TRUE(covered.contains(row.kind)) << row.texts[0];
  }
}

}  // namespace
