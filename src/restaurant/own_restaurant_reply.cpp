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

// A number member as plain decimal text; missing reads as "0".
std::string NumberText(json_object* reply, const char* key) {
  return IntText(json::MemberWholeNumber(reply, key));
}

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
  out.coins = NumberText(r, "coin");
  out.level = NumberText(r, "le");
  out.experience = NumberText(r, "cep");
  out.experience_next = NumberText(r, "uep");
  // A text that is no number reads as 0, which names no cuisine.
  if (const char* cuisine = game::CuisineName(json::MemberWholeNumber(r, "s"), nullptr)) {
    out.cuisine = cuisine;
  }
  json_object* tn = json::Member(r, "tn");
  if (tn == nullptr || json::IsNumber(tn)) out.ingredients = IntText(json::WholeNumber(tn));

  const json::Document dishes(DishArrayText(r));
  if (json::ElementWholeNumber(dishes.root(), 0) != 0) {
    std::array<int64_t, 6> elements{};
    for (std::size_t i = 0; i < elements.size(); ++i) {
      elements[i] = json::ElementWholeNumber(dishes.root(), i);
    }
    out.dishes = elements;
  }

  // The "sf" figures end in "~".
  const json::Document figures("[" + platform::ReplaceAll(json::MemberText(r, "sf"), "~", "") +
                               "]");
  out.least_ingredient = json::ElementText(figures.root(), 2);
  out.holds_top_up_figures = tn != nullptr && json::IsNumber(tn) && out.dishes.has_value() &&
                             json::Element(figures.root(), 2) != nullptr;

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
