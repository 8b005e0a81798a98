// SPDX-License-Identifier: GPL-3.0-or-later
// The upkeep after a refresh, end to end against the practice world: the
// garbage cleaned, the top-up and the refresh it nests, the staff
// replenished and dismissed, in the order the world receives them; the
// check boxes that gate the top-up and the replenishment; and the runner's
// staff loop over a list a nested refresh has shortened.
#include "automation/upkeep.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/bindings.h"
#include "app/game.h"
#include "app/operations.h"
#include "ladlewise_sim/test_world.h"
#include "ladlewise_sim/world_restaurant.h"
#include "ladlewise_sim/world_scenario.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "restaurant/dish_table.h"
#include "support/practice_client.h"
#include "support/quiet_world.h"
#include "support/reply_watch.h"
#include "support/session_test.h"

namespace {

using sim::RequestKind;
using sim::RestaurantState;

const std::string kMe = std::to_string(sim::kDefaultPlayerQq);

class UpkeepTest : public test_support::SessionTest {
 protected:
  void SetUp() override {
    restaurant_ = sim::InstallRestaurant(world_.replies(), sim::ScenarioRestaurant());
    StartSession();
  }

  // Clicks 按钮2 and waits until the world has been quiet for a while:
  // the whole upkeep, nested refresh included, has run by then.
  void RefreshAndSettle() {
    game_->window.按钮2.Click();
    test_support::WaitUntilQuiet(world_.log(), 20, 100000);  // 20 × 1 s, scaled
  }

  // The requests as "kind" or "kind fuin" lines, in arrival order.
  std::vector<std::string> Sequence() {
    std::vector<std::string> out;
    for (const sim::Request& r : world_.log().Requests()) {
      std::string line = r.channel;
      if (r.kind == RequestKind::k补充 || r.kind == RequestKind::k解除)
        line += " " + r.Value("fuin");
      out.push_back(line);
    }
    return out;
  }

