// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/today.h"

#include <limits>

#include "platform/text.h"

namespace game {

// Adds a gain to a decimal counter, testing against the limits before adding because signed
// overflow is undefined; checking the sign of `gained` first keeps the limit subtraction itself in
// range.
std::string AddToToday(std::string_view counter, int64_t gained) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  const int64_t total = platform::ToInt64(counter);
  int64_t sum = 0;
  if (gained > 0 && total > kMax - gained) {
    sum = kMax;
  } else if (gained < 0 && total < kMin - gained) {
    sum = kMin;
  } else {
    sum = total + gained;
  }
  return platform::IntText(sum);
}

}  // namespace game
