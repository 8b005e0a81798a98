// SPDX-License-Identifier: GPL-3.0-or-later
// The program's clock: the moment that date-time texts, log stamps and frame
// timestamps are made of, and the tick count. It reads the system's clocks
// unless a test or the practice world has fixed or moved it.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>

namespace platform {

// Every member may be called from any thread: the practice world's server
// threads read the time while the GUI thread fixes or moves it.
class Clock {
 public:
  Clock() = default;
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;

  // Seconds since the local date-time 1970-01-01 08:00:00: the system's
  // reading (Unix time plus the zone's offset now, minus 8 hours; so it is
  // Unix time on a clock that runs on UTC+8) plus what Advance added, or the
  // fixed moment.
  int64_t EpochSeconds() const;

  // Milliseconds since an arbitrary start: monotonic, never scaled, and never
  // standing still, not even while the moment is fixed (code that waits for
  // ticks to pass must not hang). Advance moves it forward with the moment;
  // a move backwards leaves it alone.
  uint64_t TickCount() const;

  // From now on the moment is `epoch_seconds` (any but the least int64),
  // until moved or released.
  void Fix(int64_t epoch_seconds);
  // Moves the moment by `seconds` (either way): a fixed one stays fixed at
  // the new moment, a running one goes on running from there.
  void Advance(int64_t seconds);
  // Back to the system's reading, with nothing added.
  void UseSystem();
  bool fixed() const { return fixed_.load() != kRunning; }

  // The clock's state, to put it back as it was (ScopedFixedClock).
  struct State {
    int64_t fixed;
    int64_t offset;
  };
  State Save() const { return {fixed_.load(), offset_.load()}; }
  void Restore(State state);

 private:
  // fixed_ holds this while the clock runs; a fixed moment this far back is
  // out of any calendar the program writes.
  static constexpr int64_t kRunning = std::numeric_limits<int64_t>::min();

  std::atomic<int64_t> fixed_{kRunning};
  std::atomic<int64_t> offset_{0};          // seconds added to the system's reading
  std::atomic<int64_t> tick_offset_ms_{0};  // forward moves, added to the tick count
};

// The process's clock, the one platform::EpochSecondsNow and
// platform::TickCount read.
Clock& ProcessClock();

// Fixes the clock for the life of the object, then puts back what was there.
class ScopedFixedClock {
 public:
  explicit ScopedFixedClock(int64_t epoch_seconds, Clock& clock = ProcessClock())
      : clock_(clock), saved_(clock.Save()) {
    clock_.Fix(epoch_seconds);
  }
  ~ScopedFixedClock() { clock_.Restore(saved_); }
  ScopedFixedClock(const ScopedFixedClock&) = delete;
  ScopedFixedClock& operator=(const ScopedFixedClock&) = delete;

 private:
  Clock& clock_;
  Clock::State saved_;
};

}  // namespace platform
