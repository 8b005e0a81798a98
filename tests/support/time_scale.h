// Runs every wait of the program faster for the fixture's lifetime, and puts
// the scale back to 1 afterwards. A test that checks a duration itself runs
// at scale 1.
#pragma once

#include "platform/pump.h"

namespace test_support {

class ScopedTimeScale {
 public:
  explicit ScopedTimeScale(double scale) { platform::SetTimeScale(scale); }
  ~ScopedTimeScale() { platform::SetTimeScale(1); }
  ScopedTimeScale(const ScopedTimeScale&) = delete;
  ScopedTimeScale& operator=(const ScopedTimeScale&) = delete;
};

}  // namespace test_support
