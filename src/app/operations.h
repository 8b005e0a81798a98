// The operation objects of one session, each holding references to what it
// uses (session, window, log, channels). Created with the main window.
#pragma once

#include "app/game.h"

namespace app {

struct Operations {
  explicit Operations(Game& game) : game(game) {}
  Game& game;
};

}  // namespace app
