// SPDX-License-Identifier: GPL-3.0-or-later
// The game half of the practice world: a World, its replies, faults and
// request log, and the game server on 127.0.0.1 on a thread of its own.
// Stops (and joins) in its destructor. PracticeWorld adds the web half.
#pragma once

#include <cstdint>
#include <string>

#include "ladlewise_sim/faults.h"
#include "ladlewise_sim/game_server.h"
#include "ladlewise_sim/reply_table.h"
#include "ladlewise_sim/request_log.h"
#include "ladlewise_sim/world.h"

namespace sim {

class GameWorld {
 public:
  // Serves on `port` (0 = an ephemeral port); throws std::system_error when
  // the port cannot be bound.
  explicit GameWorld(WorldOptions world_options = {}, ServerOptions server_options = {},
                     uint16_t port = 0);
  ~GameWorld();
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  uint16_t port() const { return server_.port(); }
  World& world() { return world_; }
  RequestLog& log() { return log_; }
  Faults& faults() { return faults_; }
  ReplyTable& replies() { return replies_; }
  GameServer& server() { return server_; }

  // Shorthands.
  void SetReply(RequestKind kind, std::string json) { replies_.SetReply(kind, std::move(json)); }
  void SetFault(RequestKind kind, Fault fault, int times = kPersistent) {
    faults_.Set(kind, fault, times);
  }
  void RefuseConnections(bool refuse) { server_.RefuseConnections(refuse); }

  // Stops serving and joins the server thread; idempotent.
  void Stop() { server_.Stop(); }

 private:
  // Declared before the server, which references them: destroyed after it.
  World world_;
  ReplyTable replies_;
  Faults faults_;
  RequestLog log_;
  GameServer server_;
};

}  // namespace sim
