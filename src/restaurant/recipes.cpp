#include "restaurant/recipes.h"

#include "restaurant/dish_table.h"

namespace restaurant {

Recipes::Recipes(protocol::RequestChannel& channel, shell::Context shell)
    : channel_(channel), shell_(shell) {
  channel_.build_body = [this] { return RequestBody(shell_.session); };
  // The channel is already closed: a single reply is read once.
  channel_.on_reply = [this](const std::string& text) { Show(ParseRecipeList(text)); };
}

void Recipes::Refresh() { channel_.StartRequest(); }

void Recipes::OpenPurchase() {
  shell_.window.显示标签.SetText(kPurchaseHint);
  if (open_buy_window) open_buy_window();
}

std::string Recipes::RequestBody(const shell::SessionState& session) {
  return R"({"num":100,"start":1,"s":0,"id":1,"uin":")" + session.我的求求 + R"("})";
}

void Recipes::Show(const RecipeList& recipes) {
  platform::ListView& list = shell_.window.超级列表框6;
  list.DeleteAllRows();
  for (const RecipeEntry& recipe : recipes) {
    const int row = list.AddRow(DishName(shell_.session, recipe.id));
    list.SetCell(row, 1, recipe.id_text);
  }
}

}  // namespace restaurant
