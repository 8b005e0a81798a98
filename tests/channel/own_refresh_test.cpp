// SPDX-License-Identifier: GPL-3.0-or-later
// The own-restaurant refresh end to end: the button 按钮2 through the
// binding table, the channel 刷自己 over loopback TCP against the practice
// world's restaurant, the reply shown in the labels, the dish slots, the
// top-up choice and the staff list.
#include "restaurant/own_refresh.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/operations.h"
#include "ladlewise_sim/test_world.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/clock.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "restaurant/dish_table.h"
#include "support/practice_client.h"
#include "support/session_test.h"

namespace {

using sim::RequestKind;
using sim::RestaurantState;

// The fixture's time scale: large enough that the 1 s pauses are quick,
// small enough that the scaled 2000 ms wait limit (200 ms) holds on a
// loaded machine, so that attempts are not repeated behind the tests' back.
constexpr double kScale = 10;

// One value the refresh writes: a session field, a label, a staff cell, a
// log line.
struct Field {
  std::string name;
  std::function<std::string(const app::Game&)> read;
};

#define SESSION(f)                                                \
  Field {                                                         \
    "session." #f, [](const app::Game& g) { return g.session.f; } \
  }

Field Label(const std::string& name) {
  return {"label " + name, [name](const app::Game& g) {
            const auto* label = g.window.FindAs<platform::Label>(name);
            return label ? label->text() : "<no such label>";
          }};
}
Field Cell(int row, int column) {
  return {"staff[" + std::to_string(row) + "][" + std::to_string(column) + "]",
          [row, column](const app::Game& g) { return g.window.超级列表框2.Cell(row, column); }};
}
const Field kStaffRows{"staff rows", [](const app::Game& g) {
                         return std::to_string(g.window.超级列表框2.RowCount());
                       }};
const Field kLogLines{"log lines",
                      [](const app::Game& g) { return std::to_string(g.log.LineCount()); }};
const Field kNewestLog{"newest log line", [](const app::Game& g) {
                         return g.log.LineCount() > 0 ? g.log.Line(0) : "<empty log>";
                       }};

struct Expect {
  Field field;
  std::string text;
  // When set, the text depends on the second in which the refresh ran.
  std::function<std::string(int64_t now)> at = nullptr;
};

std::function<std::string(int64_t)> MomentAfter(int64_t seconds) {
  return [seconds](int64_t now) { return platform::DateTimeText(now + seconds); };
}

struct Case {
  const char* what;
  std::function<void(RestaurantState&)> change;
  // Loaded into 超级列表框6 through the recipe request before the refresh.
  std::vector<int64_t> recipe_list;
  // Session values written between the first refresh and the case's one.
  std::function<void(app::Game&)> before;
  std::vector<Expect> expect;
};

sim::StaffMember Staff(std::string qq, int job, int64_t worked, int64_t stamina_left,
                       std::string name, int npc) {
  return {std::move(qq), job, worked, stamina_left, std::move(name), npc};
}

class OwnRefreshTest : public test_support::SessionTest {
 protected:
  void SetUp() override {
    restaurant_ = sim::InstallRestaurant(world_.replies(), RestaurantState{});
    NewClient();
  }

  // A fresh client: the game, its operations bound to the main window, the
  // dish table, and the refresh's upkeep hook counting complete replies.
  void NewClient() {
    ops_.reset();
    game_.reset();
    StartSession();
    handled_ = 0;
    ops_->own_refresh.automatic_actions = [this](const restaurant::OwnRestaurantReply& reply,
                                                 const restaurant::TopUpChain&) {
      ++handled_;
      garbage_ = reply.garbage;
    };
  }

  // Clicks 按钮2 and waits until the whole reply has been acted on.
  void Refresh() {
    const int before = handled_;
    game_->window.按钮2.Click();
    ASSERT_TRUE(platform::PumpUntil([&] { return handled_ > before; }, 20000))
        << "the refresh reply was never acted on";
  }

