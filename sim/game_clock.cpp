// SPDX-License-Identifier: GPL-3.0-or-later
#include "ladlewise_sim/game_clock.h"

#include <ctime>

namespace sim {

// Tells the world's time, either as a fixed moment or as the system clock plus an offset, with the
// mutex guarding the state both modes share.
int64_t GameClock::EpochSeconds() const {
  std::lock_guard lock(mutex_);
  return fixed_ ? fixed_at_ : SystemEpochSeconds() + offset_;
}

void GameClock::Fix(int64_t epoch_seconds) {
  std::lock_guard lock(mutex_);
  // The offset stays as it was; UseSystem, the way back to a running clock, zeroes it.
  fixed_ = true;
  fixed_at_ = epoch_seconds;
}

void GameClock::Advance(int64_t seconds) {
  std::lock_guard lock(mutex_);
  if (fixed_) {
    fixed_at_ += seconds;
  } else {
    offset_ += seconds;
  }
}

void GameClock::UseSystem() {
  std::lock_guard lock(mutex_);
  fixed_ = false;
  offset_ = 0;
}

bool GameClock::fixed() const {
  std::lock_guard lock(mutex_);
  return fixed_;
}

int64_t GameClock::SystemEpochSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Supplies the zone's offset: at UTC+8 the two terms cancel, at UTC the result is 28800 below
  // Unix time.
  localtime_r(&now, &local);
  // The local date-time 1970-01-01 08:00:00 lies tm_gmtoff - 8 h after the
  // Unix epoch's instant in local terms.
  return static_cast<int64_t>(now) + local.tm_gmtoff - 8 * 3600;
}

}  // namespace sim
