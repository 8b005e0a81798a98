#include "ladlewise_sim/practice_world.h"

#include <map>
#include <string>

namespace sim {

PracticeWorld::PracticeWorld(PracticeWorldOptions options)
    : GameWorld(std::move(options.world), options.server, options.game_port),
      login_(world(), std::move(options.login)) {
  login_.SetRequestSummary([this] { return RequestSummary(log()); });
  login_.Start(options.web_port);
}

std::string RequestSummary(const RequestLog& log) {
  std::map<std::string, int> counts;
  for (const Request& r : log.Requests()) ++counts[r.channel];
  std::string text;
  for (const auto& [channel, n] : counts)
    text += "request " + channel + " " + std::to_string(n) + "\n";
  for (const Violation& v : log.Violations()) text += "refused " + v.reason + "\n";
  return text;
}

PracticeWorld::~PracticeWorld() { Stop(); }

void PracticeWorld::Stop() {
  login_.Stop();
  GameWorld::Stop();
}

}  // namespace sim
