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
  // Both members are read twice, as number and as text: {"num":3,"pr":120} gives portions 3 and
  // value 120 for the arithmetic, "3" and "120" for the log.
  out.portions = json::MemberWholeNumber(r, "num");
  out.portions_text = json::MemberText(r, "num");
  out.value = json::MemberWholeNumber(r, "pr");
  out.value_text = json::MemberText(r, "pr");
  return out;
}

}  // namespace friends
