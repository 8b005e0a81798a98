// SPDX-License-Identifier: GPL-3.0-or-later
#include "ladlewise_sim/faults.h"

#include <algorithm>

namespace sim {

// Keeps one planned fault per request kind, with a count of uses, and bends reply bytes to match.
// Take hands out a fault under the mutex; ShapeReply then works on its own copy of the reply,
// without that state.
void Faults::Set(RequestKind kind, Fault fault, int times) {
  std::lock_guard lock(mutex_);
  slots_[static_cast<int>(kind)] = Slot{fault, times};
}

void Faults::Clear(RequestKind kind) {
  std::lock_guard lock(mutex_);
  slots_[static_cast<int>(kind)] = Slot{};
}

void Faults::ClearAll() {
  std::lock_guard lock(mutex_);
  slots_.fill(Slot{});
}

int Faults::Remaining(RequestKind kind) const {
  std::lock_guard lock(mutex_);
  return slots_[static_cast<int>(kind)].remaining;
}

Fault Faults::Take(RequestKind kind) {
  std::lock_guard lock(mutex_);
  Slot& slot = slots_[static_cast<int>(kind)];
  if (slot.remaining == 0) return Fault{};
  // A negative count is never lowered, so such a fault lasts until it is replaced or cleared.
  if (slot.remaining > 0) --slot.remaining;
  return slot.fault;
}

std::vector<std::string> ShapeReply(std::string reply, const Fault& fault) {
  if (fault.no_end_marker && reply.size() >= 2 && reply.ends_with("\x05\x06")) {
    reply.resize(reply.size() - 2);
  }
  if (fault.invalid_utf8) {
    size_t at = reply.find(":\"");
    if (at != std::string::npos) {
      at += 2;
    } else {
      at = std::min(reply.find('{'), reply.size());
    }
    reply.insert(at, kInvalidUtf8);
  }
  if (fault.zero_bytes) {
    std::string sprinkled;
    for (size_t i = 0; i < reply.size(); ++i) {
      if (i % 4 == 0) sprinkled += '\0';
      sprinkled += reply[i];
    }
    reply = std::move(sprinkled);
  }
  const size_t n = std::clamp<size_t>(fault.chunks, 1, std::max<size_t>(reply.size(), 1));
  std::vector<std::string> out;
  size_t pos = 0;
  for (size_t i = 0; i < n; ++i) {
    // Dividing the bytes left by the chunks left spreads the remainder: 10 bytes in 3 chunks give
    // 3, 3 and 4.
    const size_t len = (reply.size() - pos) / (n - i);
    out.push_back(reply.substr(pos, len));
    pos += len;
  }
  return out;
}

}  // namespace sim
