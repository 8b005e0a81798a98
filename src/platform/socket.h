// SPDX-License-Identifier: GPL-3.0-or-later
// Asynchronous TCP socket whose events are delivered on the GUI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The system's would-block error: the connection is under way.
inline constexpr int kWouldBlock = 10035;

class AsyncSocket {
 public:
  virtual ~AsyncSocket() = default;

  // Starts a connection. Returns false with LastError() set when it cannot
  // even be started (a host that does not resolve); otherwise true with
  // LastError() == kWouldBlock while the connection is under way. A socket
  // that is open is closed first: the new connection takes it over.
  virtual bool Connect(const std::string& host, uint16_t port) = 0;
  virtual int LastError() const = 0;

  // Sends all bytes. Returns false (and reports nothing) when the connection
  // is not up.
  virtual bool Send(const std::string& bytes) = 0;

  // The bytes that have arrived and not yet been fetched.
  virtual std::string Fetch() = 0;

  // Closes the connection. Safe inside this socket's own event handlers and
  // safe to call on a closed socket.
  virtual void Close() = 0;

  // From Connect until Close(): a connection under way, up, or closed by
  // the peer. As with the system's sockets, a peer's close does not close
  // this side; the program does (or the next Connect).
  virtual bool IsOpen() const = 0;

  // Connected: also delivered when the connection attempt fails (as the
  // system does), so a send after it may fail silently.
  std::function<void()> on_connected;
  std::function<void()> on_data;
  std::function<void()> on_closed;  // closed by the peer
};

}  // namespace platform
