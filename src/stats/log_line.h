// SPDX-License-Identifier: GPL-3.0-or-later
// One line of the operations log, read back: what kind of work it records,
// at which hour, and the figures it states. The lines are the program's own
// (each operation writes its kind's fixed texts around its data, then the
// date-time text), so every kind is recognised by its fixed texts, never by
// the data between them: a friend may be called anything.
#pragma once

#include <cstdint>
#include <string_view>

#include "shell/log_texts.h"

namespace stats {

// The kinds and their texts are the log's own table (shell/log_texts.h).
using shell::LineKind;

struct LogLine {
  LineKind kind = LineKind::kOther;
  // The moment of its date-time text; hour -1 when the line has none.
  int hour = -1;
  int minute = 0;
  int64_t experience = 0;  // gained: the "+10" of a cleaning
  int64_t coins = 0;       // gained: the value of a meal
  int64_t cost = 0;        // spent: the sum of a purchase
  // The operation a failure or recovery line names ("刷自己").
  std::string_view operation;
};

LogLine ReadLogLine(std::string_view line);

// The date-time text at the end of a line, as the log writes it:
// "Y年M月D日" then "H时M分S秒", "H时M分" or "H时" (parts that are 0 are
// left out). Returns the text's start, or npos when the line ends in none.
struct Stamp {
  int hour = 0;
  int minute = 0;
  int second = 0;
};
std::size_t FindStamp(std::string_view line, Stamp* stamp);

}  // namespace stats
