// SPDX-License-Identifier: GPL-3.0-or-later
// The window "购买食材": how many portions of one recipe to buy, and whether
// to use farm crops. Opened modally over the main window by a double-click
// on the recipe list. Member names are the controls' own names.
#pragma once

#include "platform/controls.h"

namespace restaurant {

struct BuyIngredientsWindow : platform::Window {
  BuyIngredientsWindow();

  // The window buys for the recipe `dish` (its name as the recipe list
  // shows it): the title names it, so that the user knows which one.
  void ForDish(const std::string& dish);

  platform::Label 标签1{"标签1"};
  platform::EditBox 食材编辑框1{"食材编辑框1"};
  platform::Label 标签2{"标签2"};
  platform::CheckBox 选择框1{"选择框1"};
  platform::Button 农场作物1{"农场作物1"};
  platform::Button 购买{"购买"};
  // Why a purchase was not sent; empty otherwise.
  platform::Label 提示标签{"提示标签"};
  // The labels of the two completion flags; the flags themselves are the
  // session's texts of the same names. Both labels stay empty.
  platform::Label 农场作物超时{"农场作物超时"};
  platform::Label 购买食材超时{"购买食材超时"};

  static constexpr char kTitle[] = "购买食材";
  static constexpr int kWidth = 236;
  static constexpr int kHeight = 169;
};

}  // namespace restaurant
