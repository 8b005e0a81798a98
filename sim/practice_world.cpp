// SPDX-License-Identifier: GPL-3.0-or-later
#include "ladlewise_sim/practice_world.h"

#include <map>
#include <string>
#include <vector>

namespace sim {

// Joins the game server and the web login service over one World, so a session issued by login_ is
// handed to the world the game side serves. The summary is set before login_ starts, so the first
// request for it finds it, and Stop ends the web side first, as its summary reads the game side's
// log.
PracticeWorld::PracticeWorld(PracticeWorldOptions options)
    : GameWorld(std::move(options.world), options.server, options.game_port),
      login_(world(), std::move(options.login)) {
  login_.SetRequestSummary([this] { return RequestSummary(log()); });
  login_.Start(options.web_port);
}

std::string RequestSummary(const RequestLog& log) {
  // Counted over every request, not only those the log keeps.
  std::map<std::string, size_t> counts;
  for (int k = 0; k < kRequestKindCount; ++k) {
    const auto kind = static_cast<RequestKind>(k);
    if (const size_t n = log.RequestCount(kind); n > 0) counts[std::string(ChannelName(kind))] = n;
  }
  std::string text;
  for (const auto& [channel, n] : counts)
    text += "request " + channel + " " + std::to_string(n) + "\n";
  // The refusals kept, after a line for those no longer kept.
  const std::vector<Violation> kept = log.Violations();
  if (log.ViolationCount() > kept.size()) {
    // 120 refusals with 100 kept give "refused 20 more, not kept".
    text += "refused " + std::to_string(log.ViolationCount() - kept.size()) + " more, not kept\n";
  }
  for (const Violation& v : kept) text += "refused " + v.reason + "\n";
  return text;
}

PracticeWorld::~PracticeWorld() { Stop(); }

void PracticeWorld::Stop() {
  login_.Stop();
  GameWorld::Stop();
}

}  // namespace sim
