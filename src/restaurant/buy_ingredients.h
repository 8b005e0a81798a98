// SPDX-License-Identifier: GPL-3.0-or-later
// The buy-ingredients window's two operations: the farm-crop request
// (农场作物), which ticks "是否使用农场作物" when the recipe has crops and
// proposes how many portions to buy, and the purchase (购买食材). Both work
// on the purchase dish id stored when the window opened.
//
// Re-entrancy: each start pauses and waits with the event loop running; the
// window may be closed meanwhile, which ends its channels (the start then
// returns at once), so nothing here may assume the window is still shown
// after a start returns.
#pragma once

#include <string>
#include <string_view>

#include "protocol/request_channel.h"
#include "restaurant/buy_ingredients_window.h"
#include "restaurant/ingredients_reply.h"
#include "shell/context.h"

namespace restaurant {

// A purchase whose cost the game's types cannot hold (the cost as sent and
// "）" follow it): no purchase's line, so that no sum counts it.
inline constexpr const char* kPurchaseCostUnreadable = "购买食材成功，花费无法使用（";
// Shown in the window's 提示标签 when the count is not a whole number above 0.
inline constexpr const char* kNoPurchaseCount = "请填写要购买的份数（大于0的整数）";

class BuyIngredients {
 public:
  // Takes the channels 农场作物 and 购买食材 over; the window's two buttons
  // are bound where the window is opened (app/buy_window.cpp).
  BuyIngredients(protocol::RequestChannel& farm_crops, protocol::RequestChannel& purchase,
                 shell::Context shell, BuyIngredientsWindow& window);
  BuyIngredients(const BuyIngredients&) = delete;
  BuyIngredients& operator=(const BuyIngredients&) = delete;

  // The window's creation: stores the purchase dish id from the recipe
  // list's current row and leaves the crop box off. The farm-crop request
  // follows (GetBuyableCount), once the window is up.
  void Created();
  // The click of 农场作物1, and once after the creation.
  void GetBuyableCount();
  // The click of 购买. A count that is not a whole number above 0 sends
  // nothing and says so in the window's 提示标签; so does a count emptied
  // during the start's pause (the body is refused).
  void Buy();

  // {"uin":"<QQ>","did":<purchase dish id>}
  static protocol::Body FarmCropsBody(const shell::SessionState& session);
  // {"id":1,"n":<count>,"did":<purchase dish id>,"nf":0|1,"uin":"<QQ>"};
  // `count` as typed, sent without leading zeros (see PurchaseCount).
  static protocol::Body PurchaseBody(const shell::SessionState& session, std::string_view count,
                                     bool use_crops);

  void Show(const FarmCrops& crops);
  void Show(const PurchaseReply& reply);

 private:
  protocol::RequestChannel& farm_crops_;
  protocol::RequestChannel& purchase_;
  shell::Context shell_;
  BuyIngredientsWindow& window_;
};

}  // namespace restaurant
