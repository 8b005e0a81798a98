// SPDX-License-Identifier: GPL-3.0-or-later
#include "friends/meal_reply.h"

#include "protocol/json_util.h"
#include "protocol/reply_text.h"

namespace friends {

namespace json = protocol::json;

MealReply ParseMealReply(std::string_view reply_text) {
  const json::Document reply(protocol::CutJson(reply_text));
  json_object* r = reply.root();
  MealReply out;
  json_object* num = json::Member(r, "num");
  json_object* pr = json::Member(r, "pr");
  const std::optional<int64_t> portions = json::ExactWholeNumber(num);
  const std::optional<int64_t> value = json::ExactWholeNumber(pr);
  out.portions = portions.value_or(0);
  out.portions_text = json::ShownNumber(num);
  out.value = value.value_or(0);
  out.value_text = json::ShownNumber(pr);
  out.figures_whole = portions && value;
  out.portions_whole = portions.has_value();
  return out;
}

}  // namespace friends
