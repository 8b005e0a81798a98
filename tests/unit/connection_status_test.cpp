// SPDX-License-Identifier: GPL-3.0-or-later
// What the user sees of failing requests: the rhythm of the log lines, their
// texts, the connection's states and the moves between them, the title and
// tray tip, one notification per outage.
#include "shell/connection_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/desktop_notice.h"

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

using State = ConnectionState::State;

TEST(OwnLinesTest, EndInTheBlanksEveryOtherLineHasBeforeItsDateTime) {
  for (const std::string& line :
       {FailureLine("刷自己", 3, 6 * kSec), RecoveryLine("刷自己", kHour), SignInOfferLine(2 * kMin),
        std::string(kSignedInAgainLine), std::string(kSignInNotNeededLine)}) {
    // Three blanks, not two or four.
    ASSERT_GT(line.size(), 4u);
    EXPECT_TRUE(line.ends_with("   ")) << line;
    EXPECT_NE(line[line.size() - 4], ' ') << line;
  }
}

TEST(MainTitleTest, TheAccountThenEachProblem) {
  struct Case {
    const char* mark;
    const char* restaurant;
    const char* qq;
    std::vector<std::string> problems;
    const char* title;
  };
  const Case cases[] = {
      {"", "", "", {}, " Ladlewise"},
      {"", "", "123456789", {}, " Ladlewise - 123456789"},
      {"", "荣记", "123456789", {}, " Ladlewise - 荣记（123456789）"},
      {"", "荣记", "123456789", {"连接中断"}, " Ladlewise - 荣记（123456789） - 连接中断"},
      {"练习", "", "", {}, " Ladlewise 练习"},
      {"练习", "小店", "10001", {"连接中断", "日志无法写入"},
       " Ladlewise 练习 - 小店（10001） - 连接中断 - 日志无法写入"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MainTitle(c.mark, c.restaurant, c.qq, c.problems), c.title);
  }
}

class ConnectionStateTest : public testing::Test {
 protected:
  ConnectionStateTest() {
    session_.我的求求 = "123456";
    state_.on_change = [this](State from, State to) {
      changes_.push_back(std::string(ConnectionState::Name(from)) + " -> " +
                         ConnectionState::Name(to));
    };
  }

  // The line before its date-time text (the clock is fixed at a whole day,
  // whose text adds only the date).
  std::string Line(int i) {
    std::string line = log_.Line(i);
    return line.substr(0, line.size() - kDate.size());
  }
  // Attempts `from`..`to` of `op`, each 3 s, the first starting at `at_s`.
  void Fail(const std::string& op, int from, int to, int64_t at_s = 0) {
    for (int n = from; n <= to; ++n) {
      const int64_t start = at_s + (n - from) * 3;
      state_.AttemptFailed({op, n, n * 3 * kSec, Ms(start), 3 * kSec}, Ms(start + 3));
    }
  }
  static uint64_t Ms(int64_t s) { return static_cast<uint64_t>(s * kSec); }

  // 2026-12-20 00:00:00 in the program's reckoning.
  platform::ScopedFixedClock clock_{1797724800 - 8 * 3600};
  const std::string kDate = "2026年12月20日";
  MainWindow window_;
  SessionState session_;
  OperationsLog log_{window_.超级列表框4};
  ConnectionState state_{window_, session_, log_};
  std::vector<std::string> changes_;
};

