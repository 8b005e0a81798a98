// SPDX-License-Identifier: GPL-3.0-or-later
// The client's reply parsers on arbitrary text: the own refresh (刷自己)
// and the recipe list (菜谱), each given the input as it stands and as the
// channel decodes reply bytes (00 bytes dropped, then read as GBK text),
// with the decisions taken from them: the dish slots (an empty slot offers
// the recipe of its row, so they meet the parsed recipe list) and the dish
// to top up. Pure functions: no event loop, no window.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/text.h"
#include "protocol/reply_text.h"
#include "restaurant/dish_table.h"
#include "restaurant/own_restaurant_reply.h"
#include "restaurant/recipe_list.h"
#include "shell/session_state.h"

namespace {

// Empty, or the text from its first "{" to its last "}".
std::string CheckedCutJson(std::string_view text) {
  const std::string json = protocol::CutJson(text);
  if (!json.empty()) {
    FUZZ_CHECK(json.front() == '{' && json.back() == '}');
    FUZZ_CHECK(text.find('{') == text.find(json));
    FUZZ_CHECK(text.rfind('}') == text.find('{') + json.size() - 1);
  }
  return json;
}

// A moment the staff columns are computed at; the parser must not depend on
// the fuzzing machine's clock.
constexpr int64_t kNow = 1'700'000'000;

void ParseBoth(const std::vector<std::string>& table, const std::string& text) {
  const restaurant::RecipeList recipes = restaurant::ParseRecipeList(text);
  // At most one recipe per byte of the reply.
  FUZZ_CHECK(recipes.size() <= text.size());
  std::vector<std::string> recipe_ids;
  for (const restaurant::RecipeEntry& recipe : recipes) recipe_ids.push_back(recipe.id_text);

  const restaurant::OwnRestaurantReply reply =
      restaurant::ParseOwnRestaurantReply(CheckedCutJson(text), kNow);
  for (const restaurant::StaffColumns& row : reply.staff) {
    // Column 8 is always one of the three job names.
    FUZZ_CHECK(row[8] == "未分配" || row[8] == "厨师" || row[8] == "服务员");
  }
  if (!reply.dishes) return;
  FUZZ_CHECK((*reply.dishes)[0] != 0);
  const auto slots = restaurant::FillDishSlots(*reply.dishes, recipe_ids, table);
  std::array<restaurant::SlotFigures, 3> figures;
  for (std::size_t k = 0; k < slots.size(); ++k) {
    FUZZ_CHECK(!slots[k].name.empty());
    figures[k] = slots[k].figures;
  }
  const restaurant::SlotFigures chosen = restaurant::ChooseDishToTopUp(figures);
  for (const restaurant::SlotFigures& slot : figures) {
    FUZZ_CHECK(platform::ToInt64(chosen.remaining) <= platform::ToInt64(slot.remaining));
  }
}

// The dish table as BuildDishTable leaves it, built once: building it is a
// quadratic walk of the catalogue that would dominate every run.
const std::vector<std::string>* dish_table = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  shell::SessionState session;
  restaurant::BuildDishTable(session);
  dish_table = new std::vector<std::string>(std::move(session.DishTable));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string raw(reinterpret_cast<const char*>(data), size);
  // As the channel hands a reply over: zero bytes gone, GBK text.
  const std::string decoded = platform::Utf8ToGbk(protocol::WithoutZeroBytes(raw));
  for (const std::string* text : {&decoded, &raw}) ParseBoth(*dish_table, *text);
  return 0;
}
