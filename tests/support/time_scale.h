// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every wait of the program faster for the object's lifetime, and puts
// the scale back to what it was (1 outside any) afterwards, so a test can run
// one phase faster inside a fixture's own scale. A test that checks a
// duration itself runs at scale 1.
#pragma once

#include "platform/pump.h"

namespace test_support {

class ScopedTimeScale {
 public:
  explicit ScopedTimeScale(double scale) : previous_(platform::TimeScale()) {
    platform::SetTimeScale(scale);
  }
  ~ScopedTimeScale() { platform::SetTimeScale(previous_); }
  ScopedTimeScale(const ScopedTimeScale&) = delete;
  ScopedTimeScale& operator=(const ScopedTimeScale&) = delete;

 private:
  const double previous_;
};

}  // namespace test_support
