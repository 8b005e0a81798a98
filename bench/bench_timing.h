// SPDX-License-Identifier: GPL-3.0-or-later
// What every benchmark times with: the milliseconds since a moment on the
// steady clock, and the median of a run's figures (the middle one is what a
// busy, shared machine leaves least disturbed).
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

inline double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
      .count();
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace bench
