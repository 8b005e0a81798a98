// SPDX-License-Identifier: GPL-3.0-or-later
// What the user sees of failing requests: the rhythm of the log lines, their
// texts, the title and tray tip while any operation fails, one notification
// per outage.
#include "shell/connection_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"

namespace shell {
namespace {

// Feeds ConnectionStatus made-up failure counts and failing times, then reads the effects back
// from the log, the window title and the tray. The helpers that decide when a line is due and how
// a duration reads are checked first, without a window. The fixture then ties one window, session
// and log to one status object, and its tests report failures and recoveries per operation name.
// Failing times are passed in as milliseconds, so no test waits.
constexpr int64_t kSec = 1000;
constexpr int64_t kMin = 60 * kSec;
constexpr int64_t kHour = 60 * kMin;

// The last input is the failing time at which the previous line was logged, -1 for none. Without a
// previous line only the attempt count decides. After that, the next step is the first one past
// the logged time: logged at 62 s, the next is 5 min.
TEST(FailureLineDueTest, ThirdAttemptThenOneFiveFifteenSixtyMinutesThenHourly) {
  struct Case {
    const char* what;
    int failed_attempts;
    int64_t failing_ms;
    int64_t logged_at_ms;
    bool due;
  };
  const Case cases[] = {
      {"1st attempt", 1, 0, -1, false},
      {"2nd attempt", 2, 3 * kSec, -1, false},
      {"3rd attempt matters", 3, 6 * kSec, -1, true},
      {"a 3rd attempt long after the first still gives the first line", 3, 2 * kHour, -1, true},
      {"after the first line, before 1 min", 10, 59 * kSec, 6 * kSec, false},
      {"1 min", 11, kMin, 6 * kSec, true},
      {"after 1 min, before 5", 50, 4 * kMin + 59 * kSec, kMin, false},
      {"5 min", 51, 5 * kMin, kMin + 2 * kSec, true},
      {"15 min", 300, 15 * kMin, 5 * kMin, true},
      {"before 60 min", 1100, 59 * kMin, 15 * kMin, false},
      {"60 min", 1200, 60 * kMin, 15 * kMin, true},
      {"before 2 h", 2000, 119 * kMin, 60 * kMin, false},
      {"2 h", 2400, 2 * kHour, 60 * kMin + kSec, true},
      {"3 h", 3600, 3 * kHour + 2 * kSec, 2 * kHour, true},
      {"a clock jump past several steps: due once", 12, 40 * kMin, 6 * kSec, true},
      {"and the next step is the one past the jump", 13, 59 * kMin, 40 * kMin, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FailureLineDue(c.failed_attempts, c.failing_ms, c.logged_at_ms), c.due);
  }
}

// Each due time is fed back as the logged one; left at -1, every attempt from the third on would
// be due. The steps from 1 min on are multiples of 3 s, so each line lands exactly on its step.
TEST(FailureLineDueTest, ANightOfAttemptsEveryThreeSecondsGivesADozenLines) {
  std::vector<int64_t> logged;
  int64_t logged_at = -1;
  int attempt = 0;
  // The bound is inclusive, as the twelfth line falls exactly at 8 h, 28800 s.
  for (int64_t t = 0; t <= 8 * kHour; t += 3 * kSec) {
    ++attempt;
    if (FailureLineDue(attempt, t, logged_at)) {
      logged_at = t;
      logged.push_back(t / kSec);
    }
  }
  EXPECT_EQ(logged, (std::vector<int64_t>{6, 60, 300, 900, 3600, 7200, 10800, 14400, 18000,
                                          21600, 25200, 28800}));
}

// Durations are cut off, not rounded: 59999 ms still reads as 59 seconds. Zero minutes after whole
// hours are left out, and a negative time reads as zero.
TEST(DurationTextTest, WholeUnits) {
  EXPECT_EQ(DurationText(0), "0秒");
  EXPECT_EQ(DurationText(59 * kSec + 999), "59秒");
  EXPECT_EQ(DurationText(kMin), "1分钟");
  EXPECT_EQ(DurationText(59 * kMin + 59 * kSec), "59分钟");
  EXPECT_EQ(DurationText(kHour + 30 * kSec), "1小时");
  EXPECT_EQ(DurationText(2 * kHour + 5 * kMin), "2小时5分钟");
  EXPECT_EQ(DurationText(-5), "0秒");
}

class ConnectionStatusTest : public testing::Test {
 protected:
  ConnectionStatusTest() { session_.我的求求 = "123456"; }

  // The line before its date-time text (the clock is fixed at a whole day,
  // whose text adds only the date).
  std::string Line(int i) {
    std::string line = log_.Line(i);
    return line.substr(0, line.size() - kDate.size());
  }
  // Attempt n is reported at (n - 1) * ms_each: at 3 s each, attempt 1 fails at 0, attempt 3 at 6
  // s and attempt 21 at 60 s.
  void Fail(const std::string& op, int from, int to, int64_t ms_each) {
    for (int n = from; n <= to; ++n) status_.AttemptFailed(op, n, (n - 1) * ms_each);
  }

