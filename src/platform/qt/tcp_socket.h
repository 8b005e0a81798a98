#pragma once

#include <memory>

#include "platform/socket.h"

namespace platform::qt {

// An AsyncSocket over a QTcpSocket per connection. A new connect retires the
// previous one with a deferred delete, so that a close or a new connect inside
// the socket's own event handler never deletes the object whose signal is
// being delivered, and the new connection's events are not held back by a
// handler of the old one that is still running.
std::unique_ptr<AsyncSocket> CreateTcpSocket();

}  // namespace platform::qt