TEST_F(ConnectionStateTest, TheStatesAndTheirMoves) {
  enum Event { kFail, kReply, kWindowGone, kSignedIn };
  struct Step {
    const char* what;
    Event event;
    const char* op;
    int attempts;
    int64_t failing_s, started_s, counted_s, now_s;
    State after;
    // The newest line after the step; "" when none was added, nullptr when
    // lines of the rhythm may have been.
    const char* line;
  };
  const char* kNone = "";
  const char* kAny = nullptr;
  const Step steps[] = {
      {"a lost reply", kFail, "刷自己", 1, 3, 0, 3, 3, State::kWorking, kNone},
      {"two lost replies are not an outage", kFail, "刷自己", 2, 6, 3, 3, 6, State::kWorking, kNone},
      {"the third is", kFail, "刷自己", 3, 9, 6, 3, 9, State::kFailing,
       "刷自己：服务器没有回应，已重试3次（9秒），继续重试…   "},
      {"a reply of any kind: the server answers", kReply, "读好友", 0, 0, 9, 1, 10,
       State::kWorking, kNone},
      {"an attempt that was out while that reply came proves nothing", kFail, "刷自己", 4, 12, 8,
       3, 11, State::kWorking, kNone},
      {"nor a failure started after it, alone", kFail, "刷自己", 5, 15, 11, 3, 14,
       State::kWorking, kNone},
      {"", kFail, "刷自己", 6, 18, 14, 3, 17, State::kWorking, kNone},
      {"three in a row with no reply anywhere", kFail, "刷自己", 7, 21, 17, 3, 20,
       State::kFailing, kNone},
      {"a long-frozen attempt, replies all around it: no new sign-in", kFail, "读好友", 3, 185,
       5, 3, 190, State::kFailing, "读好友：服务器没有回应，已重试3次（3分钟），继续重试…   "},
      {"the operation that works again has its line", kReply, "读好友", 3, 185, 190, 1, 191,
       State::kWorking, "读好友：已恢复（中断3分钟）   "},
      {"", kFail, "菜谱", 1, 3, 200, 3, 203, State::kWorking, kNone},
      {"", kFail, "菜谱", 2, 6, 203, 3, 206, State::kWorking, kNone},
      {"", kFail, "菜谱", 3, 9, 206, 3, 209, State::kFailing,
       "菜谱：服务器没有回应，已重试3次（9秒），继续重试…   "},
      {"2 minutes that really failed: a new sign-in is offered", kFail, "菜谱", 40, 120, 326, 111,
       329, State::kAskingSignIn, "连接中断已2分钟，登录可能已失效，请在登录窗口重新登录   "},
      {"the window closed without a sign-in", kWindowGone, "", 0, 0, 0, 0, 340, State::kFailing,
       kNone},
      {"once per outage: not asked again within the hour", kFail, "菜谱", 400, 1200, 1300, 600,
       1400, State::kFailing, "菜谱：服务器没有回应，已重试400次（20分钟），继续重试…   "},
      {"an hour after the window, asked again", kFail, "菜谱", 1300, 3900, 3940, 2700, 3943,
       State::kAskingSignIn, "连接中断已57分钟，登录可能已失效，请在登录窗口重新登录   "},
      {"signed in with a new key", kSignedIn, "", 0, 0, 0, 0, 3950, State::kSignedInAgain,
       "已重新登录，继续运行   "},
      {"an attempt sent with the old key says nothing", kFail, "菜谱", 1305, 3960, 3948, 3,
       3960, State::kSignedInAgain, kNone},
      {"the new key's requests fail too: not asked again within the hour", kFail, "菜谱", 1400,
       4500, 4400, 400, 4500, State::kSignedInAgain, kNone},
      {"a reply: working again", kReply, "菜谱", 1400, 4500, 4500, 1, 4501, State::kWorking,
       "菜谱：已恢复（中断1小时15分钟）   "},
      {"a new outage", kFail, "刷自己", 8, 24, 5000, 3, 5003, State::kWorking, kNone},
      {"", kFail, "刷自己", 9, 27, 5003, 3, 5006, State::kWorking, kNone},
      {"", kFail, "刷自己", 10, 30, 5006, 3, 5009, State::kFailing, kNone},
      {"asked at once in it", kFail, "刷自己", 50, 150, 5009, 130, 5150, State::kAskingSignIn,
       "连接中断已2分钟，登录可能已失效，请在登录窗口重新登录   "},
      {"the requests come back while the window is open", kReply, "刷自己", 50, 150, 5150, 1,
       5151, State::kWorking, "连接已恢复，重新登录窗口已关闭   "},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const int lines = log_.LineCount();
    const ConnectionState::Attempt a{s.op, s.attempts, s.failing_s * kSec, Ms(s.started_s),
                                     s.counted_s * kSec};
    switch (s.event) {
      case kFail:
        state_.AttemptFailed(a, Ms(s.now_s));
        break;
      case kReply:
        state_.Replied(a, Ms(s.now_s));
        break;
      case kWindowGone:
        state_.SignInWindowGone(Ms(s.now_s));
        break;
      case kSignedIn:
        state_.SignedInAgain(Ms(s.now_s));
        break;
    }
    EXPECT_EQ(std::string(ConnectionState::Name(state_.state())), ConnectionState::Name(s.after));
    if (s.line == kAny) continue;
    if (*s.line) {
      ASSERT_GT(log_.LineCount(), lines);
      EXPECT_EQ(Line(0), s.line);
    } else {
      EXPECT_EQ(log_.LineCount(), lines) << Line(0);
    }
  }
  EXPECT_EQ(state_.outages(), 4);
  EXPECT_EQ(changes_.size(), 13u);
  EXPECT_EQ(changes_.back(), "asking for a new sign-in -> working");
}

