// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the log's lines back into figures: every kind of line the program
// writes, the texts exactly as the operations write them (blanks included),
// friends whose names hold the fixed texts, and files a crash left behind.
#include <gtest/gtest.h>

#include <string>

#include "stats/day_figures.h"
#include "stats/log_line.h"

namespace {

using stats::DayFigures;
using stats::Figures;
using stats::LineKind;
using stats::ReadLogLine;

TEST(StatsLogLine, EveryKindTheProgramWrites) {
  struct Case {
    const char* what;
    std::string line;
    LineKind kind;
    int hour;
    // These default to 0, so a case names only the figures its line carries, and a figure read
    // from the wrong kind of line fails the comparison.
    int64_t experience = 0, coins = 0, cost = 0;
  };
  // The hour comes from the date-time text at the end of the line. A date without an hour means
  // midnight, hour 0, while a missing date or hour 24 gives -1 and makes the line kOther, even
  // when its text is that of a cleaning. In the second meal the friend's name itself holds a price
  // of 9, and the figure must still be the 45 that follows the real fixed text.
  const Case cases[] = {
      {"meal", "成功到好友小明打包3份饭菜，价值270大洋   2026年12月20日9时5分7秒", LineKind::kMeal, 9, 0, 270},
      {"meal, a name holding the fixed text",
       "成功到好友份饭菜，价值9大洋打包1份饭菜，价值45大洋   2026年12月20日10时", LineKind::kMeal, 10, 0, 45},
      {"public cleaning", "给好友小明打扫垃圾成功,G经验+10！    2026年12月20日23时59分59秒",
       LineKind::kPublicCleaning, 23, 10},
      {"friend cleaning", "给好友小明打扫垃圾成功经验+10！    2026年1月2日3时4分", LineKind::kFriendCleaning, 3, 10},
      {"own cleaning", "给自己打扫垃圾成功经验+10！   2026年1月2日", LineKind::kOwnCleaning, 0, 10},
      {"visit record", "【拜访好友】小明（10001）2026年1月2日5时", LineKind::kVisit, 5},
      {"top-up", "加食材宫保鸡丁成功 ！   2026年1月2日7时1分", LineKind::kTopUp, 7},
      {"purchase", "成功购买食材，共花费1200大洋~2026年1月2日8时", LineKind::kPurchase, 8, 0, 0, 1200},
      {"hire", "雇佣好友成功！    2026年1月2日8时", LineKind::kHire, 8},
      {"arrangement", "安排工作为厨师成功！    2026年1月2日8时", LineKind::kArrangement, 8},
      {"replenishment", "补充好友成功！    2026年1月2日8时", LineKind::kReplenishment, 8},
      {"dismissal", "解雇好友成功！    2026年1月2日8时", LineKind::kDismissal, 8},
      {"patrol", "【例行巡查自己餐厅】例行巡查自己餐厅看是否加食材以及其他操作   2026年1月2日11时",
       LineKind::kPatrol, 11},
      {"scan done", "所有好友扫描完成 请等待95分钟后自动刷新 ！   2026年1月2日12时", LineKind::kScanDone, 12},
      {"failing request", "刷自己：服务器没有回应，已重试5次（1分钟），继续重试…2026年1月2日13时",
       LineKind::kOutage, 13},
      {"recovered", "刷自己：已恢复2026年1月2日14时", LineKind::kRecovered, 14},
      {"recovered, with how long", "刷自己：已恢复（中断1小时5分钟）2026年1月2日14时5分", LineKind::kRecovered, 14},
      {"friend list count", "共刷新出校友好友44人   2026年1月2日15时", LineKind::kOther, 15},
      {"unknown text", "something else entirely2026年1月2日16时", LineKind::kOther, 16},
      {"a name ending in digits before the year", "给好友abc123打扫垃圾成功经验+10！    2026年1月2日17时",
       LineKind::kFriendCleaning, 17, 10},
      // A name that looks like a cleaning's ending is still a meal's name.
      {"meal of a friend named like a cleaning",
       "成功到好友打扫垃圾成功经验+10！    打包1份饭菜，价值5大洋   2026年1月2日18时", LineKind::kMeal, 18, 0, 5},
      {"no date-time text", "给自己打扫垃圾成功经验+10！   ", LineKind::kOther, -1},
      {"an hour out of range", "给自己打扫垃圾成功经验+10！   2026年1月2日24时", LineKind::kOther, -1},
      {"empty", "", LineKind::kOther, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const stats::LogLine read = ReadLogLine(c.line);
    EXPECT_EQ(read.kind, c.kind);
    EXPECT_EQ(read.hour, c.hour);
    EXPECT_EQ(read.experience, c.experience);
    EXPECT_EQ(read.coins, c.coins);
    EXPECT_EQ(read.cost, c.cost);
  }
  // The operation is the text before the colon, the same in a failure and in its recovery, so that
  // the two can be matched.
  EXPECT_EQ(ReadLogLine("刷自己：已恢复2026年1月2日14时").operation, "刷自己");
  EXPECT_EQ(ReadLogLine("菜谱：服务器没有回应，已重试3次（0分钟），继续重试…2026年1月2日13时").operation, "菜谱");
}

TEST(StatsDayFigures, CountsByHourAndReadsUpToTheDamage) {
  struct Case {
    const char* what;
    // A std::string, since one case holds NUL bytes that a plain C string would end at.
    std::string text;
    Figures total;
  };
  // Both lines carry their newline: without it a line counts as torn and adds nothing, not even to
  // `other`.
  const std::string meal = "成功到好友甲打包1份饭菜，价值50大洋   2026年1月2日9时\n";
  const std::string clean = "给自己打扫垃圾成功经验+10！   2026年1月2日9时30分\n";
  // Figures left out of a case are 0 and the whole struct is compared, so a stray count fails as
  // well. The NUL bytes are built with an explicit length because the literal alone would give an
  // empty string. Of the two unknown lines one has no date and so no hour, yet the total counts
  // both.
  const Case cases[] = {
      {"a day with no file", "", {}},
      {"whole lines", meal + clean, {.experience = 10, .coins = 50, .meals = 1, .own_cleanings = 1}},
      {"a torn last line is left out", meal + "给自己打扫垃圾成功经",
       {.coins = 50, .meals = 1}},
      {"a NUL byte ends the reading", meal + std::string("\0\0\0", 3) + clean,
       {.coins = 50, .meals = 1}},
      {"unknown lines count as other", meal + "乱码\n" + "x2026年1月2日9时\n",
       {.coins = 50, .meals = 1, .other = 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DayFigures day;
    day.AddText(c.text);
    EXPECT_EQ(day.Total(), c.total);
  }

  DayFigures day;
  day.AddText(meal + clean + "【拜访好友】乙（2）2026年1月2日22时\n");
  // The cleaning was logged at 9时30分 and still belongs to hour 9, beside the meal.
  EXPECT_EQ(day.Hour(9).meals, 1);
  EXPECT_EQ(day.Hour(9).experience, 10);
  EXPECT_EQ(day.Hour(22).visits, 1);
  EXPECT_EQ(day.Hour(10), Figures{});
}

TEST(StatsDayFigures, OutageMinutesFromFirstFailureToRecoveryCountedOnce) {
  DayFigures day;
  // Each operation's outage runs from its first failure to its own recovery; the later failure at
  // 1时55分 does not restart it. 刷自己 is out from 1:50 to 2:10 and 读好友 from 2:00 to 2:20, which
  // together cover 1:50 to 2:20, so the ten minutes they share count once.
  day.AddText(
      "刷自己：服务器没有回应，已重试3次（0分钟），继续重试…2026年1月2日1时50分\n"
      // A second request failing meanwhile adds no minute twice.
      "读好友：服务器没有回应，已重试3次（0分钟），继续重试…2026年1月2日2时\n"
      "刷自己：服务器没有回应，已重试9次（5分钟），继续重试…2026年1月2日1时55分\n"
      "刷自己：已恢复（中断20分钟）2026年1月2日2时10分\n"
      "读好友：已恢复2026年1月2日2时20分\n"
      // Still failing when the file ends: up to its last line.
      "菜谱：服务器没有回应，已重试3次（0分钟），继续重试…2026年1月2日5时\n"
      "给自己打扫垃圾成功经验+10！   2026年1月2日5时7分\n");
  // The stretch is divided at the full hour: 1:50 to 2:00 goes to hour 1, and 2:00 to 2:20 to hour
  // 2.
  EXPECT_EQ(day.Hour(1).outage_minutes, 10);
  EXPECT_EQ(day.Hour(2).outage_minutes, 20);
  EXPECT_EQ(day.Hour(3).outage_minutes, 0);
  // 菜谱 never recovers, so its outage ends with the cleaning at 5时7分, the last line in the text.
  EXPECT_EQ(day.Hour(5).outage_minutes, 7);
  // The sum of the hours: 10 + 20 + 7.
  EXPECT_EQ(day.Total().outage_minutes, 37);
}

}  // namespace
