#include "ladlewise_sim/practice_world.h"

namespace sim {

PracticeWorld::PracticeWorld(PracticeWorldOptions options)
    : GameWorld(std::move(options.world), options.server, options.game_port),
      login_(world(), std::move(options.login)) {
  login_.Start(options.web_port);
}

PracticeWorld::~PracticeWorld() { Stop(); }

void PracticeWorld::Stop() {
  login_.Stop();
  GameWorld::Stop();
}

}  // namespace sim
