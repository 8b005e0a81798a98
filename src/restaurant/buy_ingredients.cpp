#include "restaurant/buy_ingredients.h"

#include "platform/text.h"

namespace restaurant {

BuyIngredients::BuyIngredients(protocol::RequestChannel& farm_crops,
                               protocol::RequestChannel& purchase, shell::Context shell,
                               BuyIngredientsWindow& window)
    : farm_crops_(farm_crops), purchase_(purchase), shell_(shell), window_(window) {
  farm_crops_.build_body = [this] { return FarmCropsBody(shell_.session); };
  farm_crops_.on_reply = [this](const std::string& text) { Show(ParseFarmCrops(text)); };
  purchase_.build_body = [this] {
    // The count was checked at the click; it is read again now, as the
    // connection is up, and a count edited meanwhile into nothing sends 0.
    const std::optional<std::string> count = PurchaseCount(window_.食材编辑框1.text());
    return PurchaseBody(shell_.session, count.value_or("0"), window_.选择框1.checked());
  };
  purchase_.on_reply = [this](const std::string& text) { Show(ParsePurchaseReply(text)); };
  window_.农场作物1.on_click = [this] { GetBuyableCount(); };
  window_.购买.on_click = [this] { Buy(); };
}

void BuyIngredients::Created() {
  const platform::ListView& recipes = shell_.window.超级列表框6;
  shell_.session.purchase_dish_id = recipes.Cell(recipes.current_row(), 1);
  window_.选择框1.SetChecked(false);
  window_.选择框1.SetEnabled(false);
}

void BuyIngredients::GetBuyableCount() { farm_crops_.StartRequest(); }

void BuyIngredients::Buy() {
  if (!PurchaseCount(window_.食材编辑框1.text())) {
    shell_.window.显示标签.SetText(kNoPurchaseCount);
    return;
  }
  purchase_.StartRequest();
}

std::string BuyIngredients::FarmCropsBody(const shell::SessionState& session) {
  return R"({"uin":")" + session.我的求求 + R"(","did":)" + session.purchase_dish_id + "}";
}

std::string BuyIngredients::PurchaseBody(const shell::SessionState& session,
                                         const std::string& count, bool use_crops) {
  return R"({"id":1,"n":)" + count + R"(,"did":)" + session.purchase_dish_id + R"(,"nf":)" +
         (use_crops ? "1" : "0") + R"(,"uin":")" + session.我的求求 + R"("})";
}

void BuyIngredients::Show(const FarmCrops& crops) {
  const shell::SessionState& s = shell_.session;
  if (crops.any_crop) {
    // Only ever switched on while the window is open.
    window_.选择框1.SetEnabled(true);
    window_.选择框1.SetChecked(true);
  }
  const int64_t proposal =
      BuyProposal(s.purchase_dish_id,
                  {{{s.菜1ID, s.菜1剩余}, {s.菜2ID, s.菜2剩余}, {s.菜3ID, s.菜3剩余}}}, s.我的等级);
  window_.食材编辑框1.SetText(platform::IntText(proposal));
  shell_.window.显示标签.SetText("");
}

void BuyIngredients::Show(const PurchaseReply& reply) {
  if (reply.cost) shell_.log.InsertStamped(kPurchasePrefix + *reply.cost + kPurchaseSuffix);
}

}  // namespace restaurant
