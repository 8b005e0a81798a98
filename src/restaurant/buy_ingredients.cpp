// SPDX-License-Identifier: GPL-3.0-or-later
#include "restaurant/buy_ingredients.h"

#include "platform/text.h"
#include "shell/log_texts.h"

namespace restaurant {

namespace {
// Runs the buying window's two requests: one looks up farm crops and proposes a count, the other
// sends the purchase. Created has to run before either, since it stores the dish id that both
// request bodies read from the session. Each reply goes through its parser to the matching Show
// overload, which updates the window or the log.
constexpr protocol::NumberRange kDishIds{.min = 1};
}  // namespace

BuyIngredients::BuyIngredients(protocol::RequestChannel& farm_crops,
                               protocol::RequestChannel& purchase, shell::Context shell,
                               BuyIngredientsWindow& window)
    : farm_crops_(farm_crops), purchase_(purchase), shell_(shell), window_(window) {
  protocol::Bind(
      farm_crops_, [this] { return FarmCropsBody(shell_.session); },
      [this](const std::string& text) { Show(ParseFarmCrops(text)); });
  protocol::Bind(
      purchase_,
      [this] {
        // The count was checked at the click, but the box stays editable
        // through the start's 1 s pause: what counts is what it holds now.
        protocol::Body body =
            PurchaseBody(shell_.session, window_.食材编辑框1.text(), window_.选择框1.checked());
        if (body.refused()) window_.提示标签.SetText(kNoPurchaseCount);
        return body;
      },
      [this](const std::string& text) { Show(ParsePurchaseReply(text)); });
}

void BuyIngredients::Created() {
  const platform::ListView& recipes = shell_.window.超级列表框6;
  // Column 1 holds the recipe's id; the own refresh collects its recipe ids from the same column.
  shell_.session.purchase_dish_id = recipes.Cell(recipes.current_row(), 1);
  window_.选择框1.SetChecked(false);
  window_.选择框1.SetEnabled(false);
}

void BuyIngredients::GetBuyableCount() { farm_crops_.StartRequest(); }

void BuyIngredients::Buy() {
  // The hint goes where the user looks: this window is modal over the main
  // window's own hint label.
  if (!PurchaseCount(window_.食材编辑框1.text())) {
    window_.提示标签.SetText(kNoPurchaseCount);
    return;
  }
  // An old hint is cleared before the start, not after it, because build_body may set a new one
  // while StartRequest runs.
  window_.提示标签.SetText("");
  purchase_.StartRequest();
}

protocol::Body BuyIngredients::FarmCropsBody(const shell::SessionState& session) {
  return protocol::BodyWriter()
      .Text("uin", session.我的求求)
      .Number("did", session.purchase_dish_id, kDishIds)
      .Finish();
}

protocol::Body BuyIngredients::PurchaseBody(const shell::SessionState& session,
                                            std::string_view count, bool use_crops) {
  // The text is converted again here, so "007" is sent as 7 and an unusable count refuses the body
  // before any field is written.
  const std::optional<std::string> n = PurchaseCount(count);
  if (!n) return protocol::Body::Refused("n 不是大于0的整数");
  return protocol::BodyWriter()
      .Number("id", 1)
      .Number("n", *n)
      .Number("did", session.purchase_dish_id, kDishIds)
      .Number("nf", use_crops ? 1 : 0)
      .Text("uin", session.我的求求)
      .Finish();
}

void BuyIngredients::Show(const FarmCrops& crops) {
  const shell::SessionState& s = shell_.session;
  if (crops.any_crop) {
    // Only ever switched on while the window is open.
    window_.选择框1.SetEnabled(true);
    window_.选择框1.SetChecked(true);
  }
  // At level 3 the limit is 1200, so a slot holding this dish with 250 left proposes 950, and a
  // dish in no slot proposes 1200. The result replaces whatever was typed. It can be 0 for a full
  // dish, which Buy then turns down.
  const int64_t proposal =
      BuyProposal(s.purchase_dish_id,
                  {{{s.菜1ID, s.菜1剩余}, {s.菜2ID, s.菜2剩余}, {s.菜3ID, s.菜3剩余}}}, s.我的等级);
  window_.食材编辑框1.SetText(platform::IntText(proposal));
  shell_.window.显示标签.SetText("");
}

void BuyIngredients::Show(const PurchaseReply& reply) {
  if (!reply.cost) return;
  if (!reply.cost_whole) {
    // Bought, at a cost the game's types cannot hold: said as sent, in a
    // line that is no purchase's, so that no sum counts it.
    shell_.log.InsertStamped(kPurchaseCostUnreadable + *reply.cost + "）   ");
    return;
  }
  shell_.log.InsertStamped(shell::FormatLine(shell::LineKind::kPurchase, {*reply.cost}));
}

}  // namespace restaurant
