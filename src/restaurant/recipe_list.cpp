// SPDX-License-Identifier: GPL-3.0-or-later
#include "restaurant/recipe_list.h"

#include <algorithm>

#include "protocol/json_util.h"
#include "protocol/reply_text.h"

namespace restaurant {

namespace json = protocol::json;

RecipeList ParseRecipeList(std::string_view reply_text) {
  const json::Document reply(protocol::CutJson(reply_text));
  const json::Document ids(json::MemberJsonText(reply.root(), "d"));
  RecipeList list;
  const std::size_t count = std::min(json::Length(ids.root()), json::kMostListElements);
  for (std::size_t i = 0; i < count; ++i) {
    json_object* id = json::Element(ids.root(), i);
    // An id the game's types cannot hold names no dish, and an empty slot
    // would offer it for a top-up: it is left out.
    const std::optional<int64_t> whole = json::ExactWholeNumber(id);
    if (!whole) continue;
    list.push_back({*whole, json::Text(id)});
  }
  return list;
}

}  // namespace restaurant
