// SPDX-License-Identifier: GPL-3.0-or-later
#include "restaurant/own_restaurant_reply.h"

#include "game/cuisine.h"
#include "platform/text.h"
#include "protocol/json_util.h"
#include "restaurant/dish_table.h"

namespace restaurant {

namespace {

namespace json = protocol::json;
using platform::IntText;
using platform::ToInt64;

// The dish array's JSON text from "td". The game sends the slots as one
// comma-separated text; a TAB in it (escaped as backslash-t in the
// serialized form) ends the part that holds them.
std::string DishArrayText(json_object* reply) {
  const std::string serialized = json::MemberJsonText(reply, "td");
  if (serialized.find("\\t") == std::string::npos) {
    return "[" + json::MemberText(reply, "td") + "]";
  }
  const std::vector<std::string> parts =
      platform::Split(platform::ReplaceAll(serialized, "\"", ""), "\\t");
  return "[" + (parts.empty() ? std::string() : parts.front()) + "]";
}

}  // namespace

OwnRestaurantReply ParseOwnRestaurantReply(std::string_view json_text, int64_t now) {
  const json::Document reply(json_text);
  json_object* r = reply.root();
  OwnRestaurantReply out;

  out.name = json::MemberText(r, "mz");
  // Figures only shown show the text the reply sent when the game's types
  // cannot hold it; those that the top-up computes with are refused.
  out.coins = json::ShownNumber(json::Member(r, "coin"));
  out.level = json::ShownNumber(json::Member(r, "le"));
  out.level_is_whole = json::MemberExactWholeNumber(r, "le").has_value();
  out.experience = json::ShownNumber(json::Member(r, "cep"));
  out.experience_next = json::ShownNumber(json::Member(r, "uep"));
  // A text that is no number reads as 0, which names no cuisine; nor does
  // a number the game's types cannot hold (1.5 is no 1).
  if (const std::optional<int64_t> s = json::MemberExactWholeNumber(r, "s")) {
    if (const char* cuisine = game::CuisineName(*s, nullptr)) out.cuisine = cuisine;
  }
  json_object* tn = json::Member(r, "tn");
  const std::optional<int64_t> ingredients = json::ExactWholeNumber(tn);
  if (ingredients && (tn == nullptr || json::IsNumber(tn))) out.ingredients = IntText(*ingredients);

  const json::Document dishes(DishArrayText(r));
  if (json::ElementWholeNumber(dishes.root(), 0) != 0) {
    // Slots whose figures cannot be held are no dish information at all:
    // the top-up computes with every one of them.
    std::array<int64_t, 6> elements{};
    bool whole = true;
    for (std::size_t i = 0; i < elements.size() && whole; ++i) {
      const std::optional<int64_t> element =
          json::ExactWholeNumber(json::Element(dishes.root(), i));
      whole = element.has_value();
      elements[i] = element.value_or(0);
    }
    if (whole) out.dishes = elements;
  }

  // The "sf" figures end in "~".
  const json::Document figures("[" + platform::ReplaceAll(json::MemberText(r, "sf"), "~", "") +
                               "]");
  json_object* least = json::Element(figures.root(), 2);
  out.least_ingredient = json::ShownNumber(least);
  out.holds_top_up_figures = tn != nullptr && json::IsNumber(tn) && out.ingredients.has_value() &&
                             out.dishes.has_value() && least != nullptr &&
                             json::ExactWholeNumber(least).has_value() && out.level_is_whole;

  out.staff = StaffRows(json::MemberJsonText(r, "epl"), now);
  out.garbage = json::MemberText(r, "ru");
  return out;
}

std::array<DishSlot, 3> FillDishSlots(const std::array<int64_t, 6>& dishes,
                                      const std::vector<std::string>& recipe_ids,
                                      const std::vector<std::string>& dish_table) {
  std::array<DishSlot, 3> slots;
  for (std::size_t k = 1; k <= 3; ++k) {
    DishSlot& slot = slots[k - 1];
    const int64_t dish_id = dishes[2 * k - 2];
    if (dish_id != -1) {
      // An id without a catalogue entry shows as "无菜品" with its id.
      slot.name = DishName(dish_table, dish_id);
      slot.figures = {IntText(dish_id), IntText(dishes[2 * k - 1])};
    } else if (recipe_ids.size() < k) {
      slot.name = "无";
      slot.figures = {"0", "9999"};
    } else {
      // Slot k always takes recipe row k, whatever the other slots show.
      const std::string& recipe_id = recipe_ids[k - 1];
      slot.name = DishName(dish_table, ToInt64(recipe_id));
      slot.figures = {recipe_id, "0"};
    }
  }
  return slots;
}

SlotFigures ChooseDishToTopUp(const std::array<SlotFigures, 3>& slots) {
  SlotFigures chosen = slots[0];
  for (std::size_t k = 1; k < slots.size(); ++k) {
    if (ToInt64(slots[k].remaining) < ToInt64(chosen.remaining)) chosen = slots[k];
  }
  return chosen;
}

}  // namespace restaurant
