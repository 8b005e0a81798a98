// SPDX-License-Identifier: GPL-3.0-or-later
// The timings and marks the game fixes, measured against the practice
// world: each row runs an operation through the main window and its
// bindings, and checks the kinds of the frames that reached the world, in
// order, and the gap before each (from the world's arrival times), then the
// marks the operation leaves. The program's waits run at a small time scale,
// where a pause of 20 ms still shows against the noise of a loaded machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/bindings.h"
#include "app/game.h"
#include "app/operations.h"
#include "ladlewise_sim/test_world.h"
#include "ladlewise_sim/world_friends.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/pump.h"
#include "support/practice_client.h"
#include "support/refusal_guard.h"
#include "support/quiet_world.h"

namespace {

using sim::RequestKind;
using K = RequestKind;
using SteadyClock = std::chrono::steady_clock;

constexpr double kScale = 2;
// A gap may exceed its figure by this much (real milliseconds: connecting,
// building the frame, a loaded machine), but never fall short of it.
constexpr int64_t kLateMs = 80;
constexpr int64_t kEarlyMs = 2;

// A session of its own for every row: the world, a signed-in client bound
// as the program binds it, the guard against refused frames.
struct Session {
  explicit Session(const std::function<void(Session&)>& set_up_world) {
    if (set_up_world) set_up_world(*this);
    game = test_support::SignedInGame(world);
    ops = std::make_unique<app::Operations>(*game);
    app::BindMainWindow(*game, *ops);
  }
  shell::MainWindow& w() { return game->window; }

