// SPDX-License-Identifier: GPL-3.0-or-later
#include "ladlewise_sim/game_world.h"

namespace sim {

// Ties one server to the world, replies, faults and log it references, serving from construction
// to destruction.
GameWorld::GameWorld(WorldOptions world_options, ServerOptions server_options, uint16_t port)
    : world_(std::move(world_options)), server_(world_, replies_, faults_, log_, server_options) {
  server_.Start(port);
}

GameWorld::~GameWorld() { server_.Stop(); }

}  // namespace sim
