// The operation objects of one session, each holding the channels it owns
// and the shell it shows its results in. Created with the main window.
#pragma once

#include "app/buy_window.h"
#include "app/game.h"
#include "friends/cleaning.h"
#include "restaurant/add_ingredients.h"
#include "restaurant/own_refresh.h"
#include "restaurant/recipes.h"

namespace app {

struct Operations {
  explicit Operations(Game& game) : game(game) {
    recipes.open_buy_window = [this] { buy_window.Open(); };
  }
  Operations(const Operations&) = delete;
  Operations& operator=(const Operations&) = delete;

  Game& game;
  restaurant::Recipes recipes{game.channels.菜谱, game.context()};
  // The automatic upkeep is not wired yet: the refresh ends with the
  // reply shown.
  restaurant::OwnRefresh own_refresh{game.channels.刷自己, game.context()};
  // Public, friend and own cleaning; the friend visit and the own
  // restaurant's upkeep call them too.
  friends::Cleaning cleaning{game.channels.公共扫垃圾, game.channels.给好友打扫垃圾,
                             game.channels.自己扫垃圾, game.context()};
  // A top-up the server accepts refreshes the own restaurant again.
  restaurant::AddIngredients add_ingredients{game.channels.加食材, game.context(),
                                             [this] { own_refresh.Start(); }};
  BuyWindowHost buy_window{game};

  // The session ends: windows of its own go, with their channels.
  void End() { buy_window.End(); }
};

}  // namespace app
