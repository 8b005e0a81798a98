#include "restaurant/upkeep.h"

#include "platform/pump.h"
#include "restaurant/upkeep_decisions.h"

namespace restaurant {

namespace {
constexpr int64_t kAfterOwnCleaning = 1'000'000;     // microseconds
constexpr int64_t kAfterPublicCleaning = 1'400'000;  // microseconds
}  // namespace

Upkeep::Upkeep(shell::Context shell, UpkeepHooks hooks) : shell_(shell), hooks_(std::move(hooks)) {}

void Upkeep::Run(const std::string& garbage) {
  if (depth_ == 0) dismissed_.clear();
  ++depth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth_};
  shell::SessionState& session = shell_.session;
  shell::MainWindow& window = shell_.window;

  // Garbage.
  for (const GarbageStep& step : GarbageSteps(garbage)) {
    if (step.kind == GarbageStep::Kind::kCounted) {
      for (int64_t i = 0; i < step.count && !Ended(); ++i) {
        Call(hooks_.own_cleaning);
        platform::PumpWait(kAfterOwnCleaning);
      }
    } else if (!Ended()) {
      session.垃圾ID = step.id;
      session.X坐标 = step.x;
      session.Y坐标 = step.y;
      // The public cleaning addresses the own restaurant.
      session.垃圾类型 = "自己";
      Call(hooks_.public_cleaning);
      platform::PumpWait(kAfterPublicCleaning);
    }
  }

  // Ingredients; a top-up that succeeds nests a whole refresh here.
  if (TopUpDue(session.标签25, session.最少剩余, window.自动加食材.checked())) {
    Call(hooks_.top_up);
  }

  // Staff: the rows counted now, each read when its turn comes.
  platform::ListView& staff = window.超级列表框2;
  const int rows = staff.RowCount();
  for (int row = 0; row < rows && !Ended(); ++row) {
    if (row >= staff.RowCount()) continue;  // gone with a nested refresh
    const StaffTests replenish =
        TestStaffRow(staff.Cell(row, 5), staff.Cell(row, 6), staff.Cell(row, 7));
    if (replenish.replenish) {
      staff.SetCurrentRow(row);
      if (window.自动补充.checked()) Call(hooks_.replenish);
    }
    // After the replenishment the list may have been rebuilt: the dismiss
    // test reads the row again.
    if (row >= staff.RowCount()) continue;
    const StaffTests dismiss =
        TestStaffRow(staff.Cell(row, 5), staff.Cell(row, 6), staff.Cell(row, 7));
    if (dismiss.dismiss && dismissed_.insert(staff.Cell(row, 1)).second) {
      staff.SetCurrentRow(row);
      Call(hooks_.dismiss);
    }
  }
}

}  // namespace restaurant
