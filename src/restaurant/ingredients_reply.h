// SPDX-License-Identifier: GPL-3.0-or-later
// The ingredient requests' replies as typed results, and the figures taken
// from the session for them: the portion limit of a level, the top-up order,
// the buy window's proposal. Pure functions: no session, no window, no
// channel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "restaurant/own_restaurant_reply.h"

namespace restaurant {

// The most portions a dish may hold at level `level` (a level text):
// (L - 1) x 100 + 1000.
int64_t PortionLimit(std::string_view level);

// The portions a top-up asks for: the limit of the level less what is left
// (`remaining`, a whole-number text), saturated instead of wrapping.
int64_t TopUpPortions(std::string_view remaining, std::string_view level);

// What a top-up asks for: the dish (its id text, sent as it stands) and the
// portions to add.
struct TopUpOrder {
  std::string dish_id;
  int64_t portions = 0;
};

// The top-up of the dish chosen by the refresh: the limit of the level less
// what is left. None when there is nothing sound to ask for: no dish (an id
// that is not above 0, as after a refresh with no dish on sale and no
// recipe) or a dish already at or above the limit (the count would be 0 or
// negative).
std::optional<TopUpOrder> ChooseTopUp(std::string_view dish_id, std::string_view remaining,
                                      std::string_view level);

// A top-up succeeded when its reply holds "coin" anywhere.
bool TopUpSucceeded(std::string_view reply_text);

// The farm-crop reply: whether any crop of member "d" has a "num" above 0.
struct FarmCrops {
  bool any_crop = false;
};
FarmCrops ParseFarmCrops(std::string_view reply_text);

// The buy window's proposal for `dish_id` (a whole-number text): the limit
// of the level less the remaining portions of the first dish slot on sale
// with that id, or the whole limit when no slot has it.
int64_t BuyProposal(std::string_view dish_id, const std::array<SlotFigures, 3>& slots,
                    std::string_view level);

// The purchase reply: the cost ("coin" as the reply writes it) when "coin"
// is a number above 0; none otherwise.
struct PurchaseReply {
  std::optional<std::string> cost;
  bool cost_whole = true;  // a whole number the game's types hold
};
PurchaseReply ParsePurchaseReply(std::string_view reply_text);

// The count typed into the buy window, when it is a whole number above 0
// written in decimal digits only, as the JSON number to send (leading zeros
// dropped).
std::optional<std::string> PurchaseCount(std::string_view text);

}  // namespace restaurant
