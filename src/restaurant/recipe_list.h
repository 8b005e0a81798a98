// SPDX-License-Identifier: GPL-3.0-or-later
// The recipes reply as a typed result: the dish ids the player owns, in
// the order the reply lists them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace restaurant {

struct RecipeEntry {
  int64_t id = 0;       // the dish id as a whole number, for its name
  std::string id_text;  // the id as the reply wrote it, shown in column 1
};
using RecipeList = std::vector<RecipeEntry>;

// Reads a decoded recipes reply: the JSON cut out of it, its "d" written
// back to JSON text and parsed again, so the array itself is read by index.
// Without "d" that text is "0": no recipes.
RecipeList ParseRecipeList(std::string_view reply_text);

}  // namespace restaurant
