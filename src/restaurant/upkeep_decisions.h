// SPDX-License-Identifier: GPL-3.0-or-later
// What the upkeep after a refresh does, decided from typed inputs: which
// garbage to clean and how, whether to top up, and what to do with each
// staff row. Pure functions; the runner (upkeep.h) carries them out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/garbage_list.h"

namespace restaurant {

// The own restaurant's garbage steps: the list read with the own
// restaurant's rules (placed garbage has an id longer than 10 bytes), items
// whose values could not stand in a request skipped (game/garbage_list.h).
using GarbageStep = game::GarbageStep;
std::vector<GarbageStep> GarbageSteps(std::string_view garbage, bool* cut = nullptr);

// The top-up is due when the remaining ingredients (标签25) are at most the
// least figure (最少剩余) plus 1000 and "自动加食材" is ticked.
bool TopUpDue(std::string_view ingredients, std::string_view least, bool auto_top_up);

// The two tests on one staff row, from its columns 5 (NPC flag), 6 (work
// left, per cent of 43200 s) and 7 (stamina left, seconds). An NPC (column
// 5 not 0) passes neither.
struct StaffTests {
  // Stamina at most 1200 s with at least 20 % of the work left: the row is
  // made current, and replenished when "自动补充" is ticked.
  bool replenish = false;
  // Stamina run out (at most 0) with at most 19 % left: dismissed.
  bool dismiss = false;
};
StaffTests TestStaffRow(std::string_view npc, std::string_view work_left,
                        std::string_view stamina_left);

}  // namespace restaurant