  // Refreshes with the client's clock and the world's fixed at one second,
  // so that the stamina moments the world writes and those the client
  // reckons agree; returns that second.
  int64_t RefreshAtAFixedSecond() {
    const int64_t second = sim::World::GameNow();
    platform::ScopedFixedClock fixed(second);
    world_.world().clock().Fix(second);
    Refresh();
    world_.world().clock().UseSystem();
    return second;
  }

  void LoadRecipes(const std::vector<int64_t>& ids) {
    restaurant_->Update([&](RestaurantState& s) { s.recipes = ids; });
    game_->window.按钮12.Click();
    ASSERT_EQ(game_->window.超级列表框6.RowCount(), static_cast<int>(ids.size()));
  }

  // A default refresh first, so that the case shows what it keeps of it,
  // then the case's own.
  void Run(const Case& c) {
    SCOPED_TRACE(c.what);
    NewClient();
    restaurant_->Set(RestaurantState{});
    Refresh();
    if (!c.recipe_list.empty()) LoadRecipes(c.recipe_list);
    if (c.change) restaurant_->Update(c.change);
    if (c.before) c.before(*game_);
    bool timed = false;
    for (const Expect& e : c.expect) timed = timed || e.at != nullptr;
    const int64_t now = timed ? RefreshAtAFixedSecond() : (Refresh(), 0);
    for (const Expect& e : c.expect) {
      EXPECT_EQ(e.field.read(*game_), e.at ? e.at(now) : e.text) << e.field.name;
    }
  }

