// Every request the game server accepted and every frame it refused, for
// tests that read them from another thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "ladlewise_sim/frame.h"

namespace sim {

class RequestLog {
 public:
  void Add(Request request);
  void Add(Violation violation);

  // Copies, in arrival order.
  std::vector<Request> Requests() const;
  std::vector<Request> Requests(RequestKind kind) const;
  std::vector<Violation> Violations() const;
  size_t RequestCount() const;
  size_t ViolationCount() const;
  void Clear();

  // Block until at least `n` requests (counted since the last Clear) are
  // logged; false on timeout.
  bool WaitForRequests(size_t n, std::chrono::milliseconds timeout) const;
  // The same, counting only requests of `kind`.
  bool WaitForRequests(RequestKind kind, size_t n, std::chrono::milliseconds timeout) const;
  bool WaitForViolations(size_t n, std::chrono::milliseconds timeout) const;

 private:
  size_t CountLocked(RequestKind kind) const;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Request> requests_;
  std::vector<Violation> violations_;
};

}  // namespace sim
