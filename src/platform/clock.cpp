// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace platform {

namespace {

// Local civil now minus the civil moment 1970-01-01 08:00:00: Unix time plus
// the zone's current UTC offset, minus the 8 hours of the count's origin.
// The offset is the one in force now (daylight saving included), as a local
// clock reading would have it.
int64_t SystemEpochSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  long offset = 0;
  if (localtime_r(&now, &local) != nullptr) offset = local.tm_gmtoff;
  return static_cast<int64_t>(now) + offset - 8 * 3600;
}

uint64_t SystemTickCount() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int64_t Clock::EpochSeconds() const {
  const int64_t fixed = fixed_.load();
  if (fixed != kRunning) return fixed;
  return SystemEpochSeconds() + offset_.load();
}

uint64_t Clock::TickCount() const {
  return SystemTickCount() + static_cast<uint64_t>(tick_offset_ms_.load());
}

void Clock::Fix(int64_t epoch_seconds) {
  offset_.store(0);
  fixed_.store(epoch_seconds);
}

void Clock::Advance(int64_t seconds) {
  if (seconds > 0) tick_offset_ms_.fetch_add(seconds * 1000);
  int64_t fixed = fixed_.load();
  while (fixed != kRunning && !fixed_.compare_exchange_weak(fixed, fixed + seconds)) {
  }
  if (fixed == kRunning) offset_.fetch_add(seconds);
}

void Clock::UseSystem() {
  fixed_.store(kRunning);
  offset_.store(0);
}

void Clock::Restore(State state) {
  offset_.store(state.offset);
  fixed_.store(state.fixed);
}

Clock& ProcessClock() {
  static Clock clock;
  return clock;
}

}  // namespace platform
