// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the game server can be reached, as the user sees it, as one state
// with named states and the moves between them:
//
//   working ──(3 attempts of one request in a row fail, no reply anywhere
//              since they started)──> failing
//   failing ──(one request's attempts have really failed for 2 minutes,
//              no reply anywhere since)──> asking for a new sign-in
//   asking  ──(the login window is closed without a sign-in)──> failing
//   asking  ──(signed in with a new key)──> signed in again
//   signed in again ──(2 more minutes of real failures, an hour after the
//              last window)──> asking
//   any     ──(any request of any kind gets a reply)──> working
//
// A reply of any kind contradicts every failure that was under way while
// it came: the server answers, the session key is alive, so the connection
// is working again, whatever single request still waits for its own. The
// log has one line per failing operation when its failure starts to matter
// and then at a slowing rhythm, and one when it works again; the window's
// title and the tray tip say "连接中断" while failing; one notification per
// outage (from the tray icon, or the desktop's notification service where
// there is no tray). The request channels report their attempts (the
// program wires them) and the new sign-in observes the state; nothing here
// touches the wire.
//
// Other parts of the program that can fail for a while (a log file that
// cannot be written) report through ReportFailing/ReportRecovered: a line,
// the title and the tray tip name them until they recover.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/log_file.h"
#include "shell/main_window.h"
#include "shell/operations_log.h"
#include "shell/session_state.h"

namespace shell {

// An operation's failure starts to matter at its 3rd attempt in a row
// without a reply: one or two lost replies are a busy network, not an
// outage.
inline constexpr int kFailuresThatMatter = 3;

// Whether a failing operation's attempt should be logged. `logged_at_ms`:
// how long it had been failing when its last line was written, -1 while
// none has been. The first line comes at the kFailuresThatMatter-th attempt;
// then one at the first attempt past 1, 5, 15 and 60 minutes of failing,
// and past every further full hour. A clock that jumps past several steps
// gives one line, not one per step.
bool FailureLineDue(int failed_attempts, int64_t failing_ms, int64_t logged_at_ms);

// "N秒", "N分钟", "N小时" or "N小时M分钟": how long, in whole units, for
// the log.
std::string DurationText(int64_t ms);

// The blanks between the program's own lines and their date-time text, as
// the operations' lines have them.
inline constexpr char kLineEnd[] = "   ";

// The log lines (the date-time text follows them).
std::string FailureLine(const std::string& operation, int failed_attempts, int64_t failing_ms);
std::string RecoveryLine(const std::string& operation, int64_t failing_ms);
std::string SignInOfferLine(int64_t failing_ms);
inline constexpr char kSignedInAgainLine[] = "已重新登录，继续运行   ";
inline constexpr char kSignInNotNeededLine[] = "连接已恢复，重新登录窗口已关闭   ";

inline constexpr char kInterrupted[] = "连接中断";
inline constexpr char kNotificationTitle[] = "Ladlewise";
inline constexpr char kNotificationText[] = "连接中断：游戏服务器没有回应，正在重试";
inline constexpr char kSignInNotificationText[] =
    "连接中断，登录可能已失效：请在登录窗口输入验证码重新登录";

// The main window's title: " Ladlewise", the practice mark after it (" 练习"
// when `mark` is "练习"), then once signed in " - " and the account
// ("荣记（123456789）", or the QQ number alone while the restaurant's name is
// not known yet), then " - " and each problem.
std::string MainTitle(const std::string& mark, const std::string& restaurant, const std::string& qq,
                      const std::vector<std::string>& problems);

class ConnectionState {
 public:
  enum class State { kWorking, kFailing, kAskingSignIn, kSignedInAgain };
  static const char* Name(State state);

  // One attempt as a request channel reports it (see
  // protocol::AttemptReport); times are program-clock ticks.
  struct Attempt {
    std::string operation;
    int failed_attempts = 0;  // in a row; for a reply: before it
    int64_t failing_ms = 0;   // the run's real failing time so far
    uint64_t started_ms = 0;  // when this attempt started
    int64_t counted_ms = 0;   // this attempt's share of failing_ms
  };