  std::shared_ptr<sim::PlayerRestaurant> restaurant_;
  int handled_ = 0;
  std::string garbage_;
};

TEST_F(OwnRefreshTest, ShowsTheReplyAndKeepsWhatItMustKeep) {
  const std::string failed = restaurant::kDishInfoFailed;
  const Case cases[] = {
      {"basic figures, level and experience",
       [](RestaurantState& s) {
         s.name = "川味小馆";
         s.coin = 98765;
         s.level = 12;
         s.cep = 3400;
         s.uep = 5000;
         s.ingredients = 1234;
       },
       {},
       nullptr,
       {{Label("标签2"), "川味小馆"},
        {Label("标签8"), "98765"},
        {SESSION(我的等级), "12"},
        {Label("标签4"), "12级 经验：3400/5000"},
        {Label("标签25"), "1234"},
        {SESSION(标签25), "1234"},
        {kLogLines, "0"}}},
      {"s 2 shows 鲁",
       [](RestaurantState& s) { s.cuisine = 2; },
       {},
       nullptr,
       {{Label("标签9"), "鲁"}}},
      {"s 5 keeps the previous cuisine",
       [](RestaurantState& s) { s.cuisine = 5; },
       {},
       nullptr,
       {{Label("标签9"), "川"}}},
      {"empty slot 3, two recipes: 无, 0, 9999; slot 2 is the lowest",
       [](RestaurantState& s) { s.SetText("td", "3,120,5,80,-1,0"); },
       {7, 9},
       nullptr,
       {{Label("标签16"), "聚三鲜"},
        {SESSION(菜1ID), "3"},
        {SESSION(菜1剩余), "120"},
        {Label("菜1剩余"), "120"},
        {Label("标签19"), "麻辣白菜"},
        {SESSION(菜2ID), "5"},
        {SESSION(菜2剩余), "80"},
        {Label("标签22"), "无"},
        {SESSION(菜3ID), "0"},
        {SESSION(菜3剩余), "9999"},
        {Label("菜3剩余"), "9999"},
        {SESSION(待添加ID), "5"},
        {SESSION(待添加数量), "80"}}},
      {"empty slot 3, three recipes: slot 3 offers row 3 with nothing left",
       [](RestaurantState& s) { s.SetText("td", "3,120,5,80,-1,0"); },
       {7, 9, 12},
       nullptr,
       {{Label("标签22"), "宫保鸡丁"},
        {SESSION(菜3ID), "12"},
        {SESSION(菜3剩余), "0"},
        {Label("菜3剩余"), "0"},
        {SESSION(待添加ID), "12"},
        {SESSION(待添加数量), "0"}}},
      {"an empty slot 1 takes recipe row 1 whatever the others show",
       [](RestaurantState& s) {
         s.dishes = {{{-1, 0}, {7, 30}, {-1, 0}}};
       },
       {10, 11},
       nullptr,
       {{kLogLines, "0"},
        {Label("标签16"), "麻婆豆腐"},
        {SESSION(菜1ID), "10"},
        {Label("标签19"), "鱼香茄子"},
        {Label("标签22"), "无"},
        {SESSION(待添加ID), "10"},
        {SESSION(待添加数量), "0"}}},
      {"portions 50, 50, 60: the lowest slot among equals",
       [](RestaurantState& s) {
         s.dishes = {{{1, 50}, {2, 50}, {4, 60}}};
       },
       {},
       nullptr,
       {{SESSION(待添加ID), "1"}, {SESSION(待添加数量), "50"}, {Label("标签22"), "开水白菜"}}},
      {"portions 60, 80, 60: slot 3 ties slot 1, which stays",
       [](RestaurantState& s) {
         s.dishes = {{{1, 60}, {2, 80}, {4, 60}}};
       },
       {},
       nullptr,
       {{SESSION(待添加ID), "1"}, {SESSION(待添加数量), "60"}}},
      {"a TAB in td ends the slots",
       [](RestaurantState& s) { s.SetText("td", "8,11,9,22,10,33\t1,2,3,4"); },
       {},
       nullptr,
       {{Label("标签16"), "肉末茄子"},
        {Label("标签22"), "麻婆豆腐"},
        {SESSION(菜3剩余), "33"},
        {SESSION(待添加ID), "8"}}},
      {"td missing: failure line, labels kept, top-up chosen from the previous values",
       [](RestaurantState& s) { s.Omit("td"); },
       {},
       [](app::Game& g) {
         g.session.待添加ID = "stale";
         g.session.待添加数量 = "stale";
       },
       {{kLogLines, "1"},
        {kNewestLog, "", [failed](int64_t now) { return failed + platform::DateTimeText(now); }},
        {Label("标签16"), "聚三鲜"},
        {Label("标签19"), "麻辣白菜"},
        {Label("标签22"), "无"},
        {SESSION(菜1剩余), "120"},
        {SESSION(待添加ID), "5"},
        {SESSION(待添加数量), "80"},
        {Label("标签2"), "练习餐厅"}}},
      {"sf 7,3,25~",
       [](RestaurantState& s) { s.SetText("sf", "7,3,25~"); },
       {},
       nullptr,
       {{SESSION(最少剩余), "25"}, {Label("最少剩余"), "25"}}},
      {"sf with another least figure",
       [](RestaurantState& s) {
         s.figures = {1, 2, 480};
       },
       {},
       nullptr,
       {{SESSION(最少剩余), "480"}, {Label("最少剩余"), "480"}}},
      {"sf missing",
       [](RestaurantState& s) { s.Omit("sf"); },
       {},
       nullptr,
       {{SESSION(最少剩余), "0"}}},
      {"hired friend and NPC staff rows; job codes 0, 1, 2",
       [](RestaurantState& s) {
         s.staff = {Staff("10001", 2, 43200, 600, "小明", 0),
                    Staff("90001", 1, 21600, 600, "阿福", 1), Staff("10003", 0, 0, -50, "小红", 0)};
       },
       {},
       nullptr,
       {{kStaffRows, "3"},           {Cell(0, 0), "小明"},
        {Cell(0, 1), "10001"},       {Cell(0, 2), "", MomentAfter(600)},
        {Cell(0, 3), "43200(100%)"}, {Cell(0, 4), "600(1%)"},
        {Cell(0, 5), "0"},           {Cell(0, 6), "100"},
        {Cell(0, 7), "600"},         {Cell(0, 8), "服务员"},
        {Cell(1, 0), "阿福"},        {Cell(1, 3), "21600(50%)"},
        {Cell(1, 5), "1"},           {Cell(1, 6), ""},
        {Cell(1, 7), "600"},         {Cell(1, 8), "厨师"},
        {Cell(2, 0), "小红"},        {Cell(2, 2), "", MomentAfter(-50)},
        {Cell(2, 3), "86400(200%)"}, {Cell(2, 4), "-50(0%)"},
        {Cell(2, 8), "未分配"}}},
      {"epl without a TAB: empty staff list",
       [](RestaurantState& s) { s.SetText("epl", "10001,1,0,0,1700000000,0,小明,0"); },
       {},
       nullptr,
       {{kStaffRows, "0"}}},
  };
  for (const Case& c : cases) Run(c);
}

TEST_F(OwnRefreshTest, MalformedRepliesFollowTheDocumentedChoices) {
  const std::string failed = restaurant::kDishInfoFailed;
  const Case cases[] = {
      {"a staff entry of fewer than 8 fields is skipped",
       [](RestaurantState& s) {
         s.SetText("epl", "10001,1,0\t10002,2,0,0," + std::to_string(sim::World::GameNow()) +
                              ",0,小刚,0\t,\t");
       },
       {},
       nullptr,
       {{kStaffRows, "1"}, {Cell(0, 0), "小刚"}, {Cell(0, 8), "服务员"}}},
      {"a dish id without a DishTable entry shows 无菜品 with its id",
       [](RestaurantState& s) {
         s.dishes = {{{999, 5}, {13, 7}, {161, 9}}};
       },
       {},
       nullptr,
       {{Label("标签16"), "无菜品"},
        {SESSION(菜1ID), "999"},
        {SESSION(菜1剩余), "5"},
        {Label("标签19"), "无菜品"},
        {Label("标签22"), "汽水"},
        {SESSION(待添加ID), "999"}}},
      {"a recipe id without a DishTable entry in an empty slot",
       [](RestaurantState& s) {
         s.dishes = {{{3, 5}, {-1, 0}, {-1, 0}}};
       },
       {7, 999},
       nullptr,
       {{Label("标签19"), "无菜品"}, {SESSION(菜2ID), "999"}, {Label("标签22"), "无"}}},
      {"s that is no number keeps the cuisine",
       [](RestaurantState& s) { s.SetText("s", "x"); },
       {},
       nullptr,
       {{Label("标签9"), "川"}}},
      {"s as a numeric text reads as its number",
       [](RestaurantState& s) { s.SetText("s", "3"); },
       {},
       nullptr,
       {{Label("标签9"), "粤"}}},
      {"tn that is no number keeps the previous figure",
       [](RestaurantState& s) {
         s.SetText("tn", "abc");
         s.coin = 1;
       },
       {},
       nullptr,
       {{Label("标签25"), "1800"}, {SESSION(标签25), "1800"}, {Label("标签8"), "1"}}},
      {"tn missing reads as 0",
       [](RestaurantState& s) { s.Omit("tn"); },
       {},
       nullptr,
       {{Label("标签25"), "0"}, {SESSION(标签25), "0"}}},
      {"td that is an array: no dish information",
       [](RestaurantState& s) { s.SetJson("td", "[8,11,9,22,10,33]"); },
       {},
       nullptr,
       {{kNewestLog, "", [failed](int64_t now) { return failed + platform::DateTimeText(now); }},
        {Label("标签16"), "聚三鲜"}}},
      {"td whose first id is no number: no dish information",
       [](RestaurantState& s) { s.SetText("td", "x,1,2,3,4,5"); },
       {},
       nullptr,
       {{kLogLines, "1"}, {Label("标签16"), "聚三鲜"}}},
      {"td with portions that are no number: the slot shows 0 left",
       [](RestaurantState& s) { s.SetText("td", "7,\"x\",9,3,10,4"); },
       {},
       nullptr,
       {{kLogLines, "0"},
        {Label("标签16"), "鱼香茄子"},
        {SESSION(菜1剩余), "0"},
        {SESSION(待添加ID), "7"}}},
  };
  for (const Case& c : cases) Run(c);
}

TEST_F(OwnRefreshTest, ReplyThatIsNoJsonReadsEveryMemberAsMissing) {
  Refresh();
  world_.SetReply(RequestKind::k刷自己, R"({"mz":"半个回复", "coin":})");
  Refresh();

  EXPECT_EQ(game_->window.标签2.text(), "0");
  EXPECT_EQ(game_->window.标签8.text(), "0");
  EXPECT_EQ(game_->window.标签4.text(), "0级 经验：0/0");
  EXPECT_EQ(game_->window.标签9.text(), "川");
  EXPECT_EQ(game_->window.标签25.text(), "0");
  EXPECT_EQ(game_->session.最少剩余, "0");
  EXPECT_EQ(game_->window.超级列表框2.RowCount(), 0);
  ASSERT_EQ(game_->log.LineCount(), 1);
  EXPECT_EQ(game_->log.Line(0).rfind(restaurant::kDishInfoFailed, 0), 0u);
  EXPECT_EQ(game_->window.标签16.text(), "聚三鲜");
  EXPECT_EQ(garbage_, "0");
}

TEST_F(OwnRefreshTest, ReplyInThreeChunksIsActedOnOnceWhenItsEndArrives) {
  restaurant_->Update([](RestaurantState& s) { s.garbage = "1,2~"; });
  // Gaps far longer than the scaled data wait, so the start returns while
  // the rest of the reply is still on its way.
  constexpr int kGapMs = 150;
  // Every attempt's reply is chunked, so that even an attempt repeated on a
  // slow machine shows the same thing.
  world_.SetFault(RequestKind::k刷自己, sim::Fault::Chunked(3, kGapMs));

  const auto start = std::chrono::steady_clock::now();
  game_->window.按钮2.Click();
  const auto first_chunk = std::chrono::steady_clock::now();

  EXPECT_EQ(game_->session.刷自己超时, "完成");
  EXPECT_TRUE(game_->window.按钮2.enabled());
  EXPECT_EQ(handled_, 0) << "acted on before the end marker";
  EXPECT_EQ(game_->window.标签2.text(), "");

  ASSERT_TRUE(platform::PumpUntil([&] { return handled_ > 0; }, 20000));
  const auto acted = std::chrono::steady_clock::now();
  // Two gaps separate the first chunk from the last.
  EXPECT_GE(acted - start, std::chrono::milliseconds(2 * kGapMs - 20));
  EXPECT_GE(acted - first_chunk, std::chrono::milliseconds(kGapMs));
  platform::PumpWait(500000 * kScale);  // nothing else may arrive
  EXPECT_EQ(handled_, 1);
  EXPECT_EQ(game_->window.标签2.text(), "练习餐厅");
  EXPECT_EQ(garbage_, "1,2~");
  EXPECT_EQ(game_->session.垃圾类型, "自己");

  const auto requests = world_.log().Requests(RequestKind::k刷自己);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].body,
            R"({"id":1,"cid":1,"qq":")" + std::to_string(sim::kDefaultPlayerQq) + R"("})");
  EXPECT_EQ(requests[0].site, 2);
  EXPECT_TRUE(requests[0].signature_ok);
}

