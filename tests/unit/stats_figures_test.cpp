// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the log's lines back into figures: every kind of line the program
// writes, the texts exactly as the operations write them (blanks included),
// friends whose names hold the fixed texts, and files a crash left behind.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "shell/connection_status.h"
#include "shell/log_texts.h"
#include "stats/day_figures.h"
#include "stats/day_summary.h"
#include "stats/log_line.h"

namespace {

using stats::DayFigures;
using stats::Figures;
using stats::LineKind;
using stats::ReadLogLine;

// A line of `kind` with `data` in its places, then the date-time text.
std::string Line(LineKind kind, std::initializer_list<std::string_view> data, const char* stamp) {
  // The stamp goes on unchanged, so a caller that feeds a whole file puts the "\n" at its end, and
  // an empty stamp gives a line with no date-time at all.
  return shell::FormatLine(kind, data) + stamp;
}

// What every kind reads as is the writers' test (log_texts_test); here, the
// shapes the reader must take apart: names that hold the fixed texts, the
// date-time text in each of its lengths, lines of no kind.
TEST(StatsLogLine, NamesHoldingFixedTextsAndEveryShapeOfTheDateTime) {
  // An hour of -1 stands for a line without a usable date-time. Experience and coins default to 0,
  // so a row names them only where its kind of line earns some.
  struct Case {
    const char* what;
    std::string line;
    LineKind kind;
    int hour;
    int64_t experience = 0, coins = 0;
  };
  // The hour and the kind are judged apart: an outage without its operation falls to kOther yet
  // keeps hour 13, while a cleaning's proper text still reads as kOther with hour -1 once its
  // date-time is absent or says 24时.
  const Case cases[] = {
      {"meal, seconds", Line(LineKind::kMeal, {"小明", "3", "270"}, "2026年12月20日9时5分7秒"), LineKind::kMeal, 9, 0, 270},
      {"meal, a name holding the fixed text",
       Line(LineKind::kMeal, {"份饭菜，价值9大洋", "1", "45"}, "2026年12月20日10时"), LineKind::kMeal, 10, 0, 45},
      // A name that looks like a cleaning's ending is still a meal's name.
      {"meal of a friend named like a cleaning",
       Line(LineKind::kMeal, {shell::FormatLine(LineKind::kFriendCleaning, {""}), "1", "5"}, "2026年1月2日18时"),
       LineKind::kMeal, 18, 0, 5},
      {"the last second of the day", Line(LineKind::kPublicCleaning, {"小明"}, "2026年12月20日23时59分59秒"),
       LineKind::kPublicCleaning, 23, 10},
      {"hour and minute", Line(LineKind::kFriendCleaning, {"小明"}, "2026年1月2日3时4分"), LineKind::kFriendCleaning, 3, 10},
      {"midnight: the date alone", Line(LineKind::kOwnCleaning, {}, "2026年1月2日"), LineKind::kOwnCleaning, 0, 10},
      {"a name ending in digits before the year", Line(LineKind::kFriendCleaning, {"abc123"}, "2026年1月2日17时"),
       LineKind::kFriendCleaning, 17, 10},
      {"a line the figures do not count", "共刷新出校友好友44人   2026年1月2日15时", LineKind::kOther, 15},
      {"unknown text", "something else entirely2026年1月2日16时", LineKind::kOther, 16},
      {"no operation before the failure", Line(LineKind::kOutage, {"", "已重试3次"}, "2026年1月2日13时"), LineKind::kOther, 13},
      {"no date-time text", Line(LineKind::kOwnCleaning, {}, ""), LineKind::kOther, -1},
      {"an hour out of range", Line(LineKind::kOwnCleaning, {}, "2026年1月2日24时"), LineKind::kOther, -1},
      {"empty", "", LineKind::kOther, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const stats::LogLine read = ReadLogLine(c.line);
    EXPECT_EQ(read.kind, c.kind);
    EXPECT_EQ(read.hour, c.hour);
    EXPECT_EQ(read.experience, c.experience);
    EXPECT_EQ(read.coins, c.coins);
  }
}

TEST(StatsDayFigures, CountsByHourAndReadsUpToTheDamage) {
  struct Case {
    const char* what;
    std::string text;
    Figures total;
  };
  // Both lines fall in hour 9 and carry their own line end, so the cases below can join them, or
  // cut the second, without adding anything.
  const std::string meal = Line(LineKind::kMeal, {"甲", "1", "50"}, "2026年1月2日9时\n");
  const std::string clean = Line(LineKind::kOwnCleaning, {}, "2026年1月2日9时30分\n");
  // Figures left unnamed are zero, so comparing the whole total also shows that nothing else was
  // counted. The cut at 20 bytes loses the line end, since the date-time text alone is longer than
  // that. The NUL bytes need their explicit length, because a plain literal would stop at the
  // first one; the whole cleaning line after them must not count.
  const Case cases[] = {
      {"a day with no file", "", {}},
      {"whole lines", meal + clean, {.experience = 10, .coins = 50, .meals = 1, .own_cleanings = 1}},
      {"a torn last line is left out", meal + clean.substr(0, 20),
       {.coins = 50, .meals = 1}},
      {"a NUL byte ends the reading", meal + std::string("\0\0\0", 3) + clean,
       {.coins = 50, .meals = 1}},
      {"unknown lines count as other", meal + "乱码\n" + "x2026年1月2日9时\n",
       {.coins = 50, .meals = 1, .other = 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh object for each case, because AddText adds to what the day already holds.
    DayFigures day;
    day.AddText(c.text);
    EXPECT_EQ(day.Total(), c.total);
  }

  // Hour 9 gets its 10 experience from the cleaning and its one meal from the other line; an hour
  // with no line must equal a default Figures.
  DayFigures day;
  day.AddText(meal + clean + Line(LineKind::kVisit, {"乙", "2"}, "2026年1月2日22时\n"));
  EXPECT_EQ(day.Hour(9).meals, 1);
  EXPECT_EQ(day.Hour(9).experience, 10);
  EXPECT_EQ(day.Hour(22).visits, 1);
  EXPECT_EQ(day.Hour(10), Figures{});
}

TEST(StatsDayFigures, OutageMinutesFromFirstFailureToRecoveryCountedOnce) {
  DayFigures day;
  auto failing = [](const char* operation, int attempts, const char* stamp) {
    return shell::FailureLine(operation, attempts, 0) + stamp + "\n";
  };
  // Both recoveries carry the same 600000, so the minutes expected below have to come from the
  // lines' date-time texts.
  auto recovered = [](const char* operation, const char* stamp) {
    return shell::RecoveryLine(operation, 600000) + stamp + "\n";
  };
  // The two failing spans, 1:50 to 2:10 and 2:00 to 2:20, overlap and count as one from 1:50 to
  // 2:20: 10 minutes in hour 1 and 20 in hour 2. Added singly they would give 40. The 1:55 line
  // stands after the 2:00 one and must neither restart the span nor end it.
  day.AddText(failing("刷自己", 3, "2026年1月2日1时50分") +
              // A second request failing meanwhile adds no minute twice.
              failing("读好友", 3, "2026年1月2日2时") + failing("刷自己", 9, "2026年1月2日1时55分") +
              recovered("刷自己", "2026年1月2日2时10分") + recovered("读好友", "2026年1月2日2时20分") +
              // Still failing when the file ends: up to its last line.
              failing("菜谱", 3, "2026年1月2日5时") +
              Line(LineKind::kOwnCleaning, {}, "2026年1月2日5时7分\n"));
  EXPECT_EQ(day.Hour(1).outage_minutes, 10);
  EXPECT_EQ(day.Hour(2).outage_minutes, 20);
  // The recovery at 2:20 closes the span, so the quiet time before the failure at 5:00 adds
  // nothing.
  EXPECT_EQ(day.Hour(3).outage_minutes, 0);
  EXPECT_EQ(day.Hour(5).outage_minutes, 7);
  // 10 + 20 + 7, the last part running from 5:00 to the cleaning at 5:07.
  EXPECT_EQ(day.Total().outage_minutes, 37);
  // The operation's name must come back out of failure and recovery lines alike; spans of
  // different operations can overlap, as above.
  const std::string line = shell::FailureLine("菜谱", 3, 0) + "2026年1月2日5时";
  EXPECT_EQ(ReadLogLine(line).operation, "菜谱");
  const std::string back = shell::RecoveryLine("刷自己", 600000) + "2026年1月2日5时";
  EXPECT_EQ(ReadLogLine(back).operation, "刷自己");
}

TEST(StatsDayFigures, SumsOfHugeFiguresStopAtTheLimit) {
  // The log holds a reply's figures as received: two meals of the int64
  // limit, and purchases as large, must not wrap the day negative.
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  const std::string most = std::to_string(kMax);
  const std::string meal = Line(LineKind::kMeal, {"甲", "1", most}, "2026年1月2日9时\n");
  // The extra digit puts the cost itself past int64, so it must stop at the limit while being
  // read, before any sum is made.
  const std::string buy = Line(LineKind::kPurchase, {most + "9"}, "2026年1月2日10时\n");
  DayFigures day;
  day.AddText(meal + meal + buy + buy);
  EXPECT_EQ(day.Hour(9).coins, kMax);
  EXPECT_EQ(day.Hour(10).purchase_cost, kMax);
  // The coins are already at the limit in each day and must stay there when added, while the meals
  // still add up normally: 2 + 2 = 4.
  Figures month = day.Total();
  month += day.Total();  // the 30 days' sum
  EXPECT_EQ(month.coins, kMax);
  EXPECT_EQ(month.purchase_cost, kMax);
  EXPECT_EQ(month.meals, 4);
  // The lower end holds too; a plain addition here would be signed overflow, which C++ leaves
  // undefined.
  EXPECT_EQ(stats::SaturatingAdd(std::numeric_limits<int64_t>::min(), -1),
            std::numeric_limits<int64_t>::min());
}

TEST(StatsDayFigures, AutomaticModeMinutesFromStartToStop) {
  const std::string start = shell::FormatLine(LineKind::kAutomaticStarted);
  const std::string stop = shell::FormatLine(LineKind::kAutomaticStopped);
  const std::string scan = shell::FormatLine(LineKind::kScanDone, {"90"});
  struct Case {
    const char* what;
    std::string text;
    int64_t minutes;
  };
  // Each figure differs from what a wrong reading would give: counting from the second start would
  // make 30 instead of 60, and letting the patrol at 11:00 prolong the mode would make 120 instead
  // of 10. A stop or a scan with no start before it counts from midnight, so a stop at 2:00 gives
  // 120.
  const Case cases[] = {
      {"started and stopped", start + "2026年1月2日9时\n" + stop + "2026年1月2日10时30分\n", 90},
      {"started twice: the first start counts", start + "2026年1月2日9时\n" + start + "2026年1月2日9时30分\n" +
                                                    stop + "2026年1月2日10时\n", 60},
      {"running since an earlier day, then stopped", stop + "2026年1月2日2时\n", 120},
      {"a scan before any start: running since midnight",
       scan + "2026年1月2日1时\n" + stop + "2026年1月2日1时30分\n", 90},
      {"still running: up to the last line", start + "2026年1月2日22时\n" + scan + "2026年1月2日23时15分\n", 75},
      {"stopped, then a patrol: the patrol goes on, the mode does not",
       start + "2026年1月2日9时\n" + stop + "2026年1月2日9时10分\n" +
           shell::FormatLine(LineKind::kPatrol) + "2026年1月2日11时\n", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DayFigures day;
    day.AddText(c.text);
    EXPECT_EQ(day.Total().automatic_minutes, c.minutes);
  }
  // The first case's 90 minutes are split where the hour changes: 9:00 to 10:00, then 10:00 to
  // 10:30.
  DayFigures day;
  day.AddText(cases[0].text);
  EXPECT_EQ(day.Hour(9).automatic_minutes, 60);
  EXPECT_EQ(day.Hour(10).automatic_minutes, 30);
}

}  // namespace

namespace {

TEST(StatsSummary, DaysReadBackAsWrittenAndDamageIsLeftOut) {
  stats::CountedDays days;
  // The second number is odd and beyond 2^53, so a reader that went through a double would change
  // it and fail the comparison.
  days["2027-01-02.log"] = {1234, 1767400000123456789, {.experience = 50, .coins = 9, .meals = 2}};
  days["2027-01-03.log"] = {0, 5, {.automatic_minutes = 90, .other = 1}};
  const std::string text = stats::SummaryText(days);
  EXPECT_EQ(stats::ReadSummaryText(text), days);

  // Heading and row are cut from the written text, each with its line end, so the damaged cases
  // start from the real columns even after a figure is added.
  const std::string heading = text.substr(0, text.find('\n') + 1);
  const std::string first = text.substr(heading.size(), text.find('\n', heading.size()) + 1 - heading.size());
  // The row has the right number of columns and one bad value, "1e3" as its fourth figure, so only
  // that value can be the reason to leave it out.
  std::string not_whole = "a.log 1 2";
  for (std::size_t i = 0; i < std::size(stats::kFigureFields); ++i) not_whole += i == 3 ? " 1e3" : " 0";
  struct Case {
    const char* what;
    std::string text;
    std::size_t days;
  };
  // A damaged row costs only itself: the good row beside it still counts, hence 1. A heading that
  // lacks a figure's column costs everything under it, even a row that fits that heading.
  const Case cases[] = {
      {"empty", "", 0},
      {"a heading alone", heading, 0},
      {"a torn last line", heading + first + first.substr(0, 10), 1},
      {"a figure that is no whole number", heading + not_whole + "\n" + first, 1},
      {"a line short of a column", heading + "a.log 1 2 3\n" + first, 1},
      {"a heading without a figure's column",
       "file size changed_ns experience\n2027-01-02.log 1 2 3\n", 0},
      {"another build's summary", "something else\n" + first, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(stats::ReadSummaryText(c.text).size(), c.days);
  }
  // Columns in another order, and one this build does not know, still read.
  std::string reordered = "file size changed_ns extra";
  // The 77 sits under the unknown column "extra" and must not reach any figure.
  std::string row = "2027-01-02.log 1 2 77";
  // Name and value are appended in the same step, which keeps each value under its own column
  // while the order runs backwards.
  for (auto it = std::rbegin(stats::kFigureFields); it != std::rend(stats::kFigureFields); ++it) {
    reordered += std::string(" ") + it->name;
    // Only coins gets a value other than 0, so a reader that went by position instead of by the
    // heading's names would not find the 9 there.
    row += it->member == &Figures::coins ? " 9" : " 0";
  }
  const stats::CountedDays read = stats::ReadSummaryText(reordered + "\n" + row + "\n");
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read.begin()->second.total.coins, 9);
  EXPECT_EQ(read.begin()->second.total.experience, 0);
}

}  // namespace
