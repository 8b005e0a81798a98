// SPDX-License-Identifier: GPL-3.0-or-later
// "我的菜谱": the recipes the player owns, read over the channel 菜谱 into
// the list 超级列表框6 (column 0 the dish's name, column 1 its id), and the
// double-click on a recipe that starts its ingredient purchase.
#pragma once

#include <functional>
#include <string>

#include "protocol/request_channel.h"
#include "restaurant/recipe_list.h"
#include "shell/context.h"

namespace restaurant {

inline constexpr const char* kPurchaseHint = "正在获取食材信息，请稍等........";

class Recipes {
 public:
  // Takes the channel 菜谱 over: its request body and its reply handler.
  Recipes(protocol::RequestChannel& channel, shell::Context shell);
  Recipes(const Recipes&) = delete;
  Recipes& operator=(const Recipes&) = delete;

  // The click of 按钮12 and the login's recipe refresh: pauses 1 s, then
  // requests until a reply arrives. Runs nested handlers while it waits.
  void Refresh();

  // Double-click on 超级列表框6: shows the hint, then opens the purchase.
  void OpenPurchase();
  // Opens the buy-ingredients window for the current row (modal). Empty
  // until that window exists: then the double-click only shows the hint.
  std::function<void()> open_buy_window;

  // {"num":100,"start":1,"s":0,"id":1,"uin":"<own QQ>"}, the QQ text
  // byte for byte.
  static protocol::Body RequestBody(const shell::SessionState& session);
  // Replaces the list's rows with the recipes, in order.
  void Show(const RecipeList& recipes);

 private:
  protocol::RequestChannel& channel_;
  shell::Context shell_;
};

}  // namespace restaurant
