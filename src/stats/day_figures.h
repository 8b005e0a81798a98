// SPDX-License-Identifier: GPL-3.0-or-later
// A day's work in figures, by hour, from the text of that day's log file.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "stats/log_line.h"

namespace stats {

struct Figures {
  int64_t experience = 0;
  int64_t coins = 0;  // gained by meals
  int64_t meals = 0;
  int64_t own_cleanings = 0;
  int64_t friend_cleanings = 0;
  int64_t public_cleanings = 0;
  int64_t visits = 0;
  int64_t top_ups = 0;
  int64_t purchases = 0;
  int64_t purchase_cost = 0;
  int64_t hires = 0;
  int64_t arrangements = 0;
  int64_t replenishments = 0;
  int64_t dismissals = 0;
  int64_t patrols = 0;
  int64_t scans = 0;
  int64_t outage_minutes = 0;
  int64_t other = 0;  // lines of no kind the figures count

  int64_t cleanings() const { return own_cleanings + friend_cleanings + public_cleanings; }
  Figures& operator+=(const Figures& more);
  bool operator==(const Figures&) const = default;
};

class DayFigures {
 public:
  // Adds one line of the day; lines come in the order they were written.
  void Add(const LogLine& line);
  // Adds every whole line of a file's text. Reading stops at the damage: a
  // NUL byte (what a crash can leave at a file's end) or a last line without
  // its line break (torn by a crash while it was written).
  void AddText(std::string_view text);

  // Hour 0..23; the outage minutes are those of the requests that failed in
  // that hour, counted once however many requests failed together.
  Figures Hour(int hour) const;
  Figures Total() const;

 private:
  void MarkOutage(int from_minute, int to_minute);

  std::array<Figures, 24> hours_{};
  // The minutes of the day during which some request kept failing.
  std::bitset<24 * 60> outage_;
  // Failing operations and the minute their failure was first logged.
  std::map<std::string, int, std::less<>> failing_since_;
  int last_minute_ = 0;
};

}  // namespace stats
