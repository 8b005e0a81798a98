// SPDX-License-Identifier: GPL-3.0-or-later
#include "restaurant/upkeep_decisions.h"

#include "platform/text.h"

namespace restaurant {

using platform::ToInt64;

std::vector<GarbageStep> GarbageSteps(std::string_view garbage, bool* cut) {
  return game::GarbageSteps(garbage, game::kOwnGarbage, cut);
}

bool TopUpDue(std::string_view ingredients, std::string_view least, bool auto_top_up) {
  if (!auto_top_up) return false;
  // With a least figure of 200 the top-up is due at 1200 ingredients but not at 1201.
  const int64_t limit = ToInt64(least);
  // The sum saturates rather than wraps on an absurd least figure.
  return limit > INT64_MAX - 1000 || ToInt64(ingredients) <= limit + 1000;
}

StaffTests TestStaffRow(std::string_view npc, std::string_view work_left,
                        std::string_view stamina_left) {
  StaffTests t;
  // StaffRow leaves the work column blank for an NPC, so this returns before reading it.
  if (ToInt64(npc) != 0) return t;
  const int64_t work = ToInt64(work_left);
  const int64_t stamina = ToInt64(stamina_left);
  // The split at 20 keeps the tests exclusive: at stamina 0, work 20 replenishes and 19 dismisses.
  t.replenish = stamina <= 1200 && work >= 20;
  t.dismiss = stamina <= 0 && work <= 19;
  return t;
}

}  // namespace restaurant
