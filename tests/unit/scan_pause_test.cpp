// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/scan_pause.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using automation::ScanPauseMinutes;

// A source that yields the given number every time.
automation::RandomSource Fixed(uint64_t value) {
  // The lambda keeps its own copy of the number, so the source stays usable after Fixed has
  // returned.
  return [value] { return value; };
}

TEST(ScanPause, DrawnBetweenTheBoundsAsTyped) {
  struct Case {
    const char* lower;
    const char* upper;
    uint64_t random;
    int64_t minutes;
  };
  // The pause is the lower bound plus the drawn number modulo the count of minutes, both bounds
  // included. 80 to 120 holds 41 values, so 40 gives 120 and 41 wraps to 80; swapped bounds give
  // the same. "-3" counts as 0, so "-3" to "2" holds three values and 7 % 3 gives 1.
  const Case cases[] = {
      {"80", "120", 0, 80},   {"80", "120", 40, 120}, {"80", "120", 41, 80}, {"120", "80", 0, 80},
      {"120", "80", 40, 120}, {"5", "5", 12345, 5},   {"-3", "2", 7, 1},     {"abc", "", 99, 0},
      {"  7x", "9", 1, 8},    {"0", "0", ~0ull, 0},
      // Beyond what a timer holds: both bounds at its most, no overflow.
      {"99999999999999999999", "99999999999999999999", 5, 35791},
      {"0", "99999999999999999999", ~0ull, static_cast<int64_t>(~0ull % 35792)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScanPauseMinutes(c.lower, c.upper, Fixed(c.random)), c.minutes)
        << c.lower << " .. " << c.upper << " with " << c.random;
  }
}

TEST(ScanPause, TimerMinutesAsATimerHoldsThem) {
  EXPECT_EQ(automation::TimerMinutes("30"), 30);
  EXPECT_EQ(automation::TimerMinutes("35791"), 35791);
  EXPECT_EQ(automation::TimerMinutes("35792"), 35791);
  EXPECT_EQ(automation::TimerMinutes("99999999999999999999"), 35791);
  EXPECT_EQ(automation::TimerMinutes("-5"), 0);
  EXPECT_EQ(automation::TimerMinutes(""), 0);
}

TEST(ScanPause, SystemSourceStaysWithinTheBounds) {
  const automation::RandomSource random = automation::SystemRandom();
  for (int i = 0; i < 200; ++i) {
    // The bounds are swapped on purpose. The draws are not repeatable, so only the range can be
    // checked.
    const int64_t m = ScanPauseMinutes("120", "80", random);
    EXPECT_GE(m, 80);
    EXPECT_LE(m, 120);
  }
}

TEST(ScanProgress, WholePartOfThePercentage) {
  EXPECT_EQ(automation::ProgressText(1, 3), "33%");
  // The fraction is cut off, not rounded: 66.67 stays 66.
  EXPECT_EQ(automation::ProgressText(2, 3), "66%");
  EXPECT_EQ(automation::ProgressText(3, 3), "100%");
  EXPECT_EQ(automation::ProgressText(3, 2), "150%") << "the list shrank under the scan";
  // An empty list must give a text instead of a division by zero.
  EXPECT_EQ(automation::ProgressText(1, 0), "0%");
}

}  // namespace
