// SPDX-License-Identifier: GPL-3.0-or-later
// The player's ingredients: a top-up (加食材) fills a dish on sale and the
// store ("tn") and costs coins, so the refresh that follows it no longer
// calls for another; a purchase (购买食材) adds to the store and costs coins,
// less with farm crops; the farm crops (农场作物) are listed per dish.
#include <charconv>
#include <string>

#include "ladlewise_sim/world.h"
#include "ladlewise_sim/world_restaurant.h"
#include "world_parts.h"

namespace sim {

std::optional<int64_t> BodyNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

namespace {

// A top-up costs one coin for every ten portions (at least one); a purchase
// the same, halved with farm crops.
int64_t Cost(int64_t portions) { return std::max<int64_t>(1, portions / 10); }

std::string CoinReply(int64_t cost) { return R"({"coin":)" + std::to_string(cost) + "}"; }

// The slot selling `dish`; a recipe the player owns but does not sell goes
// into the first empty slot. Nullptr when the dish is neither.
DishSlot* SlotFor(RestaurantState& s, int64_t dish) {
  for (DishSlot& slot : s.dishes) {
    if (slot.id == dish) return &slot;
  }
  for (int64_t recipe : s.recipes) {
    if (recipe != dish) continue;
    for (DishSlot& slot : s.dishes) {
      if (slot.id == -1) {
        slot = {dish, 0};
        return &slot;
      }
    }
  }
  return nullptr;
}

std::string TopUp(PlayerRestaurant& restaurant, const Request& request, World& world) {
  const std::optional<int64_t> n = BodyNumber(request.Value("n"));
  const std::optional<int64_t> did = BodyNumber(request.Value("did"));
  std::string reply = kRefused;
  int64_t filled = 0;
  restaurant.Update(
      [&](RestaurantState& s) {
        if (!n || !did || *n <= 0 || *n > 1'000'000) return;
        const int64_t cost = Cost(*n);
        if (cost > s.coin) return;
        DishSlot* slot = SlotFor(s, *did);
        if (!slot) return;
        slot->portions += *n;
        s.ingredients += *n;
        s.coin -= cost;
        filled = slot->portions;
        reply = CoinReply(cost);
      },
      world.seed());
  // The slot is full now: another top-up of it before a refresh has shown
  // it emptying again is refused.
  if (reply != kRefused) world.SetSlotPortions(*did, filled);
  return reply;
}

std::string Purchase(PlayerRestaurant& restaurant, const Request& request, World& world) {
  const std::optional<int64_t> n = BodyNumber(request.Value("n"));
  const std::optional<int64_t> did = BodyNumber(request.Value("did"));
  const bool crops = request.Value("nf") == "1";
  std::string reply = kRefused;
  restaurant.Update(
      [&](RestaurantState& s) {
        if (!n || !did || *n <= 0 || *n > 1'000'000) return;
        bool owned = false;
        for (int64_t recipe : s.recipes) owned = owned || recipe == *did;
        if (!owned) return;
        const int64_t cost = crops ? std::max<int64_t>(1, Cost(*n) / 2) : Cost(*n);
        if (cost > s.coin) return;
        s.ingredients += *n;
        s.coin -= cost;
        reply = CoinReply(cost);
      },
      world.seed());
  return reply;
}

std::string FarmCrops(PlayerRestaurant& restaurant, const Request& request, World& world) {
  const std::optional<int64_t> did = BodyNumber(request.Value("did"));
  const RestaurantState s = restaurant.State(world.seed());
  std::string d;
  if (did) {
    const auto it = s.farm_crops.find(*did);
    if (it != s.farm_crops.end()) {
      for (std::size_t i = 0; i < it->second.size(); ++i) {
        if (!d.empty()) d += ',';
        d += R"({"id":)" + std::to_string(i + 1) + R"(,"num":)" + std::to_string(it->second[i]) +
             "}";
      }
    }
  }
  return R"({"d":[)" + d + "]}";
}

}  // namespace

void InstallIngredientReplies(ReplyTable& table, std::shared_ptr<PlayerRestaurant> restaurant) {
  table.SetDefault(RequestKind::k加食材,
                   [restaurant](const Request& r, World& w) { return TopUp(*restaurant, r, w); });
  table.SetDefault(RequestKind::k购买食材, [restaurant](const Request& r, World& w) {
    return Purchase(*restaurant, r, w);
  });
  table.SetDefault(RequestKind::k农场作物, [restaurant](const Request& r, World& w) {
    return FarmCrops(*restaurant, r, w);
  });
}

}  // namespace sim