TEST_F(ConnectionStateTest, TitleAndTipFollowTheStateAndTheOtherSources) {
  EXPECT_EQ(window_.title(), " Ladlewise");
  state_.Refresh();
  EXPECT_EQ(window_.title(), " Ladlewise - 123456");
  window_.标签2.SetText("荣记");
  Fail("刷自己", 1, 3);
  EXPECT_EQ(window_.title(), " Ladlewise - 荣记（123456） - 连接中断");
  EXPECT_EQ(state_.TrayTip(), "Ladlewise\r\n登录QQ号：123456\r\n餐厅：荣记\r\n连接中断");

  state_.ReportFailing("日志无法写入", "日志文件无法写入   ");
  state_.ReportFailing("日志无法写入", "日志文件无法写入   ");
  EXPECT_EQ(Line(0), "日志文件无法写入   ");
  EXPECT_EQ(log_.LineCount(), 2) << "one line while it fails";
  EXPECT_EQ(window_.title(), " Ladlewise - 荣记（123456） - 连接中断 - 日志无法写入");

  state_.Replied({"刷自己", 3, 9 * kSec, Ms(9), 0}, Ms(10));
  EXPECT_EQ(window_.title(), " Ladlewise - 荣记（123456） - 日志无法写入")
      << "a reply does not mend the file";
  state_.ReportRecovered("日志无法写入", "日志文件恢复写入   ");
  state_.ReportRecovered("日志无法写入", "日志文件恢复写入   ");
  EXPECT_EQ(Line(0), "日志文件恢复写入   ");
  EXPECT_EQ(log_.LineCount(), 4);
  EXPECT_EQ(window_.title(), " Ladlewise - 荣记（123456）");

  state_.SetTitleMark("练习");
  EXPECT_EQ(window_.title(), " Ladlewise 练习 - 荣记（123456）");
  EXPECT_EQ(state_.TrayTip(), "Ladlewise 练习\r\n登录QQ号：123456\r\n餐厅：荣记");
}

TEST_F(ConnectionStateTest, OneNotificationPerOutageFromTheIconInTheTray) {
  window_.tray.Show("Ladlewise\r\n登录QQ号：123456");  // the window is in the tray
  Fail("刷自己", 1, 3);
  EXPECT_EQ(window_.tray.notify_count(), 1);
  EXPECT_EQ(window_.tray.notice_text(), kNotificationText);
  EXPECT_EQ(window_.tray.tip(), "Ladlewise\r\n登录QQ号：123456\r\n连接中断") << "updated in place";
  Fail("刷自己", 4, 30, 9);
  Fail("读好友", 1, 20, 9);
  state_.WentToTray();
  EXPECT_EQ(window_.tray.notify_count(), 1) << "one per outage, not per attempt or operation";

  state_.Replied({"刷自己", 30, kHour, Ms(100), 0}, Ms(101));
  EXPECT_EQ(window_.tray.tip(), "Ladlewise\r\n登录QQ号：123456");
  Fail("刷自己", 1, 3, 200);
  EXPECT_EQ(window_.tray.notify_count(), 2) << "a new outage";
  EXPECT_EQ(state_.outages(), 2);
}

TEST_F(ConnectionStateTest, AnOutageThatBeganWithTheWindowShownIsNotifiedInTheTray) {
  Fail("刷自己", 1, 3);
  EXPECT_EQ(window_.tray.notify_count(), 0) << "no icon: the title says it";
  window_.tray.Show(state_.TrayTip());
  state_.WentToTray();
  state_.WentToTray();
  EXPECT_EQ(window_.tray.notify_count(), 1);
}

TEST_F(ConnectionStateTest, WithoutATrayTheDesktopIsToldOncePerOutageAndOfTheNewSignIn) {
  std::vector<std::string> shown;
  const auto probe = platform::SetTrayHostProbe([] { return false; });
  const auto sender = platform::SetDesktopNoticeSender(
      [&shown](const std::string&, const std::string& text) {
        shown.push_back(text);
        return true;
      });
  Fail("刷自己", 1, 3);
  Fail("刷自己", 4, 60, 9);  // past 2 minutes
  ASSERT_EQ(state_.state(), State::kAskingSignIn);
  state_.SignInWindowGone(Ms(300));
  Fail("刷自己", 61, 70, 300);
  EXPECT_EQ(shown, (std::vector<std::string>{kNotificationText, kSignInNotificationText}));
  platform::SetDesktopNoticeSender(sender);
  platform::SetTrayHostProbe(probe);
}

}  // namespace
}  // namespace shell
