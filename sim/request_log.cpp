// SPDX-License-Identifier: GPL-3.0-or-later
#include "ladlewise_sim/request_log.h"

#include <algorithm>

namespace sim {

// The running counts go up with each call, while the deque keeps no more than the last keep_
// requests. With keep_ at 2, three calls leave a count of 3 and two stored requests.
void RequestLog::Add(Request request) {
  {
    // The inner block ends the lock before notify_all, so a woken waiter need not block on a mutex
    // this thread still holds.
    std::lock_guard lock(mutex_);
    ++request_count_;
    // The kind indexes the array directly, so it must be a valid RequestKind; it is read before
    // the request is moved away below.
    ++kind_counts_[static_cast<size_t>(request.kind)];
    requests_.push_back(std::move(request));
    if (requests_.size() > keep_) requests_.pop_front();
  }
  changed_.notify_all();
}

void RequestLog::Add(Violation violation) {
  {
    std::lock_guard lock(mutex_);
    ++violation_count_;
    violations_.push_back(std::move(violation));
    if (violations_.size() > keep_) violations_.pop_front();
  }
  changed_.notify_all();
}

std::vector<Request> RequestLog::Requests() const {
  std::lock_guard lock(mutex_);
  return {requests_.begin(), requests_.end()};
}

std::vector<Request> RequestLog::Requests(RequestKind kind) const {
  std::lock_guard lock(mutex_);
  std::vector<Request> out;
  std::copy_if(requests_.begin(), requests_.end(), std::back_inserter(out),
               [&](const Request& r) { return r.kind == kind; });
  return out;
}

std::vector<Violation> RequestLog::Violations() const {
  std::lock_guard lock(mutex_);
  return {violations_.begin(), violations_.end()};
}

// A caller polls by passing the last *next back as `first`. With 10 counted and 4 kept, first 8
// skips 2 and returns violations 8 and 9; first 3 starts at 6, since 3 to 5 have been dropped.
std::vector<Violation> RequestLog::ViolationsFrom(size_t first, size_t* next) const {
  std::lock_guard lock(mutex_);
  *next = violation_count_;
  const size_t oldest_kept = violation_count_ - violations_.size();
  const size_t skip = first > oldest_kept ? first - oldest_kept : 0;
  // Covers an empty log and a `first` at or past the count.
  if (skip >= violations_.size()) return {};
  return {violations_.begin() + static_cast<std::ptrdiff_t>(skip), violations_.end()};
}

size_t RequestLog::RequestCount() const {
  std::lock_guard lock(mutex_);
  return request_count_;
}

size_t RequestLog::RequestCount(RequestKind kind) const {
  std::lock_guard lock(mutex_);
  return kind_counts_[static_cast<size_t>(kind)];
}

size_t RequestLog::ViolationCount() const {
  std::lock_guard lock(mutex_);
  return violation_count_;
}

// Numbering restarts at 0, so a position obtained from ViolationsFrom before this call no longer
// fits.
void RequestLog::Clear() {
  std::lock_guard lock(mutex_);
  requests_.clear();
  violations_.clear();
  request_count_ = 0;
  violation_count_ = 0;
  kind_counts_.fill(0);
}

// Tests the running count, not the stored requests, so it can pass n > keep_ and returns at once
// if n were already logged; false means the timeout came first.
bool RequestLog::WaitForRequests(size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return request_count_ >= n; });
}

bool RequestLog::WaitForRequests(RequestKind kind, size_t n,
                                 std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout,
                           [&] { return kind_counts_[static_cast<size_t>(kind)] >= n; });
}

bool RequestLog::WaitForViolations(size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return violation_count_ >= n; });
}

}  // namespace sim
