// SPDX-License-Identifier: GPL-3.0-or-later
// Today's counters: the gain added to the counter's text, saturating.
#include "game/today.h"

#include <gtest/gtest.h>

namespace {

TEST(Today, AddsTheGainAndSaturatesAtEitherEnd) {
  struct Case {
    const char* counter;
    int64_t gained;
    const char* sum;
  };
  const Case cases[] = {
      {"0", 10, "10"},
      {"x", 10, "10"},  // no leading digits: 0
      {"150", -200, "-50"},
      {"9223372036854775800", 10, "9223372036854775807"},
      {"9223372036854775807", 9223372036854775807, "9223372036854775807"},
      {"99999999999999999999999", 1, "9223372036854775807"},
      {"-9223372036854775800", -10, "-9223372036854775808"},
      {"-5", INT64_MIN, "-9223372036854775808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::AddToToday(c.counter, c.gained), c.sum) << c.counter << " + " << c.gained;
  }
}

}  // namespace
