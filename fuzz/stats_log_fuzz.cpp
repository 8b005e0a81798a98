// SPDX-License-Identifier: GPL-3.0-or-later
// The 统计 page reads the daily log files, which a crash may have torn, a
// full disk cut, or another program written into: every line is read for
// its kind, its moment and its figures, and the figures are summed by hour
// and over the day and the days. No line may make a figure overflow (the
// sums saturate), nor give a moment outside the day.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "stats/day_figures.h"
#include "stats/log_line.h"

namespace {

void CheckLine(std::string_view line) {
  const stats::LogLine read = stats::ReadLogLine(line);
  FUZZ_CHECK(read.hour >= -1 && read.hour <= 23);
  FUZZ_CHECK(read.minute >= 0 && read.minute <= 59);
  if (!read.operation.empty()) {
    // A view into the line itself.
    FUZZ_CHECK(read.operation.data() >= line.data() &&
               read.operation.data() + read.operation.size() <= line.data() + line.size());
  }
  stats::Stamp stamp;
  const std::size_t at = stats::FindStamp(line, &stamp);
  if (at != std::string_view::npos) {
    FUZZ_CHECK(at <= line.size());
    FUZZ_CHECK(stamp.hour >= 0 && stamp.hour <= 23);
    FUZZ_CHECK(stamp.minute >= 0 && stamp.minute <= 59);
    FUZZ_CHECK(stamp.second >= 0 && stamp.second <= 59);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    CheckLine(text.substr(start, end - start));
    start = end + 1;
  }

  stats::DayFigures day;
  day.AddText(text);
  stats::Figures hours;
  for (int hour = 0; hour < 24; ++hour) hours += day.Hour(hour);
  const stats::Figures total = day.Total();
  FUZZ_CHECK(total.outage_minutes >= 0 && total.outage_minutes <= 24 * 60);
  // The same day read twice, as the page sums the last 30 days.
  stats::Figures days = total;
  days += total;
  total.cleanings();
  days.cleanings();
  // The same text read again from scratch reads the same.
  stats::DayFigures again;
  again.AddText(text);
  FUZZ_CHECK(again.Total() == total);
  return 0;
}
