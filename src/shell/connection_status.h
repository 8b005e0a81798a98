// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the game server can be reached, as the user sees it: one log line
// per failing operation when its failure starts to matter and then at a
// slowing rhythm, the window's title and the tray tip while any operation
// fails, one tray notification per outage, and a line when each one works
// again. The request channels report their attempts (the program wires
// them); nothing here touches the wire.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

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

// The log lines (the date-time text follows them).
std::string FailureLine(const std::string& operation, int failed_attempts, int64_t failing_ms);
std::string RecoveryLine(const std::string& operation, int64_t failing_ms);

inline constexpr char kInterrupted[] = "连接中断";
inline constexpr char kNotificationTitle[] = "Ladlewise";
inline constexpr char kNotificationText[] = "连接中断：游戏服务器没有回应，正在重试";

class ConnectionStatus {
 public:
  // All three must outlive the status. The window's title as it stands now
  // is the one it returns to when every operation works again.
  ConnectionStatus(MainWindow& window, const SessionState& session, OperationsLog& log);
  ConnectionStatus(const ConnectionStatus&) = delete;
  ConnectionStatus& operator=(const ConnectionStatus&) = delete;

  // An attempt of `operation` got no reply: the `failed_attempts`-th in a
  // row, `failing_ms` after the first of them started.
  void AttemptFailed(const std::string& operation, int failed_attempts, int64_t failing_ms);
  // `operation` has a reply again after `failing_ms` of failing.
  void Recovered(const std::string& operation, int64_t failing_ms);

  // Some operation's failure matters now (see kFailuresThatMatter).
  bool interrupted() const { return !runs_.empty(); }
  // Outages so far, the current one included: each begins when the first
  // operation's failure comes to matter and ends when the last one works.
  int outages() const { return outages_; }
  // The tray tip for now: the signed-in QQ number, and the interruption
  // while there is one.
  std::string TrayTip() const;
  // The window went into the tray: an outage that began while it was shown
  // has its notification now.
  void WentToTray();

  // Told once an operation has failed for `after_ms` (at every failed
  // attempt from then on); the program decides what to do.
  int64_t long_outage_after_ms = 2 * 60 * 1000;
  std::function<void(int64_t failing_ms)> on_long_outage;

 private:
  struct Run {
    int64_t logged_at_ms = -1;  // see FailureLineDue
  };
  void Show();
  void NotifyOnce();

  MainWindow& window_;
  const SessionState& session_;
  OperationsLog& log_;
  const std::string title_;
  std::map<std::string, Run> runs_;  // operations whose failure matters
  bool notified_ = false;            // this outage has had its notification
  int outages_ = 0;
};

}  // namespace shell
