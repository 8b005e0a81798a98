// SPDX-License-Identifier: GPL-3.0-or-later
// The practice world's game server: TCP on 127.0.0.1, one request per
// connection, served by an Asio io_context on a thread of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include "ladlewise_sim/faults.h"
#include "ladlewise_sim/reply_table.h"
#include "ladlewise_sim/request_log.h"
#include "ladlewise_sim/world.h"

namespace sim {

struct ServerOptions {
  // A connection that stays silent this long is closed, whatever state it
  // is in, so nothing leaks when a client never closes.
  std::chrono::milliseconds idle_timeout{60000};
  // A "frame" that grows past this without its trailer is dropped.
  size_t max_frame_bytes = 64 * 1024;
};

class GameServer {
 public:
  // The server only references its collaborators; they must outlive it.
  GameServer(World& world, ReplyTable& replies, Faults& faults, RequestLog& log,
             ServerOptions options = {});
  ~GameServer();  // Stop()
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Listens on 127.0.0.1:`port` (0 = an ephemeral port) and starts the
  // server thread. Throws std::system_error when the port cannot be bound.
  void Start(uint16_t port = 0);
  // Closes the listener and every connection, joins the thread. Idempotent.
  void Stop();
  uint16_t port() const { return port_; }

  // Server-wide fault: while refusing, nothing listens on the port, so
  // connects fail at once with "connection refused"; false listens again on
  // the same port. Returns once the change is in effect. Must not be called
  // from a reply function (the server thread).
  void RefuseConnections(bool refuse);
  bool refusing() const { return refusing_; }

  // Connections currently open (accepted and not yet closed).
  size_t open_connections() const { return open_connections_; }
  // Connections accepted since the start, including those that closed
  // without a byte.
  size_t accepted_connections() const;

 private:
  class Impl;
  class Connection;
  std::unique_ptr<Impl> impl_;
  std::thread thread_;
  uint16_t port_ = 0;
  std::atomic<bool> refusing_{false};
  std::atomic<size_t> open_connections_{0};
};

}  // namespace sim
