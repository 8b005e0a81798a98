// SPDX-License-Identifier: GPL-3.0-or-later
// One friend scan of 20 friends through the session's own scheduler (按钮1
// as the program binds it, the real visit, meals and cleanings) against the
// practice world at time scale 10: how much longer the scan takes than the
// pauses and data waits it has to make, and the GUI thread's CPU time.
//
// The friends are chosen so the required time can be counted exactly:
// every visit makes the scan's 4 s pause and the visit's 20 ms data wait;
// a restaurant short of ingredients makes it eat once, each counted piece
// of garbage makes one friend cleaning and each placed item one public
// cleaning, and each of those adds its channel's 20 ms data wait and the
// visit's 1 s pause after it. All replies come in one chunk, so every data
// wait lies inside the visit's start, one after another.
//
// Beside the figures it prints what the rest is made of: how late a lone
// pause ends on this loop, and a quiet visit's own round trip.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/bindings.h"
#include "app/game.h"
#include "app/operations.h"
#include "ladlewise_sim/world_friends.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/pump.h"
#include "platform/qt/runtime.h"
#include "support/practice_client.h"

namespace {

constexpr double kScale = 10;
constexpr int kFriends = 20;
constexpr double kScanPauseMs = 4000;
constexpr double kDataWaitMs = 20;  // 读好友, 蹭饭, 给好友打扫垃圾, 公共扫垃圾
constexpr double kStepPauseMs = 1000;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// What one friend's restaurant makes the visit do.
struct Restaurant {
  bool feeds = false;
  int pieces = 0;  // counted garbage
  int placed = 0;  // placed items
};

sim::FriendsState Friends(const std::vector<Restaurant>& plan) {
  sim::FriendsState state;
  for (int i = 0; i < static_cast<int>(plan.size()); ++i) {
    sim::FriendState f;
    f.qq = static_cast<uint32_t>(30001 + i);
    f.name = "好友" + std::to_string(i + 1);
    f.sites = i % 2 ? sim::kSite1 : sim::kSite2;
    f.restaurant.name = f.name + "的餐厅";
    if (plan[i].feeds) {
      f.restaurant.figures = "7,3,900~";  // least 900, 100 left: guests eat
      f.restaurant.ingredients = 100;
    }
    if (plan[i].pieces > 0) f.restaurant.garbage += "0," + std::to_string(plan[i].pieces) + "~";
    for (int p = 0; p < plan[i].placed; ++p) {
      f.restaurant.garbage +=
          std::to_string(12345678901LL + p) + ",4," + std::to_string(7 + p) + "~";
    }
    state.friends.push_back(std::move(f));
  }
  return state;
}

// Mean time by which PumpWait of `ms` (before scaling) overruns its
// scaled length, over `n` waits.
double LatenessMs(double ms, int n) {
  double late = 0;
  for (int i = 0; i < n; ++i) {
    const auto before = std::chrono::steady_clock::now();
    platform::PumpWait(static_cast<int64_t>(ms * 1000));
    late += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
                .count() -
            ms / kScale;
  }
  return late / n;
}

size_t Count(sim::GameWorld& world, sim::RequestKind kind) {
  return world.log().Requests(kind).size();
}

}  // namespace

