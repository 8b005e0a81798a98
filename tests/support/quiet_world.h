// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting for a chain of requests to end: the program's waits pump events,
// and the world counts what reached it, so a run is over once the world has
// heard nothing for a number of steps in a row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ladlewise_sim/request_log.h"
#include "platform/pump.h"

namespace test_support {

// Pumps in steps of `step_us` (scaled, as every program wait) until the log
// has grown by nothing for `quiet_steps` steps in a row.
inline void WaitUntilQuiet(const sim::RequestLog& log, int quiet_steps, int64_t step_us) {
  std::size_t seen = log.RequestCount();
  for (int quiet = 0; quiet < quiet_steps;) {
    platform::PumpWait(step_us);
    const std::size_t now = log.RequestCount();
    quiet = now == seen ? quiet + 1 : 0;
    seen = now;
  }
}

}  // namespace test_support
