// SPDX-License-Identifier: GPL-3.0-or-later
// The 统计 page: today's work by hour, the last 30 days by day, and the
// totals of this run. The figures come from the log's daily files: today's
// read when the page is opened, the finished days' from their summary
// (day_summary.h) while their files are as it says; while the page is
// shown, every line the log writes is added as it comes. Reading follows
// the log, never the other way round: the operations do not wait for the
// page.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shell/context.h"
#include "stats/day_figures.h"
#include "stats/day_summary.h"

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

  // The page was chosen: reads today's file, and the days before from the
  // summary or, where it is out of date, from their files; then shows them.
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

  shell::Context shell_;
  // The finished days shown, as counted or as the summary beside the files
  // kept them, and the folder they are of.
  CountedDays counted_;
  std::string counted_folder_;
  DayFigures today_;
  // Today's file as last read: read again only once its size or time changed.
  int64_t today_size_ = -1;
  int64_t today_changed_ns_ = -1;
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