  // All three must outlive the state. The restaurant's name is read from
  // the window (标签2) whenever the title is made.
  ConnectionState(MainWindow& window, const SessionState& session, OperationsLog& log);
  ConnectionState(const ConnectionState&) = delete;
  ConnectionState& operator=(const ConnectionState&) = delete;

  // The request channels' reports, told at `now_ms`.
  void AttemptFailed(const Attempt& attempt, uint64_t now_ms);
  void Replied(const Attempt& attempt, uint64_t now_ms);

  // The new sign-in's window went without a sign-in.
  void SignInWindowGone(uint64_t now_ms);
  // A sign-in there gave the session a new key: attempts that started
  // before this carried the old one and say nothing about the new.
  void SignedInAgain(uint64_t now_ms);

  // Another part of the program fails: `source` (a few words, e.g.
  // "日志无法写入") goes into the title and the tray tip until it recovers,
  // `line` into the log once. A source already failing says nothing new.
  void ReportFailing(const std::string& source, const std::string& line);
  // It works again: `line` into the log once, if it was failing.
  void ReportRecovered(const std::string& source, const std::string& line);

  State state() const { return state_; }
  // The game server does not answer (any state but working).
  bool interrupted() const { return state_ != State::kWorking; }
  // Outages so far, the current one included: each begins when the state
  // leaves working and ends when it comes back.
  int outages() const { return outages_; }

  // The practice mark of the titles ("练习"; empty for the real program).
  void SetTitleMark(std::string mark);
  const std::string& title_mark() const { return mark_; }
  // Makes the title and the tray tip anew (after the sign-in, or when the
  // restaurant's name may have changed).
  void Refresh() { Show(); }
  std::string Title() const;
  // The tray tip: the program, the signed-in QQ number, the restaurant,
  // then the interruption and each problem.
  std::string TrayTip() const;
  // The window went into the tray: an outage that began while it was shown
  // has its notification now.
  void WentToTray();

  // Told at every change of state, after the lines and the title.
  std::function<void(State from, State to)> on_change;

  // The real failing time after which a new sign-in is offered, and the
  // hour after a window before another is.
  int64_t ask_after_ms = 2 * 60 * 1000;
  static constexpr int64_t kAskAgainAfterMs = 60 * 60 * 1000;
  // How long the requests had really failed when the sign-in was offered.
  int64_t asked_after_ms() const { return asked_after_ms_; }

 private:
  struct Run {
    bool matters = false;       // its first line has been written
    int64_t logged_at_ms = -1;  // see FailureLineDue
    // Attempts in a row, and their time, that no reply contradicted.
    int uncontradicted = 0;
    int64_t uncontradicted_ms = 0;
  };
  void Enter(State next);
  void Show();
  // One notification per outage: from the tray icon while the window is
  // there, else outside the window where there is no tray.
  void NotifyOutage();
  void Notify(const std::string& text);

  MainWindow& window_;
  const SessionState& session_;
  OperationsLog& log_;
  std::string mark_;
  State state_ = State::kWorking;
  std::map<std::string, Run> runs_;  // operations with failed attempts
  std::map<std::string, bool> failing_sources_;
  uint64_t last_reply_ms_ = 0;
  bool any_reply_ = false;
  uint64_t signed_in_at_ms_ = 0;
  bool signed_in_again_ = false;
  bool asked_in_outage_ = false;
  uint64_t window_gone_ms_ = 0;
  int64_t asked_after_ms_ = 0;
  bool notified_ = false;  // this outage has had its notification
  int outages_ = 0;
};

// Shows `file`'s failures as a failing request is shown: its failing and
// recovery lines through `state` (the line, the title, the tray). Both must
// outlive the file's use; the file's tellers are replaced.
void ShowFailuresOf(LogFile& file, ConnectionState& state);

}  // namespace shell
