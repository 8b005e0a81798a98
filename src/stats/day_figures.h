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
  int64_t automatic_minutes = 0;  // while the automatic mode ran
  int64_t other = 0;  // lines of no kind the figures count

  int64_t cleanings() const;
  // Every sum saturates at the ends of int64, as today's counters do: the
  // figures a line states are the server's, and a huge one must not wrap.
  Figures& operator+=(const Figures& more);
  bool operator==(const Figures&) const = default;
};

// Every figure by name: the sums and the summary of finished days
// (day_summary.h) go through them all.
struct FigureField {
  const char* name;
  int64_t Figures::*member;
};
inline constexpr FigureField kFigureFields[] = {
    {"experience", &Figures::experience},
    {"coins", &Figures::coins},
    {"meals", &Figures::meals},
    {"own_cleanings", &Figures::own_cleanings},
    {"friend_cleanings", &Figures::friend_cleanings},
    {"public_cleanings", &Figures::public_cleanings},
    {"visits", &Figures::visits},
    {"top_ups", &Figures::top_ups},
    {"purchases", &Figures::purchases},
    {"purchase_cost", &Figures::purchase_cost},
    {"hires", &Figures::hires},
    {"arrangements", &Figures::arrangements},
    {"replenishments", &Figures::replenishments},
    {"dismissals", &Figures::dismissals},
    {"patrols", &Figures::patrols},
    {"scans", &Figures::scans},
    {"outage_minutes", &Figures::outage_minutes},
    {"automatic_minutes", &Figures::automatic_minutes},
    {"other", &Figures::other},
};

// a + b, held at the ends of int64 instead of wrapping.
int64_t SaturatingAdd(int64_t a, int64_t b);

class DayFigures {
 public:
  // Adds one line of the day; lines come in the order they were written.
  void Add(const LogLine& line);
  // Adds every whole line of a file's text. Reading stops at the damage: a
  // NUL byte (what a crash can leave at a file's end) or a last line without
  // its line break (torn by a crash while it was written).
  void AddText(std::string_view text);

  // Hour 0..23; the outage minutes are those of the requests that failed in
  // that hour, counted once however many requests failed together. The
  // automatic mode and a failure still going at the day's last line are
  // counted up to that line.
  Figures Hour(int hour) const;
  Figures Total() const;

 private:
  using Minutes = std::bitset<24 * 60>;
  static void Mark(Minutes& minutes, int from_minute, int to_minute);

  std::array<Figures, 24> hours_{};
  // The minutes of the day during which some request kept failing.
  Minutes outage_;
  // The minutes of the day during which the automatic mode ran, and since
  // when it runs (-1: not running, as far as the lines tell).
  Minutes automatic_;
  int automatic_since_ = -1;
  bool automatic_seen_ = false;  // a start or stop line came this day
  // Failing operations and the minute their failure was first logged.
  std::map<std::string, int, std::less<>> failing_since_;
};

}  // namespace stats
