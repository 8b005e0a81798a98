// SPDX-License-Identifier: GPL-3.0-or-later
// Lets the program's clock and the practice world's run as fast as the
// program's waits do at the time scale: at scale S, S seconds pass on both
// clocks for each real second, so an hour the program spends retrying is an
// hour by its clock too (its failure durations, its date-time texts, the
// timestamps the world checks).
#pragma once

#include <chrono>
#include <cstdint>

#include "ladlewise_sim/game_clock.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/pump.h"

namespace test_support {

class SimulatedTime {
 public:
  explicit SimulatedTime(sim::GameClock& world_clock)
      : world_clock_(world_clock), saved_(platform::ProcessClock().Save()) {
    tick_.on_tick = [this] { Step(); };
    tick_.SetPeriod(1000);  // a second of the program's
  }
  ~SimulatedTime() {
    tick_.SetPeriod(0);
    platform::ProcessClock().Restore(saved_);
  }
  SimulatedTime(const SimulatedTime&) = delete;
  SimulatedTime& operator=(const SimulatedTime&) = delete;

  // After a change of the time scale: the step timer's period is scaled
  // when it is set.
  void Rescale() {
    Step();
    tick_.SetPeriod(1000);
  }
  // Seconds added to both clocks so far.
  int64_t added_s() const { return added_s_; }

 private:
  using Steady = std::chrono::steady_clock;
  void Step() {
    const Steady::time_point now = Steady::now();
    const auto real_us = std::chrono::duration_cast<std::chrono::microseconds>(now - last_);
    last_ = now;
    // Both clocks run on real time already; the rest is added.
    carry_us_ += static_cast<double>(real_us.count()) * (platform::TimeScale() - 1);
    const auto seconds = static_cast<int64_t>(carry_us_ / 1e6);
    if (seconds <= 0) return;
    carry_us_ -= static_cast<double>(seconds) * 1e6;
    platform::ProcessClock().Advance(seconds);
    world_clock_.Advance(seconds);
    added_s_ += seconds;
  }

  sim::GameClock& world_clock_;
  platform::Clock::State saved_;
  platform::Timer tick_{"simulated time"};
  Steady::time_point last_ = Steady::now();
  double carry_us_ = 0;
  int64_t added_s_ = 0;
};

}  // namespace test_support
