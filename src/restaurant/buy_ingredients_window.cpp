// SPDX-License-Identifier: GPL-3.0-or-later
#include "restaurant/buy_ingredients_window.h"

namespace restaurant {

BuyIngredientsWindow::BuyIngredientsWindow()
    : platform::Window("BuyIngredientsWindow", kTitle, kWidth, kHeight) {
  // A small modal window: Esc closes it, as its close box does.
  closes_on_escape = true;
  标签1.SetText("可购买食材数：");
  Add(标签1, {12, 16, 92, 18});
  食材编辑框1.digits_only = true;
  Add(食材编辑框1, {104, 14, 80, 22});
  标签2.SetText("份");
  Add(标签2, {190, 16, 20, 18});
  选择框1.SetText("是否使用农场作物");
  选择框1.SetEnabled(false);
  Add(选择框1, {12, 48, 180, 20});
  农场作物1.SetText("获取可购买数");
  Add(农场作物1, {12, 84, 100, 26});
  购买.SetText("购   买");
  Add(购买, {124, 84, 100, 26});
  Add(提示标签, {12, 116, 212, 18});
  // Zero-sized: they hold no text and take no room.
  Add(农场作物超时, {12, 120, 0, 0});
  Add(购买食材超时, {124, 120, 0, 0});
}

void BuyIngredientsWindow::ForDish(const std::string& dish) {
  SetTitle(dish.empty() ? kTitle : std::string(kTitle) + " - " + dish);
}

}  // namespace restaurant
