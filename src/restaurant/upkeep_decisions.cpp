#include "restaurant/upkeep_decisions.h"

#include "platform/text.h"

namespace restaurant {

using platform::ToInt64;

std::vector<GarbageStep> GarbageSteps(std::string_view garbage) {
  std::vector<GarbageStep> steps;
  if (garbage.find('~') == std::string_view::npos) return steps;
  for (const std::string& item : platform::Split(garbage, "~")) {
    const std::vector<std::string> f = platform::Split(item, ",");
    if (f.empty()) continue;  // an empty item
    const std::size_t length = platform::GbkLength(f[0]);
    if (length <= 1) {
      const int64_t count = f.size() > 1 ? ToInt64(f[1]) : 0;
      if (count >= 1) steps.push_back({GarbageStep::Kind::kCounted, count, {}, {}, {}});
    } else if (length > 10 && f.size() >= 3 && !f[1].empty() && !f[2].empty()) {
      steps.push_back({GarbageStep::Kind::kPlaced, 0, f[0], f[1], f[2]});
    }
  }
  return steps;
}

bool TopUpDue(std::string_view ingredients, std::string_view least, bool auto_top_up) {
  if (!auto_top_up) return false;
  const int64_t limit = ToInt64(least);
  // The sum saturates rather than wraps on an absurd least figure.
  return limit > INT64_MAX - 1000 || ToInt64(ingredients) <= limit + 1000;
}

StaffTests TestStaffRow(std::string_view npc, std::string_view work_left,
                        std::string_view stamina_left) {
  StaffTests t;
  if (ToInt64(npc) != 0) return t;
  const int64_t work = ToInt64(work_left);
  const int64_t stamina = ToInt64(stamina_left);
  t.replenish = stamina <= 1200 && work >= 20;
  t.dismiss = stamina <= 0 && work <= 19;
  return t;
}

}  // namespace restaurant
