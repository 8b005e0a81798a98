// SPDX-License-Identifier: GPL-3.0-or-later
// The whole practice world in one place: the game half (World, replies,
// faults, request log, game server) and the web half (the login service,
// the social site's pages and the update text), both on 127.0.0.1 on
// threads of their own, sharing one World, so the game server insists on
// the sessions the login issues. ladlewise-sim, ladlewise-practice and the
// tests assemble it the same way.
//
// A client points at it with: game server game_host():game_port(); login
// service, social site, logout page and update check at web_host()
// ("127.0.0.1:port", the host[:port] form the client's settings take); the
// program's web site "http://" + web_host() + "/"; signing key
// signing_key().
#pragma once

#include <cstdint>
#include <string>

#include "ladlewise_sim/game_world.h"
#include "login_service.h"  // sim/login_service.h

namespace sim {

struct PracticeWorldOptions {
  WorldOptions world;
  LoginServiceOptions login;
  ServerOptions server;
  uint16_t game_port = 0;  // 0 = any free port
  uint16_t web_port = 0;
};

class PracticeWorld : public GameWorld {
 public:
  // Starts both halves; throws std::runtime_error (the system_error of the
  // game port included) when a port cannot be bound, having stopped what
  // had started.
  explicit PracticeWorld(PracticeWorldOptions options = {});
  ~PracticeWorld();  // Stop()

  uint16_t game_port() const { return port(); }
  uint16_t web_port() const { return login_.port(); }
  std::string game_host() const { return "127.0.0.1"; }
  std::string web_host() const { return login_.host(); }
  std::string signing_key() { return world().signing_key(); }

  GameWorld& game() { return *this; }
  LoginService& login() { return login_; }

  // Stops the web half, then the game half; idempotent.
  void Stop();

 private:
  LoginService login_;
};

// One line per channel the game server answered, "request <channel> <n>",
// in the channels' sorted order, counting every request served, then one
// per refused frame the log keeps, "refused <reason>" (after
// "refused <n> more, not kept" when it no longer keeps them all). Served as GET /sim/requests on the web half.
std::string RequestSummary(const RequestLog& log);

}  // namespace sim