TEST_F(OwnRefreshTest, SeededWorldIsShownAsItsStateSays) {
  const RestaurantState seeded = sim::SeededRestaurant(42);
  restaurant_->Set(seeded);
  Refresh();
  EXPECT_EQ(game_->window.标签2.text(), seeded.name);
  EXPECT_EQ(game_->window.标签8.text(), std::to_string(seeded.coin));
  EXPECT_EQ(game_->window.超级列表框2.RowCount(), static_cast<int>(seeded.staff.size()));
  EXPECT_EQ(game_->session.最少剩余, std::to_string(seeded.figures[2]));
  EXPECT_EQ(garbage_, seeded.garbage);
}

// Seeded worlds leave both kinds of garbage for the upkeep: counted items
// (a one-byte first field and a count) and placed ones (an id of 11 bytes
// or more, then X and Y).
TEST(SeededRestaurantTest, GarbageHoldsCountedAndPlacedItems) {
  bool counted = false;
  bool placed = false;
  for (uint64_t seed = 2; seed < 60; ++seed) {
    for (const std::string& item : platform::Split(sim::SeededRestaurant(seed).garbage, "~")) {
      const std::vector<std::string> f = platform::Split(item, ",");
      counted = counted || (f.size() == 2 && f[0].size() <= 1 && platform::ToInt64(f[1]) >= 1);
      placed = placed || (f.size() == 3 && f[0].size() > 10);
    }
  }
  EXPECT_TRUE(counted);
  EXPECT_TRUE(placed);
}

}  // namespace

