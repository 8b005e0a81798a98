// The operation objects of one session, each holding the channels it owns
// and the shell it shows its results in. Created with the main window.
#pragma once

#include "app/game.h"
#include "friends/cleaning.h"
#include "restaurant/own_refresh.h"
#include "restaurant/recipes.h"

namespace app {

struct Operations {
  explicit Operations(Game& game) : game(game) {}
  Game& game;
  restaurant::Recipes recipes{game.channels.菜谱, game.context()};
  // The automatic upkeep is not wired yet: the refresh ends with the
  // reply shown.
  restaurant::OwnRefresh own_refresh{game.channels.刷自己, game.context()};
  // Public, friend and own cleaning; the friend visit and the own
  // restaurant's upkeep call them too.
  friends::Cleaning cleaning{game.channels.公共扫垃圾, game.channels.给好友打扫垃圾,
                             game.channels.自己扫垃圾, game.context()};
};

}  // namespace app
