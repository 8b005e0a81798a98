// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "platform/socket.h"

namespace platform::qt {

// An AsyncSocket over the system's socket calls, one connection per connect,
// watched by Qt's socket notifiers on the GUI thread. A new connect retires
// the previous connection's objects: at once when none of their handlers
// runs, else once the last has returned, so that a close or a new connect
// inside the socket's own event handler never deletes the object whose
// signal is being delivered, and the new connection's events are not held
// back by a handler of the old one that is still running.
std::unique_ptr<AsyncSocket> CreateTcpSocket();

// The objects (one per connection, with its notifiers) that the sockets
// above hold for their connections, alive in the whole process: a retired
// connection's goes once no handler of it runs, so this stays small however
// many attempts a start makes.
int LiveConnectionObjects();

}  // namespace platform::qt
