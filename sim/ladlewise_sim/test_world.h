// The practice world in-process, for tests: a World, its replies, faults
// and request log, and the game server on an ephemeral loopback port on a
// thread of its own. Stops (and joins) in its destructor.
#pragma once

#include <cstdint>
#include <string>

#include "ladlewise_sim/faults.h"
#include "ladlewise_sim/game_server.h"
#include "ladlewise_sim/reply_table.h"
#include "ladlewise_sim/request_log.h"
#include "ladlewise_sim/world.h"

namespace sim {

class TestWorld {
 public:
  explicit TestWorld(WorldOptions world_options = {}, ServerOptions server_options = {});
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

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

 private:
  // Declared before the server, which references them: destroyed after it.
  World world_;
  ReplyTable replies_;
  Faults faults_;
  RequestLog log_;
  GameServer server_;
};

}  // namespace sim
