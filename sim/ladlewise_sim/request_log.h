// SPDX-License-Identifier: GPL-3.0-or-later
// Every request the game server accepted and every frame it refused, for
// tests that read them from another thread.
//
// The log is bounded so that a world serving all night stays flat: it keeps
// the last `keep` requests and the last `keep` refusals in full, and counts
// all of them (in total and per kind of request). The counts are what the
// waits and the request summary read; Requests() and Violations() give what
// is kept.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "ladlewise_sim/frame.h"

namespace sim {

class RequestLog {
 public:
  // More than any test makes; a night of practice makes tens of thousands.
  static constexpr size_t kDefaultKeep = 2000;

  explicit RequestLog(size_t keep = kDefaultKeep) : keep_(keep < 1 ? 1 : keep) {}

  void Add(Request request);
  void Add(Violation violation);

  // Copies of what is kept, in arrival order.
  std::vector<Request> Requests() const;
  std::vector<Request> Requests(RequestKind kind) const;
  std::vector<Violation> Violations() const;
  // The kept refusals from the `first`-th on (counted from 0 since the last
  // Clear); `*next` becomes the count of all refusals, where the next look
  // starts.
  std::vector<Violation> ViolationsFrom(size_t first, size_t* next) const;
  // Counts since the last Clear, kept or not.
  size_t RequestCount() const;
  size_t RequestCount(RequestKind kind) const;
  size_t ViolationCount() const;
  void Clear();

  // Block until at least `n` requests (counted since the last Clear) are
  // logged; false on timeout.
  bool WaitForRequests(size_t n, std::chrono::milliseconds timeout) const;
  // The same, counting only requests of `kind`.
  bool WaitForRequests(RequestKind kind, size_t n, std::chrono::milliseconds timeout) const;
  bool WaitForViolations(size_t n, std::chrono::milliseconds timeout) const;

 private:
  const size_t keep_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::deque<Request> requests_;
  std::deque<Violation> violations_;
  size_t request_count_ = 0;
  size_t violation_count_ = 0;
  std::array<size_t, kRequestKindCount> kind_counts_{};
};

}  // namespace sim
