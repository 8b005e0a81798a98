// SPDX-License-Identifier: GPL-3.0-or-later
#include "restaurant/ingredients_reply.h"

#include <algorithm>

#include "platform/text.h"
#include "protocol/json_util.h"
#include "protocol/reply_text.h"

namespace restaurant {

namespace json = protocol::json;
using platform::ToInt64;

// The limit grows by 100 a level from 1000 at level 1: level "5" gives 4 x 100 + 1000 = 1400.
int64_t PortionLimit(std::string_view level) {
  // Levels are small; the saturating reading keeps a wild text from
  // overflowing the product.
  const int64_t l = ToInt64(level);
  if (l > 1'000'000'000 || l < -1'000'000'000) return l > 0 ? INT64_MAX : INT64_MIN;
  return (l - 1) * 100 + 1000;
}

int64_t TopUpPortions(std::string_view remaining, std::string_view level) {
  const int64_t limit = PortionLimit(level);
  const int64_t left = ToInt64(remaining);
  // Both tests move `left` to the other side, because computing limit - left first could already
  // overflow. Adding a negative to INT64_MAX, or a positive to INT64_MIN, cannot.
  if (left < 0 && limit > INT64_MAX + left) return INT64_MAX;
  if (left > 0 && limit < INT64_MIN + left) return INT64_MIN;
  return limit - left;
}

std::optional<TopUpOrder> ChooseTopUp(std::string_view dish_id, std::string_view remaining,
                                      std::string_view level) {
  if (ToInt64(dish_id) <= 0) return std::nullopt;
  const int64_t portions = TopUpPortions(remaining, level);
  // At level "5", "300" left orders 1100 portions, while "1400" left comes to 0 and orders
  // nothing.
  if (portions <= 0) return std::nullopt;
  return TopUpOrder{std::string(dish_id), portions};
}

// A plain text search without parsing: the value of "coin" plays no part, whereas
// ParsePurchaseReply needs it above 0.
bool TopUpSucceeded(std::string_view reply_text) {
  return reply_text.find("coin") != std::string_view::npos;
}

FarmCrops ParseFarmCrops(std::string_view reply_text) {
  const json::Document reply(protocol::CutJson(reply_text));
  json_object* crops = json::Member(reply.root(), "d");
  FarmCrops out;
  const std::size_t count = std::min(json::Length(crops), json::kMostListElements);
  for (std::size_t i = 0; i < count; ++i) {
    // One positive "num" is enough; later elements never set the flag back.
    if (json::Positive(json::Member(json::Element(crops, i), "num"))) out.any_crop = true;
  }
  return out;
}

int64_t BuyProposal(std::string_view dish_id, const std::array<SlotFigures, 3>& slots,
                    std::string_view level) {
  const int64_t limit = PortionLimit(level);
  const int64_t id = ToInt64(dish_id);
  for (const SlotFigures& slot : slots) {
    // Ids compare as numbers, and the first match decides even if a later slot holds the same
    // dish.
    if (ToInt64(slot.id) == id) {
      const int64_t left = ToInt64(slot.remaining);
      // Saturate instead of wrapping on absurd figures.
      if (left < 0 && limit > INT64_MAX + left) return INT64_MAX;
      if (left > 0 && limit < INT64_MIN + left) return INT64_MIN;
      // May be 0 or negative for a full dish, unlike ChooseTopUp; PurchaseCount refuses such a
      // count at the click.
      return limit - left;
    }
  }
  return limit;
}

PurchaseReply ParsePurchaseReply(std::string_view reply_text) {
  const json::Document reply(protocol::CutJson(reply_text));
  PurchaseReply out;
  json_object* coin = json::Member(reply.root(), "coin");
  // Otherwise `cost` stays empty and `cost_whole` keeps its default true, so callers must test
  // `cost` first.
  if (json::Positive(coin)) {
    // The cost goes into the day's sums only as a whole number the game's
    // types hold; any other is said as sent.
    out.cost_whole = json::ExactWholeNumber(coin).has_value();
    out.cost = json::ShownNumber(coin);
  }
  return out;
}

std::optional<std::string> PurchaseCount(std::string_view text) {
  // Eighteen digits always fit in int64_t, so the conversions below cannot overflow. Leading zeros
  // count towards the length.
  if (text.empty() || text.size() > 18) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Catches "0" and "000", which pass the digit check.
  if (ToInt64(text) <= 0) return std::nullopt;
  // As a JSON number: no leading zeros.
  return platform::IntText(ToInt64(text));
}

}  // namespace restaurant