  test_support::PracticeWorld world;
  std::shared_ptr<sim::PlayerRestaurant> restaurant;
  // When a row's watch saw what it waits for.
  std::optional<SteadyClock::time_point> seen_at;
  std::unique_ptr<app::Game> game;
  std::unique_ptr<app::Operations> ops;
  test_support::RefusalGuard refusals{world, [this] {
                                        if (game) game->channels.EndAll();
                                        if (ops) ops->End();
                                      }};
};

// A frame the row expects, and the gap before it in the program's
// milliseconds (unscaled): from the row's start for the first frame, else
// from the frame before.
struct Frame {
  K kind;
  int64_t gap_ms;
};

struct Row {
  const char* what;
  std::function<void(Session&)> set_up_world;  // before the sign-in
  std::function<void(Session&)> prepare;       // after it, before the start
  std::function<void(Session&)> act;           // the start is taken just before
  std::vector<Frame> frames;
  std::function<void(Session&)> marks = nullptr;
  double scale = kScale;
  // Starts the act half a second off the monotonic clock's whole seconds:
  // a timer rounded to whole seconds is then half a second out.
  bool off_the_second = false;
};

// Waits until the world has heard nothing for a while.
void Settle(Session& s) { test_support::WaitUntilQuiet(s.world.log(), 2, 1000000); }

void WaitUntilHalfPastASecond() {
  using namespace std::chrono;
  const auto into_second =
      duration_cast<milliseconds>(SteadyClock::now().time_since_epoch()) % 1000;
  const auto wait = (1500 - into_second.count()) % 1000;
  std::this_thread::sleep_for(milliseconds(wait));
}

std::string Names(const std::vector<K>& kinds) {
  std::string out;
  for (K kind : kinds) out += std::string(sim::ChannelName(kind)) + " ";
  return out;
}

int RowOf(platform::ListView& list, const std::string& first_cell) {
  for (int r = 0; r < list.RowCount(); ++r) {
    if (list.Cell(r, 0) == first_cell) return r;
  }
  return -1;
}

// A restaurant whose refresh calls for the garbage and ingredient upkeep
// only: two counted pieces, one placed item, ingredients at the threshold
// (1025 = 25 + 1000), rested staff.
sim::RestaurantState UpkeepRestaurant() {
  sim::RestaurantState s;
  s.dishes = {{{3, 120}, {5, 80}, {7, 300}}};
  s.ingredients = 1025;
  s.figures = {7, 3, 25};
  s.garbage = "1,2~12345678901,5,9~";
  return s;
}

// 小刚 (20001, 空间) lets the player eat and has two counted pieces and a
// placed item whose id is exactly 5 bytes long.
void FriendToVisit(Session& s) {
  sim::FriendsState state = sim::QuietFriends();
  sim::FriendRestaurantState& r = state.friends[2].restaurant;
  r.name = "小刚饭庄";
  r.ingredients = 39;
  r.garbage = "0,2~12345,4,7~";
  sim::InstallFriends(s.world.replies(), state);
}

void StaffRestaurant(Session& s) {
  sim::RestaurantState state;
  state.staff = {{"10001", 2, 21600, 30000, "小明", 0}, {"10002", 1, 0, 30000, "小红", 0}};
  s.restaurant = sim::InstallRestaurant(s.world.replies(), state);
}

void RefreshFirst(Session& s) {
  s.w().按钮2.Click();
  ASSERT_TRUE(platform::PumpUntil([&] { return s.w().超级列表框2.RowCount() > 0; }, 20000));
  Settle(s);
}

TEST(TimingTable, EachOperationsPausesAndMarksAgainstTheWorld) {
  const Row rows[] = {
      {"own refresh and its garbage and ingredient upkeep: the refresh's 200 ms data wait, "
       "the own cleaning's 200 ms data wait and 1 s pause, the public cleaning's 1.4 s pause, "
       "the top-up's nested refresh",
       [](Session& s) {
         s.restaurant = sim::InstallRestaurant(s.world.replies(), UpkeepRestaurant());
       },
       nullptr,
       [](Session& s) { s.w().按钮2.Click(); },
       {{K::k刷自己, 0},
        {K::k自己扫垃圾, 200},
        {K::k自己扫垃圾, 200 + 1000},
        {K::k公共扫垃圾, 200 + 1000},
        {K::k加食材, 20 + 1400},
        {K::k刷自己, 20}}},

      {"friend visit: eating, then 1 s after each step; an id of exactly 5 bytes is placed "
       "garbage",
       FriendToVisit,
       [](Session& s) {
         s.w().按钮11.Click();
         ASSERT_TRUE(
             platform::PumpUntil([&] { return RowOf(s.w().超级列表框3, "小刚") >= 0; }, 20000));
         Settle(s);
       },
       [](Session& s) {
         s.w().超级列表框3.SetCurrentRow(RowOf(s.w().超级列表框3, "小刚"));
         s.w().超级列表框3.on_left_click();
       },
       {{K::k读好友, 0},
        {K::k蹭饭, 20},
        {K::k给好友打扫垃圾, 20 + 1000},
        {K::k给好友打扫垃圾, 20 + 1000},
        {K::k公共扫垃圾, 20 + 1000}},
       [](Session& s) {
         const auto cleaning = s.world.log().Requests(K::k公共扫垃圾);
         ASSERT_EQ(cleaning.size(), 1u);
         EXPECT_EQ(cleaning[0].Value("ruin"), "12345");
       }},

      {"talent market, hire, the arrangement after the hire's \"pr\", replenishment and "
       "dismissal: 1 s before each",
       StaffRestaurant,
       RefreshFirst,
       [](Session& s) {
         s.w().按钮10.Click();
         s.w().超级列表框5.SetCurrentRow(0);
         s.w().操作.Choose(0);  // "雇好友并安排为服务员"
         s.w().超级列表框2.SetCurrentRow(0);
         s.w().员工操作.Choose(0);  // "补充体力"
         s.w().超级列表框2.SetCurrentRow(1);
         s.w().员工操作.Choose(1);  // "解雇"
       },
       {{K::k好友市场, 1000},
        {K::k雇佣好友, 20 + 1000},
        {K::k安排工作, 20 + 1000},
        {K::k补充, 20 + 1000},
        {K::k解除, 20 + 1000}}},

      {"a hire whose reply lacks \"pr\" (\"r\" alone) is no success: no arrangement follows",
       [](Session& s) {
         StaffRestaurant(s);
         s.world.SetReply(K::k雇佣好友, R"({"r":1})");
       },
       RefreshFirst,
       [](Session& s) {
         s.w().按钮10.Click();
         s.w().超级列表框5.SetCurrentRow(0);
         s.w().操作.Choose(1);  // "雇好友并安排为厨师"
       },
       {{K::k好友市场, 1000}, {K::k雇佣好友, 20 + 1000}},
       [](Session& s) {
         for (int i = 0; i < s.game->log.LineCount(); ++i) {
           EXPECT_EQ(s.game->log.Line(i).find("雇佣"), std::string::npos) << s.game->log.Line(i);
         }
       }},

      {"buy window: 1 s before each farm-crop request and the purchase; a later farm-crop "
       "reply without crops leaves 选择框1 ticked",
       [](Session& s) {
         sim::RestaurantState state;
         state.recipes = {3, 5, 7};
         state.farm_crops = {{3, {0, 4}}};
         s.restaurant = sim::InstallRestaurant(s.world.replies(), state);
       },
       [](Session& s) {
         s.w().按钮12.Click();
         RefreshFirst(s);
       },
       [](Session& s) {
         s.ops->buy_window.on_ready = [&s] {
           restaurant::BuyIngredientsWindow& window = *s.ops->buy_window.window();
           EXPECT_TRUE(window.选择框1.checked());
           s.restaurant->Update([](sim::RestaurantState& state) { state.farm_crops.clear(); });
           window.农场作物1.Click();
           EXPECT_TRUE(window.选择框1.enabled());
           EXPECT_TRUE(window.选择框1.checked());
           window.购买.Click();
           window.RequestClose();
         };
         s.w().超级列表框6.SetCurrentRow(0);  // dish 3
         s.w().超级列表框6.on_double_click();
       },
       {{K::k农场作物, 1000}, {K::k农场作物, 20 + 1000}, {K::k购买食材, 20 + 1000}},
       [](Session& s) {
         const auto bought = s.world.log().Requests(K::k购买食材);
         ASSERT_EQ(bought.size(), 1u);
         EXPECT_EQ(bought[0].Value("nf"), "1");
       }},

      {"a 校友 list connection the server closes is closed at once, not at the wait limit",
       nullptr,
       nullptr,
       [](Session& s) {
         s.world.SetFault(K::k刷好友1, sim::Fault::CloseEarly(), 1);
         const int watch = platform::Loop().StartTimer(1, [&s] {
           if (!s.seen_at && s.world.log().RequestCount(K::k刷好友1) == 1 &&
               !s.game->channels.刷好友1.open()) {
             s.seen_at = SteadyClock::now();
           }
         });
         s.w().按钮3.Click();
         platform::Loop().StopTimer(watch);
       },
       {{K::k刷好友1, 1000}, {K::k刷好友1, 2000 + 1000}},
       [](Session& s) {
         ASSERT_TRUE(s.seen_at.has_value()) << "the closed connection was never closed";
         const auto first = s.world.log().Requests(K::k刷好友1).at(0).received;
         EXPECT_LT(*s.seen_at - first, std::chrono::milliseconds(200));
       }},

      {"patrol: the first refresh one period (1 minute) after 开始挂机, on time",
       [](Session& s) {
         s.restaurant = sim::InstallRestaurant(s.world.replies(), sim::RestaurantState{});
       },
       [](Session& s) { s.w().编辑框1.SetText("1"); },
       [](Session& s) { s.w().按钮1.Click(); },
       {{K::k刷自己, 60000}},
       nullptr,
       /*scale=*/3,  // 20 s: a coarse timer of that length lands on a whole second
       /*off_the_second=*/true},
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    platform::SetTimeScale(row.scale);
    Session s(row.set_up_world);
    if (row.prepare) row.prepare(s);
    if (row.off_the_second) WaitUntilHalfPastASecond();
    const auto start = SteadyClock::now();
    row.act(s);
    if (row.frames.back().gap_ms >= 10000) {
      platform::PumpUntil([&] { return s.world.log().RequestCount(row.frames.back().kind) > 0; },
                          row.frames.back().gap_ms * 2);
    }
    Settle(s);

    std::vector<sim::Request> after;
    for (const sim::Request& r : s.world.log().Requests()) {
      if (r.received >= start) after.push_back(r);
    }
    std::vector<K> got, want;
    for (const sim::Request& r : after) got.push_back(r.kind);
    for (const Frame& f : row.frames) want.push_back(f.kind);
    EXPECT_EQ(Names(got), Names(want));
    if (got == want) {
      auto previous = start;
      // How late the previous frame was logged beyond its figure: a world
      // thread that logged it late makes this gap look short by as much,
      // though the program's pause (which began after that frame's reply)
      // was whole.
      int64_t previous_excess = 0;
      for (std::size_t i = 0; i < after.size(); ++i) {
        const int64_t gap =
            std::chrono::duration_cast<std::chrono::microseconds>(after[i].received - previous)
                .count();
        const int64_t figure = static_cast<int64_t>(row.frames[i].gap_ms * 1000 / row.scale);
        EXPECT_GE(gap, figure - kEarlyMs * 1000 - previous_excess)
            << "before frame " << i << " (" << after[i].channel << "), in microseconds";
        previous_excess = std::max<int64_t>(0, gap - figure);
        EXPECT_LE(gap, figure + kLateMs * 1000)
            << "before frame " << i << " (" << after[i].channel << "), in microseconds";
        previous = after[i].received;
      }
    }
    if (row.marks) row.marks(s);
    s.w().时钟1.SetPeriod(0);
    s.w().时钟2.SetPeriod(0);
    s.refusals.Check();
  }
  platform::SetTimeScale(1);
}

}  // namespace
