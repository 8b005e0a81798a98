// SPDX-License-Identifier: GPL-3.0-or-later
// The practice world's clock. The server thread reads it while a test
// thread fixes or moves it, so every method locks.
//
// It reckons as the game does: whole seconds since the local date-time
// 1970-01-01 08:00:00 (on a machine that runs on China Standard Time this is
// the Unix time). Frame timestamps are checked against it and the stamina
// moments of the refresh reply are reckoned from it, so a test that fixes
// the client's clock fixes this one to the same moment.
#pragma once

#include <cstdint>
#include <mutex>

namespace sim {

class GameClock {
 public:
  // The moment now: the system clock plus the offset, or the fixed moment.
  int64_t EpochSeconds() const;

  // Stands still at `epoch_seconds` until moved or released.
  void Fix(int64_t epoch_seconds);
  // Moves the clock on by `seconds` (back when negative): a fixed clock to
  // a new fixed moment, a running one by a lasting offset.
  void Advance(int64_t seconds);
  // Follows the system clock again, without an offset.
  void UseSystem();
  bool fixed() const;

  // The system clock in the game's reckoning.
  static int64_t SystemEpochSeconds();

 private:
  mutable std::mutex mutex_;
  bool fixed_ = false;
  int64_t fixed_at_ = 0;
  int64_t offset_ = 0;
};

}  // namespace sim