// 按钮2 is enabled again from the first chunk on, so the user can start the
// refresh again while the handler of the reply just completed is still in
// its data wait. That start's connection empties the reply buffer for its
// own reply; the handler must still act on the reply it completed, and must
// not cut the new request off when it closes its connection.
TEST_F(OwnRefreshTest, SecondStartDuringTheDataWaitLeavesBothRepliesActedOn) {
  restaurant_->Update([](RestaurantState& s) { s.coin = 111; });
  // In two chunks, so that the first click's start has returned (and the
  // button is back) when the end arrives.
  world_.SetFault(RequestKind::k刷自己, sim::Fault::Chunked(2, 50));
  std::vector<std::string> coins_shown;
  ops_->own_refresh.automatic_actions = [&](const restaurant::OwnRestaurantReply&,
                                            const restaurant::TopUpChain&) {
    ++handled_;
    coins_shown.push_back(game_->window.标签8.text());
  };

  // Polls for the moment the first reply is complete and its handler is
  // pausing: the flag reads "完成", the buffer holds the end marker, and
  // nothing has been acted on yet. Then the world's coins change and the
  // user clicks again.
  bool clicked = false;
  platform::Timer poll("poll");
  poll.on_tick = [&] {
    const std::string& buffer = game_->session.refresh_reply;
    if (clicked || handled_ != 0 || game_->session.刷自己超时 != "完成" ||
        buffer.find("}\x05\x06") == std::string::npos) {
      return;
    }
    clicked = true;
    poll.SetPeriod(0);
    restaurant_->Update([](RestaurantState& s) { s.coin = 222; });
    ASSERT_TRUE(game_->window.按钮2.enabled());
    game_->window.按钮2.Click();
  };
  handled_ = 0;
  poll.SetPeriod(1);
  game_->window.按钮2.Click();
  ASSERT_TRUE(platform::PumpUntil([&] { return handled_ >= 2; }, 20000));
  poll.SetPeriod(0);

  ASSERT_TRUE(clicked) << "the second click never came inside the data wait";
  EXPECT_EQ(coins_shown, (std::vector<std::string>{"111", "222"}));
  EXPECT_EQ(game_->window.标签8.text(), "222");
  EXPECT_EQ(game_->window.标签4.text(), "12级 经验：3400/5000");
  EXPECT_EQ(game_->window.超级列表框2.RowCount(), 2);
  for (int i = 0; i < game_->log.LineCount(); ++i) {
    EXPECT_EQ(game_->log.Line(i).rfind(restaurant::kDishInfoFailed, 0), std::string::npos);
  }
  EXPECT_EQ(world_.log().Requests(sim::RequestKind::k刷自己).size(), 2u);
}