  // 2026-12-20 00:00:00 in the program's reckoning.
  platform::ScopedFixedClock clock_{1797724800 - 8 * 3600};
  const std::string kDate = "2026年12月20日";
  MainWindow window_;
  SessionState session_;
  OperationsLog log_{window_.超级列表框4};
  // Members are built in declaration order, so this one must stay below the window, session and
  // log it is given.
  ConnectionStatus status_{window_, session_, log_};
};

TEST_F(ConnectionStatusTest, LinesTitleAndTipFollowTheOperationsThatFail) {
  Fail("刷自己", 1, 2, 3 * kSec);
  EXPECT_EQ(log_.LineCount(), 0) << "two lost replies are not an outage";
  EXPECT_FALSE(status_.interrupted());
  EXPECT_EQ(window_.title(), " Ladlewise");

  Fail("刷自己", 3, 3, 3 * kSec);
  ASSERT_EQ(log_.LineCount(), 1);
  EXPECT_EQ(Line(0), "刷自己：服务器没有回应，已重试3次（6秒），继续重试…");
  EXPECT_EQ(window_.title(), " Ladlewise - 连接中断");
  EXPECT_EQ(status_.TrayTip(), "Ladlewise\r\n登录QQ号：123456\r\n连接中断");

  Fail("读好友", 1, 3, 3 * kSec);
  Fail("刷自己", 4, 21, 3 * kSec);  // to 60 s
  ASSERT_EQ(log_.LineCount(), 3);
  EXPECT_EQ(Line(0), "刷自己：服务器没有回应，已重试21次（1分钟），继续重试…");
  EXPECT_EQ(Line(1).rfind("读好友：", 0), 0u);

  status_.Recovered("刷自己", 63 * kSec);
  EXPECT_EQ(Line(0), "刷自己：已恢复（中断1分钟）");
  EXPECT_TRUE(status_.interrupted()) << "读好友 still fails";
  EXPECT_EQ(window_.title(), " Ladlewise - 连接中断");

  status_.Recovered("读好友", 9 * kSec);
  EXPECT_EQ(Line(0), "读好友：已恢复（中断9秒）");
  EXPECT_FALSE(status_.interrupted());
  EXPECT_EQ(window_.title(), " Ladlewise");
  EXPECT_EQ(status_.TrayTip(), "Ladlewise\r\n登录QQ号：123456");

  // A recovery after failures that never mattered says nothing.
  Fail("菜谱", 1, 2, 3 * kSec);
  status_.Recovered("菜谱", 3 * kSec);
  // Three failure lines and two recoveries. 刷自己 and 读好友 failed at overlapping times, so they make
  // one outage.
  EXPECT_EQ(log_.LineCount(), 5);
  EXPECT_EQ(status_.outages(), 1);
}

TEST_F(ConnectionStatusTest, OneNotificationPerOutageFromTheIconInTheTray) {
  window_.tray.Show("Ladlewise\r\n登录QQ号：123456");  // the window is in the tray
  Fail("刷自己", 1, 3, 3 * kSec);
  EXPECT_EQ(window_.tray.notify_count(), 1);
  EXPECT_EQ(window_.tray.notice_text(), kNotificationText);
  EXPECT_EQ(window_.tray.tip(), "Ladlewise\r\n登录QQ号：123456\r\n连接中断") << "updated in place";
  Fail("刷自己", 4, 400, 3 * kSec);
  Fail("读好友", 1, 50, 3 * kSec);
  status_.WentToTray();
  EXPECT_EQ(window_.tray.notify_count(), 1) << "one per outage, not per attempt or operation";

  status_.Recovered("刷自己", kHour);
  status_.Recovered("读好友", kHour);
  EXPECT_EQ(window_.tray.tip(), "Ladlewise\r\n登录QQ号：123456");
  // Both operations have recovered by now, which is what lets the third failure here open a second
  // outage.
  Fail("刷自己", 1, 3, 3 * kSec);
  EXPECT_EQ(window_.tray.notify_count(), 2) << "a new outage";
  EXPECT_EQ(status_.outages(), 2);
}

TEST_F(ConnectionStatusTest, AnOutageThatBeganWithTheWindowShownIsNotifiedInTheTray) {
  Fail("刷自己", 1, 3, 3 * kSec);
  EXPECT_EQ(window_.tray.notify_count(), 0) << "no icon: the title says it";
  window_.tray.Show(status_.TrayTip());
  status_.WentToTray();
  // The repeated call shows that returning to the tray within one outage does not notify again.
  status_.WentToTray();
  EXPECT_EQ(window_.tray.notify_count(), 1);
}

// The limit is reached at exactly 2 min: 119999 ms tells nothing, 120000 and 123000 are both told.
// A handler must therefore bear several calls in one outage.
TEST_F(ConnectionStatusTest, ALongOutageIsToldAtEveryAttemptPastItsLimit) {
  std::vector<int64_t> told;
  status_.on_long_outage = [&](int64_t ms) { told.push_back(ms); };
  status_.AttemptFailed("读好友", 3, 2 * kMin - 1);
  status_.AttemptFailed("读好友", 4, 2 * kMin);
  status_.AttemptFailed("读好友", 5, 2 * kMin + 3 * kSec);
  EXPECT_EQ(told, (std::vector<int64_t>{2 * kMin, 2 * kMin + 3 * kSec}));
}

}  // namespace
}  // namespace shell
