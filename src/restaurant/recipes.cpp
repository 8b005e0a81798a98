// SPDX-License-Identifier: GPL-3.0-or-later
#include "restaurant/recipes.h"

#include "restaurant/dish_table.h"

namespace restaurant {

Recipes::Recipes(protocol::RequestChannel& channel, shell::Context shell)
    : channel_(channel), shell_(shell) {
  // The channel is already closed: a single reply is read once.
  protocol::Bind(
      channel_, [this] { return RequestBody(shell_.session); },
      [this](const std::string& text) { Show(ParseRecipeList(text)); });
}

void Recipes::Refresh() { channel_.StartRequest(); }

void Recipes::OpenPurchase() {
  shell_.window.显示标签.SetText(kPurchaseHint);
  // Calling an empty std::function would throw, hence the test.
  if (open_buy_window) open_buy_window();
}

protocol::Body Recipes::RequestBody(const shell::SessionState& session) {
  return protocol::BodyWriter()
      .Number("num", 100)
      .Number("start", 1)
      .Number("s", 0)
      .Number("id", 1)
      .Text("uin", session.我的求求)
      .Finish();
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
