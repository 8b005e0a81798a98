// The operation objects of one session, each holding references to what it
// uses (session, window, log, channels). Created with the main window.
#pragma once

#include "app/game.h"
#include "restaurant/own_refresh.h"
#include "restaurant/recipes.h"

namespace app {

struct Operations {
  explicit Operations(Game& game) : game(game) {}
  Game& game;
  restaurant::Recipes recipes{game};
  // The automatic upkeep is not wired yet: the refresh ends with the
  // reply shown.
  restaurant::OwnRefresh own_refresh{game};
};

}  // namespace app
