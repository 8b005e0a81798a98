// SPDX-License-Identifier: GPL-3.0-or-later
// Fault injection: how the game server misbehaves for a request kind.
#pragma once

#include <array>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "ladlewise_sim/request_table.h"

namespace sim {

// What happens to the reply of one request. The fields combine: a late
// reply in three chunks with 00 bytes is one Fault.
struct Fault {
  bool no_reply = false;       // read the frame, answer nothing, keep the connection
  bool close_early = false;    // read the frame, close without answering
  int delay_ms = 0;            // wait before the first byte of the reply
  int chunks = 1;              // split the reply into this many writes
  int chunk_gap_ms = 0;        // pause between two writes
  bool no_end_marker = false;  // drop the trailing 05 06
  bool zero_bytes = false;     // sprinkle 00 bytes through the reply
  bool invalid_utf8 = false;   // put bytes that are no UTF-8 into the reply

  static Fault None() { return {}; }
  static Fault NoReply() { return {.no_reply = true}; }
  static Fault CloseEarly() { return {.close_early = true}; }
  static Fault Late(int ms) { return {.delay_ms = ms}; }
  static Fault Chunked(int n, int gap_ms) { return {.chunks = n, .chunk_gap_ms = gap_ms}; }
  static Fault NoEndMarker() { return {.no_end_marker = true}; }
  static Fault ZeroBytes() { return {.zero_bytes = true}; }
  static Fault InvalidUtf8() { return {.invalid_utf8 = true}; }
};

// Inserted by Fault::invalid_utf8: a lone continuation byte, a byte that
// never occurs in UTF-8 and a truncated two-byte lead.
inline constexpr std::string_view kInvalidUtf8 = "\x80\xFF\xC3";

inline constexpr int kPersistent = -1;

class Faults {
 public:
  // The next `times` requests of `kind` get `fault`; kPersistent: all of
  // them until Clear.
  void Set(RequestKind kind, Fault fault, int times = kPersistent);
  void Clear(RequestKind kind);
  void ClearAll();
  // How many more requests of `kind` the fault applies to (kPersistent or a
  // count; 0 when none is set).
  int Remaining(RequestKind kind) const;

  // The fault for a request of `kind` that has just arrived; counts it.
  Fault Take(RequestKind kind);

 private:
  struct Slot {
    Fault fault;
    int remaining = 0;
  };
  mutable std::mutex mutex_;
  std::array<Slot, kRequestKindCount> slots_;
};

// The writes that carry `reply` under `fault` (delay and gaps aside), in
// order. The no-end-marker cut comes first, then the invalid bytes (inside
// the first string value, or before the first "{"), then the 00 bytes
// (one before every fourth byte), then the split into chunks of nearly
// equal size. Always at least one write, possibly empty.
std::vector<std::string> ShapeReply(std::string reply, const Fault& fault);

}  // namespace sim
