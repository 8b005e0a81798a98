// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/upkeep.h"

#include <algorithm>
#include <vector>

#include "platform/pump.h"
#include "restaurant/upkeep_decisions.h"

namespace automation {

namespace {
constexpr int64_t kAfterOwnCleaning = 1'000'000;     // microseconds
constexpr int64_t kAfterPublicCleaning = 1'400'000;  // microseconds
// A chain tops up at most this many dishes: one per dish slot.
constexpr std::size_t kMostTopUpsInAChain = 3;
// The own restaurant, as the cleaning run's lines name it.
constexpr const char* kOwnRestaurant = "自己餐厅";
}  // namespace

Upkeep::Upkeep(shell::Context shell, friends::Cleaning& cleaning,
               restaurant::AddIngredients& top_up, staff::StaffAction& replenishment,
               staff::StaffAction& dismissal)
    : shell_(shell),
      cleaning_(cleaning),
      top_up_(top_up),
      replenishment_(replenishment),
      dismissal_(dismissal) {}

void Upkeep::Pause(int64_t microseconds) {
  platform::PumpUntil([this] { return Ended(); }, microseconds / 1000);
}

void Upkeep::Run(const restaurant::OwnRestaurantReply& reply, const restaurant::TopUpChain& chain) {
  if (depth_ == 0) dismissed_.clear();
  ++depth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth_};
  shell::SessionState& session = shell_.session;
  shell::MainWindow& window = shell_.window;

  // Garbage: at most game::kMostCountedPieces pieces, and no further once
  // a run of cleanings in a row has failed.
  bool cut = false;
  const std::vector<restaurant::GarbageStep> steps = restaurant::GarbageSteps(reply.garbage, &cut);
  friends::CleaningRun run(shell_.log, kOwnRestaurant);
  if (cut) run.ReportCut();
  for (const restaurant::GarbageStep& step : steps) {
    if (step.kind == restaurant::GarbageStep::Kind::kCounted) {
      for (int64_t i = 0; i < step.count && run.going() && !Ended(); ++i) {
        run.Count(cleaning_.Own());
        Pause(kAfterOwnCleaning);
      }
    } else if (run.going() && !Ended()) {
      session.垃圾ID = step.id;
      session.X坐标 = step.x;
      session.Y坐标 = step.y;
      // The public cleaning addresses the own restaurant.
      session.垃圾类型 = "自己";
      run.Count(cleaning_.Public());
      Pause(kAfterPublicCleaning);
    }
  }

  // Ingredients; a top-up that succeeds nests a whole refresh here. Only a
  // reply that holds the figures spends coins, and a chain does not top up
  // a dish twice: a server that accepts a top-up but leaves the slot short
  // would otherwise be paid again at every nested refresh, without end.
  if (!Ended() && reply.holds_top_up_figures &&
      restaurant::TopUpDue(session.标签25, session.最少剩余, window.自动加食材.checked()) &&
      chain.size() < kMostTopUpsInAChain &&
      std::find(chain.begin(), chain.end(), session.待添加ID) == chain.end()) {
    top_up_.Start(chain);
  }

  // Staff: the rows counted now, each read when its turn comes.
  platform::ListView& staff = window.超级列表框2;
  const int rows = staff.RowCount();
  for (int row = 0; row < rows && !Ended(); ++row) {
    if (row >= staff.RowCount()) continue;  // gone with a nested refresh
    const restaurant::StaffTests replenish =
        restaurant::TestStaffRow(staff.Cell(row, 5), staff.Cell(row, 6), staff.Cell(row, 7));
    if (replenish.replenish) {
      staff.SetCurrentRow(row);
      if (window.自动补充.checked() && !Ended()) replenishment_.Start();
    }
    // After the replenishment the list may have been rebuilt: the dismiss
    // test reads the row again.
    if (row >= staff.RowCount() || Ended()) continue;
    const restaurant::StaffTests dismiss =
        restaurant::TestStaffRow(staff.Cell(row, 5), staff.Cell(row, 6), staff.Cell(row, 7));
    if (dismiss.dismiss && dismissed_.insert(staff.Cell(row, 1)).second) {
      staff.SetCurrentRow(row);
      dismissal_.Start();
    }
  }
}

}  // namespace automation
