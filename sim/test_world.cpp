/*
 * Ties a world, replies, faults and a log to one server, started on construction, stopped on
 * destruction.
 */
#include "ladlewise_sim/test_world.h"

namespace sim {

TestWorld::TestWorld(WorldOptions world_options, ServerOptions server_options)
    : world_(std::move(world_options)), server_(world_, replies_, faults_, log_, server_options) {
  server_.Start(0);
}

TestWorld::~TestWorld() { server_.Stop(); }

}  // namespace sim