  std::shared_ptr<sim::PlayerRestaurant> restaurant_;
};

// The newest-first log lines without their date-time texts.
std::vector<std::string> Unstamped(const app::Game& game) {
  std::vector<std::string> out;
  for (int i = 0; i < game.log.LineCount(); ++i) {
    const std::string& line = game.log.Line(i);
    bool found = false;
    // The stamp is the date-time text of some second of the last minutes.
    const int64_t now = platform::EpochSecondsNow();
    for (int64_t t = now; t > now - 300 && !found; --t) {
      const std::string stamp = platform::DateTimeText(t);
      if (line.size() > stamp.size() && line.ends_with(stamp)) {
        out.push_back(line.substr(0, line.size() - stamp.size()));
        found = true;
      }
    }
    if (!found) out.push_back("<unstamped> " + line);
  }
  return out;
}

TEST_F(UpkeepTest, OneRefreshCleansTopsUpNestsARefreshAndLooksAfterTheStaff) {
  RefreshAndSettle();

  // The nested refresh runs an upkeep of its own before the outer one
  // reaches the staff, and the outer staff loop then walks the list the
  // nested refresh rebuilt: both runs replenish 小明, but only the nested
  // one dismisses 小红 (the list still shows her; the world refuses a
  // second dismissal). The NPC is never named.
  EXPECT_EQ(Sequence(), (std::vector<std::string>{"刷自己", "自己扫垃圾", "自己扫垃圾",
                                                  "公共扫垃圾", "加食材", "刷自己", "补充 10001",
                                                  "解除 10002", "补充 10001"}));
  const auto pub = world_.log().Requests(RequestKind::k公共扫垃圾);
  ASSERT_EQ(pub.size(), 1u);
  EXPECT_EQ(pub[0].body,
            R"({"ruin":"12345678901","fuin":")" + kMe + R"(","x":5,"uin":")" + kMe + R"(","y":9})");
  EXPECT_EQ(pub[0].site, 2);
  const auto top_up = world_.log().Requests(RequestKind::k加食材);
  ASSERT_EQ(top_up.size(), 1u);
  EXPECT_EQ(top_up[0].body, R"({"uin":")" + kMe + R"(","nf":0,"n":2020,"id":1,"did":5,"pos":0})");

  // The world's restaurant: clean, topped up, 小明 rested, 小红 gone.
  const RestaurantState s = restaurant_->State();
  EXPECT_EQ(s.garbage, "");
  EXPECT_EQ(s.ingredients, 1025 + 2020);
  EXPECT_EQ(s.dishes[1].portions, 2100);
  ASSERT_EQ(s.staff.size(), 2u);
  EXPECT_EQ(s.staff[0].qq, "10001");
  EXPECT_EQ(s.staff[0].stamina_left, 43200);
  EXPECT_EQ(s.staff[1].qq, "90001");

  // The window shows the nested refresh; the log, newest first.
  EXPECT_EQ(game_->session.标签25, "3045");
  EXPECT_EQ(game_->window.菜2剩余.text(), "2100");
  EXPECT_EQ(game_->window.超级列表框2.RowCount(), 3);
  EXPECT_EQ(game_->session.今经验, "30");
  EXPECT_EQ(Unstamped(*game_),
            (std::vector<std::string>{
                "补充好友成功！    ", "解雇好友成功！    ", "补充好友成功！    ",
                "加食材" + restaurant::DishName(game_->session, 5) + "成功 ！   ",
                "给好友名称打扫垃圾成功,G经验+10！    ", "给自己打扫垃圾成功经验+10！   ",
                "给自己打扫垃圾成功经验+10！   "}));

  // The next refresh finds nothing to do but 小明's next replenishment
  // check: his stamina is full now.
  world_.log().Clear();
  RefreshAndSettle();
  EXPECT_EQ(Sequence(), std::vector<std::string>{"刷自己"});
}

TEST_F(UpkeepTest, UntickedBoxesGateTheTopUpAndTheReplenishmentOnly) {
  restaurant_->Update([](RestaurantState& s) { s.garbage.clear(); });
  game_->window.自动加食材.SetChecked(false);
  game_->window.自动补充.SetChecked(false);
  RefreshAndSettle();
  // No top-up and no replenishment; the dismissal needs no box. 小明's row
  // was made current by the replenish test, then 小红's by the dismissal.
  EXPECT_EQ(Sequence(), (std::vector<std::string>{"刷自己", "解除 10002"}));
  EXPECT_EQ(game_->window.超级列表框2.current_row(), 1);

  world_.log().Clear();
  restaurant_->Update([](RestaurantState& s) { s.staff.resize(1); });
  RefreshAndSettle();
  EXPECT_EQ(Sequence(), std::vector<std::string>{"刷自己"});
  EXPECT_EQ(game_->window.超级列表框2.current_row(), 0) << "made current even when not ticked";
}

TEST_F(UpkeepTest, IngredientsAboveTheThresholdNeedNoTopUp) {
  restaurant_->Update([](RestaurantState& s) {
    s.garbage.clear();
    s.staff.clear();
    s.ingredients = 1026;
  });
  RefreshAndSettle();
  EXPECT_EQ(Sequence(), std::vector<std::string>{"刷自己"});
}

TEST_F(UpkeepTest, StaffLoopSkipsRowsANestedRefreshRemoved) {
  // Three hired friends, all due for dismissal. The first dismissal's
  // reply "refreshes" the list down to its first row, as a refresh nested
  // there may: the rows the loop counted at its start are gone.
  restaurant_->Update([](RestaurantState& s) {
    s.garbage.clear();
    s.ingredients = 5000;
    s.staff = {{"10001", 1, 82080, -10, "甲", 0},
               {"10002", 1, 82080, -10, "乙", 0},
               {"10003", 1, 82080, -10, "丙", 0}};
  });
  shell::MainWindow& w = game_->window;
  protocol::RequestChannel& dismissal = game_->channels.解除;
  test_support::WatchReplies(dismissal, [&w](const std::string& reply, const auto& handle) {
    handle(reply);
    platform::ListView& staff = w.超级列表框2;
    std::vector<std::string> first;
    for (int column = 0; column < 9; ++column) first.push_back(staff.Cell(0, column));
    staff.DeleteAllRows();
    staff.AddRow(first[0]);
    for (int column = 1; column < 9; ++column) staff.SetCell(0, column, first[column]);
  });
  RefreshAndSettle();
  EXPECT_EQ(Sequence(), (std::vector<std::string>{"刷自己", "解除 10001"}));
}

TEST_F(UpkeepTest, EndsWhenTheMainWindowIsDestroyed) {
  restaurant_->Update([](RestaurantState& s) { s.garbage = "1,50~"; });
  protocol::RequestChannel& own_cleaning = game_->channels.自己扫垃圾;
  int cleanings = 0;
  test_support::WatchReplies(own_cleaning, [&](const std::string& reply, const auto& handle) {
    handle(reply);
    if (++cleanings == 2) game_->window.Destroy();
  });
  RefreshAndSettle();
  EXPECT_EQ(world_.log().Requests(RequestKind::k自己扫垃圾).size(), 2u)
      << "no cleaning after the session ended";
  EXPECT_EQ(world_.log().Requests(RequestKind::k加食材).size(), 0u);
  EXPECT_EQ(world_.log().Requests(RequestKind::k解除).size(), 0u);
}

// A reply without the figures a top-up is decided from ("tn", "td", "sf")
// shows as missing members read, but spends no coin: the dish slots still
// hold the previous refresh's values, and "tn" would read as an empty store.
TEST_F(UpkeepTest, GarbledRefreshRepliesCostNoCoin) {
  restaurant_->Update([](RestaurantState& s) {
    s.garbage.clear();
    s.staff.clear();
    s.ingredients = 5000;
  });
  RefreshAndSettle();
  ASSERT_EQ(game_->session.待添加ID, "5");
  const int64_t coins = restaurant_->State().coin;
  for (const char* garbled : {R"({"mz":"小店"})", R"({"mz":"小店","tn":1,"sf":"7,3,25~"})",
                              R"({"tn":1,"td":"3,120,5,80,7,300","sf":"7,3~"})",
                              R"({"tn":"abc","td":"3,120,5,80,7,300","sf":"7,3,25~"})"}) {
    SCOPED_TRACE(garbled);
    world_.SetReply(RequestKind::k刷自己, garbled);
    world_.log().Clear();
    RefreshAndSettle();
    EXPECT_EQ(Sequence(), std::vector<std::string>{"刷自己"});
  }
  EXPECT_EQ(restaurant_->State().coin, coins);
}

// A server that accepts the top-up but leaves the slot short: the refresh
// the top-up starts runs its upkeep (the staff are looked after), but does
// not pay for the same dish again.
TEST_F(UpkeepTest, TopUpThatLeavesTheSlotShortNestsOneLevel) {
  restaurant_->Update([](RestaurantState& s) {
    s.garbage.clear();
    s.staff = {{"10001", 2, 21600, 600, "小明", 0}};
  });
  world_.SetReply(RequestKind::k加食材, R"({"coin":-100})");
  RefreshAndSettle();
  EXPECT_EQ(Sequence(), (std::vector<std::string>{"刷自己", "加食材", "刷自己", "补充 10001",
                                                  "补充 10001"}));
}

// The same server, with refresh replies that come in pieces: the refresh a
// top-up starts then completes only after the upkeep that topped up has
// ended, outside its call. The chain still holds: one payment.
TEST_F(UpkeepTest, TopUpChainHoldsWhenItsRefreshCompletesLater) {
  restaurant_->Update([](RestaurantState& s) {
    s.garbage.clear();
    s.staff.clear();
  });
  world_.SetReply(RequestKind::k加食材, R"({"coin":-100})");
  world_.SetFault(RequestKind::k刷自己, sim::Fault::Chunked(3, 60));
  RefreshAndSettle();
  EXPECT_EQ(Sequence(), (std::vector<std::string>{"刷自己", "加食材", "刷自己"}));
}

}  // namespace
