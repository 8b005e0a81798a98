#include "ladlewise_sim/request_log.h"

#include <algorithm>

namespace sim {

void RequestLog::Add(Request request) {
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
  }
  changed_.notify_all();
}

void RequestLog::Add(Violation violation) {
  {
    std::lock_guard lock(mutex_);
    violations_.push_back(std::move(violation));
  }
  changed_.notify_all();
}

std::vector<Request> RequestLog::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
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
  return violations_;
}

size_t RequestLog::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

size_t RequestLog::ViolationCount() const {
  std::lock_guard lock(mutex_);
  return violations_.size();
}

void RequestLog::Clear() {
  std::lock_guard lock(mutex_);
  requests_.clear();
  violations_.clear();
}

size_t RequestLog::CountLocked(RequestKind kind) const {
  return std::count_if(requests_.begin(), requests_.end(),
                       [&](const Request& r) { return r.kind == kind; });
}

bool RequestLog::WaitForRequests(size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= n; });
}

bool RequestLog::WaitForRequests(RequestKind kind, size_t n,
                                 std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return CountLocked(kind) >= n; });
}

bool RequestLog::WaitForViolations(size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return violations_.size() >= n; });
}

}  // namespace sim
