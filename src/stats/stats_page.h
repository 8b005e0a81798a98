// SPDX-License-Identifier: GPL-3.0-or-later
// The 统计 page: today's work by hour, the last 30 days by day, and the
// totals of this run. The figures come from the log's daily files, read
// when the page is opened; while it is shown, every line the log writes is
// added as it comes. Reading follows the log, never the other way round:
// the operations do not wait for the page.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shell/context.h"
#include "stats/day_figures.h"

namespace stats {

inline constexpr int kPage = 3;   // the tab after the three of the game
inline constexpr int kDays = 30;  // today and the 29 days before

class StatsPage {
 public:
  // Reads `shell.log`'s files; OnLine follows it (app::Operations gives it
  // the log's on_line slot).
  explicit StatsPage(shell::Context shell);
  StatsPage(const StatsPage&) = delete;
  StatsPage& operator=(const StatsPage&) = delete;

  // The page was chosen: reads today's file and those of the days before,
  // then shows them.
  void Open();
  // A line the log wrote: counted for this run, and shown when the page is.
  void OnLine(const std::string& line);

  bool shown() const;
  // The days shown, oldest first; the last one is today.
  const std::vector<Figures>& days() const { return days_; }
  const DayFigures& today() const { return today_; }
  // This run's visits and meals, counted from the lines as they come.
  int64_t run_visits() const { return run_visits_; }
  int64_t run_meals() const { return run_meals_; }

 private:
  void Show();
  void ShowTotals();

  // A day's file as last read: a file whose size and time of change are
  // the same is not read again, so only the file still being written
  // (today's) costs a reading at every opening.
  struct ReadDay {
    int64_t size = -1;
    int64_t changed_ns = 0;
    DayFigures figures;
  };
  const DayFigures& Day(const std::string& path);

  shell::Context shell_;
  std::map<std::string, ReadDay> read_;
  DayFigures today_;
  std::vector<Figures> days_;
  std::vector<std::string> day_names_;   // "D" ("M/D" on the 1st), under the bars
  std::vector<std::string> day_titles_;  // "M月D日", under the pointer
  std::string today_file_;              // the file today_ was read from
  int64_t run_visits_ = 0;
  int64_t run_meals_ = 0;
};

// The text of a file, or empty when there is none.
std::string ReadWholeFile(const std::string& path);

}  // namespace stats
