// SPDX-License-Identifier: GPL-3.0-or-later
// The pause between two friend scans: a whole number of minutes drawn
// between the two bounds the user typed.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace automation {

// A uniform source of non-negative numbers (any will do; tests fix one).
using RandomSource = std::function<uint64_t()>;
// A source seeded from the system's entropy.
RandomSource SystemRandom();

// The most minutes a window timer's period can hold (its milliseconds are a
// 32-bit count): 35791 minutes, almost 25 days.
inline constexpr int64_t kMaxTimerMinutes = INT32_MAX / 60000;

// Minutes typed into an edit box, as a timer takes them: read as a whole
// number (leading digits; none gives 0), a negative one as 0, more than
// kMaxTimerMinutes as kMaxTimerMinutes.
int64_t TimerMinutes(std::string_view text);

// Minutes between `lower_text` and `upper_text`, both included: each bound
// read by TimerMinutes, the two swapped when the first is the greater.
// m = lower + (a random number modulo (upper - lower + 1)).
int64_t ScanPauseMinutes(std::string_view lower_text, std::string_view upper_text,
                         const RandomSource& random);

// The progress text after visit `done` of `rows`: the whole part of
// done / rows × 100, then "%". A list emptied under the scan reads "0%".
std::string ProgressText(int done, int rows);

}  // namespace automation
