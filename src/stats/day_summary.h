// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of finished days, kept in a small text file beside the log's
// daily files: a day's file no longer changes once the day is over, so the
// 统计 page's first opening reads the summary and today's file instead of
// thirty files. An entry holds the size and time of change its file had
// when it was counted, and is used only while the file still has both;
// anything else (a changed file, a damaged entry, a summary of other
// columns) is counted from the file again.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "stats/day_figures.h"

namespace stats {

inline constexpr char kSummaryName[] = "stats-summary.txt";

struct CountedDay {
  int64_t size = -1;        // of the file when it was counted
  int64_t changed_ns = -1;  // its time of change then, in ns since the epoch
  Figures total;
  bool operator==(const CountedDay&) const = default;
};
using CountedDays = std::map<std::string, CountedDay, std::less<>>;  // by file name

// The summary's text: a heading naming the columns, then a line per day.
std::string SummaryText(const CountedDays& days);
// The days of a summary's text. A line that is not a file name and one
// whole number per column is left out; a heading without every figure's
// column (a summary of another build's figures) gives no days.
CountedDays ReadSummaryText(std::string_view text);

}  // namespace stats
