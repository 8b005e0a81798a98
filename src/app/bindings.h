// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/game.h"

namespace app {

struct Operations;

// The main window's binding table: every event of the window and its
// controls, and the operation it runs. One place to look up what a button,
// a menu item or a list click does.
void BindMainWindow(Game& game, Operations& operations);

}  // namespace app
