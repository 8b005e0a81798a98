#pragma once

#include <memory>

#include "platform/socket.h"

namespace platform::qt {

// An AsyncSocket over one QTcpSocket kept for the socket's whole life, so
// that a close or a new connect inside the socket's own event handler never
// deletes the object whose signal is being delivered.
std::unique_ptr<AsyncSocket> CreateTcpSocket();

}  // namespace platform::qt
