// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/scan_pause.h"

#include <algorithm>
#include <memory>
#include <random>

#include "platform/text.h"

namespace automation {

RandomSource SystemRandom() {
  // Copies of the returned function share this one engine; an engine held by value would make each
  // copy repeat the same sequence.
  auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
  return [engine] { return (*engine)(); };
}

int64_t TimerMinutes(std::string_view text) {
  return std::clamp<int64_t>(platform::ToInt64(text), 0, kMaxTimerMinutes);
}

int64_t ScanPauseMinutes(std::string_view lower_text, std::string_view upper_text,
                         const RandomSource& random) {
  int64_t lower = TimerMinutes(lower_text);
  int64_t upper = TimerMinutes(upper_text);
  if (lower > upper) std::swap(lower, upper);
  // At least 1, so the modulo never divides by zero. Bounds 5 and 3 swap to 3 and 5, span 3; a
  // draw of 7 gives 3 + 1 = 4.
  const auto span = static_cast<uint64_t>(upper - lower) + 1;
  return lower + static_cast<int64_t>(random() % span);
}

std::string ProgressText(int done, int rows) {
  // Multiplies before dividing: 2 of 3 gives 200 / 3 = 66, not 0.
  const int64_t percent = rows > 0 ? static_cast<int64_t>(done) * 100 / rows : 0;
  return std::to_string(percent) + "%";
}

}  // namespace automation
