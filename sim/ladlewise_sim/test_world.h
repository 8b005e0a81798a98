// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' name for the game half of the practice world.
#pragma once

#include "ladlewise_sim/game_world.h"

namespace sim {

using TestWorld = GameWorld;

}  // namespace sim