int main(int argc, char** argv) {
  platform::qt::Runtime runtime(argc, argv, /*gui=*/false);
  test_support::PracticeWorld world;
  sim::InstallRestaurant(world.replies(), sim::RestaurantState{});

  // Mostly quiet restaurants; three feed guests, three hold counted pieces
  // (1, 2, 1), one a placed item and one everything at once.
  std::vector<Restaurant> plan(kFriends);
  plan[4].feeds = plan[9].feeds = plan[14].feeds = true;
  plan[6].pieces = 1;
  plan[12].pieces = 2;
  plan[16].pieces = 1;
  plan[18].placed = 1;
  plan[19] = {.feeds = true, .pieces = 1, .placed = 1};
  int meals = 0, pieces = 0, placed = 0;
  for (const Restaurant& r : plan) {
    meals += r.feeds;
    pieces += r.pieces;
    placed += r.placed;
  }
  sim::InstallFriends(world.replies(), Friends(plan));

  const std::unique_ptr<app::Game> signed_in = test_support::SignedInGame(world);
  app::Game& game = *signed_in;
  app::Operations ops(game);
  app::BindMainWindow(game, ops);
  shell::MainWindow& w = game.window;

  // Both lists, as 按钮11 lists them (at scale 1: this is set-up).
  w.按钮11.Click();
  if (!platform::PumpUntil([&] { return w.超级列表框3.RowCount() == kFriends; }, 20000)) {
    std::fprintf(stderr, "the friend list holds %d rows, not %d\n", w.超级列表框3.RowCount(),
                 kFriends);
    return 2;
  }

  platform::SetTimeScale(kScale);
  // How late a lone pause of each length ends on this loop, to tell the
  // pauses' share of the overhead from the requests'.
  const double late_short_ms = LatenessMs(kDataWaitMs, 20);
  const double late_long_ms = LatenessMs(kScanPauseMs, 5);
  // And how long a visit to a quiet restaurant takes beyond its data wait:
  // the request's own round trip.
  double visit_extra_ms = 0;
  for (int row = 0; row < kFriends; ++row) {
    if (w.超级列表框3.Cell(row, 4) != "30001") continue;
    constexpr int kVisits = 10;
    w.超级列表框3.SetCurrentRow(row);
    const auto before = std::chrono::steady_clock::now();
    for (int i = 0; i < kVisits; ++i) ops.visit.Start();
    visit_extra_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
                .count() /
            kVisits -
        kDataWaitMs / kScale;
  }
  const size_t visits_before = Count(world, sim::RequestKind::k读好友);
  const int attempts_before = game.channels.读好友.attempts();
  const double cpu_before = CpuSeconds();
  const auto wall_before = std::chrono::steady_clock::now();
  w.按钮1.Click();  // the first scan runs inside the click
  const double wall_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_before)
          .count();
  const double cpu_ms = (CpuSeconds() - cpu_before) * 1000;
  platform::SetTimeScale(1);
  w.时钟1.SetPeriod(0);
  w.时钟2.SetPeriod(0);

  // The scan did exactly what was counted: one attempt per request, every
  // frame accepted, the scan complete.
  const size_t visits = Count(world, sim::RequestKind::k读好友) - visits_before;
  const size_t meal_requests = Count(world, sim::RequestKind::k蹭饭);
  const size_t piece_requests = Count(world, sim::RequestKind::k给好友打扫垃圾);
  const size_t placed_requests = Count(world, sim::RequestKind::k公共扫垃圾);
  const int visit_attempts = game.channels.读好友.attempts() - attempts_before;
  const size_t violations = world.log().ViolationCount();
  const bool as_counted =
      visits == kFriends && visit_attempts == kFriends && meal_requests == size_t(meals) &&
      piece_requests == size_t(pieces) && placed_requests == size_t(placed) &&
      game.channels.蹭饭.attempts() == meals && game.channels.给好友打扫垃圾.attempts() == pieces &&
      game.channels.公共扫垃圾.attempts() == placed && violations == 0 &&
      w.标签26.text() == "100%" && w.按钮1.text() == "已开始";

  const double mandated_ms = (kFriends * (kScanPauseMs + kDataWaitMs) +
                              (meals + pieces + placed) * (kDataWaitMs + kStepPauseMs)) /
                             kScale;
  const double overhead = 100.0 * (wall_ms - mandated_ms) / mandated_ms;
  const double cpu = 100.0 * cpu_ms / wall_ms;

  std::printf(
      "friends %d: %d meals, %d counted pieces, %d placed items; requests %zu visits, %zu "
      "meals, %zu friend cleanings, %zu public cleanings, %zu refused\n",
      kFriends, meals, pieces, placed, visits, meal_requests, piece_requests, placed_requests,
      violations);
  std::printf("wall %.1f ms, mandated %.1f ms, extra %.1f ms (%.2f ms a friend), cpu %.1f ms\n",
              wall_ms, mandated_ms, wall_ms - mandated_ms, (wall_ms - mandated_ms) / kFriends,
              cpu_ms);
  const int waits = 2 * kFriends + 2 * (meals + pieces + placed);
  std::printf(
      "a lone pause ends %.3f ms (%.0f ms) or %.3f ms (%.0f ms) late, a quiet visit takes %.3f ms "
      "beyond its data wait; %d pauses and data waits, %zu requests in the scan\n",
      late_short_ms, kDataWaitMs / kScale, late_long_ms, kScanPauseMs / kScale, visit_extra_ms,
      waits, visits + meal_requests + piece_requests + placed_requests);
  if (!as_counted) std::printf("the scan did not do what was counted: the figures are void\n");
  std::printf("scan: overhead %.2f%% beyond mandated pauses, cpu %.2f%% of wall\n", overhead, cpu);
  return as_counted && overhead <= 1.0 && cpu <= 1.0 ? 0 : 1;
}
