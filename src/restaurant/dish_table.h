// SPDX-License-Identifier: GPL-3.0-or-later
// The dish catalogue: the game names dishes by number in every reply, and
// the program turns each number into its name through DishTable.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "shell/session_state.h"

namespace restaurant {

inline constexpr const char* kNoDish = "无菜品";

struct CatalogueDish {
  int id;
  const char* name;
};

// The embedded catalogue as id-name pairs.
std::span<const CatalogueDish> DishCatalogue();

// Fills session.DishTable from the catalogue: as many entries as the
// greatest id, entry n-1 naming dish id n, "无菜品" for ids without a dish.
// Built once, when the main window is created.
void BuildDishTable(shell::SessionState& session);

// The name of dish `id`; "无菜品" below 1 or beyond the table.
std::string DishName(const shell::SessionState& session, int64_t id);
// The same over a built table (entry n-1 names dish id n).
std::string DishName(const std::vector<std::string>& dish_table, int64_t id);

}  // namespace restaurant
