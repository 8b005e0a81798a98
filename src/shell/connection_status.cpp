// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/connection_status.h"

#include "shell/tray.h"
#include "shell/log_texts.h"

namespace shell {

namespace {

constexpr int64_t kMinuteMs = 60 * 1000;
constexpr int64_t kHourMs = 60 * kMinuteMs;

// The steps after the first line, in minutes of failing; hourly after the
// last.
constexpr int64_t kStepsMin[] = {1, 5, 15, 60};

// The first step that lies past `ms`.
int64_t NextStepMs(int64_t ms) {
  for (int64_t step : kStepsMin) {
    if (step * kMinuteMs > ms) return step * kMinuteMs;
  }
  return (ms / kHourMs + 1) * kHourMs;
}

}  // namespace

bool FailureLineDue(int failed_attempts, int64_t failing_ms, int64_t logged_at_ms) {
  if (logged_at_ms < 0) return failed_attempts >= kFailuresThatMatter;
  return failing_ms >= NextStepMs(logged_at_ms);
}

std::string DurationText(int64_t ms) {
  if (ms < 0) ms = 0;
  if (ms < kMinuteMs) return std::to_string(ms / 1000) + "秒";
  if (ms < kHourMs) return std::to_string(ms / kMinuteMs) + "分钟";
  const int64_t minutes = ms % kHourMs / kMinuteMs;
  return std::to_string(ms / kHourMs) + "小时" +
         (minutes ? std::to_string(minutes) + "分钟" : std::string());
}

std::string FailureLine(const std::string& operation, int failed_attempts, int64_t failing_ms) {
  return FormatLine(LineKind::kOutage, {operation, "已重试" + std::to_string(failed_attempts) + "次（" +
                                                      DurationText(failing_ms) + "），继续重试…"});
}

std::string RecoveryLine(const std::string& operation, int64_t failing_ms) {
  return FormatLine(LineKind::kRecovered, {operation, "（中断" + DurationText(failing_ms) + "）"});
}

ConnectionStatus::ConnectionStatus(MainWindow& window, const SessionState& session,
                                   OperationsLog& log)
    : window_(window), session_(session), log_(log), title_(window.title()) {}

void ConnectionStatus::AttemptFailed(const std::string& operation, int failed_attempts,
                                     int64_t failing_ms) {
  auto run = runs_.find(operation);
  const int64_t logged_at = run == runs_.end() ? -1 : run->second.logged_at_ms;
  if (FailureLineDue(failed_attempts, failing_ms, logged_at)) {
    const bool began = runs_.empty();
    runs_[operation].logged_at_ms = failing_ms;
    log_.InsertStamped(FailureLine(operation, failed_attempts, failing_ms));
    if (began) {
      ++outages_;
      notified_ = false;
      Show();
      NotifyOnce();
    }
  }
  if (failing_ms >= long_outage_after_ms && on_long_outage) on_long_outage(failing_ms);
}

void ConnectionStatus::Recovered(const std::string& operation, int64_t failing_ms) {
  // Failures that never mattered end without a word.
  if (runs_.erase(operation) == 0) return;
  log_.InsertStamped(RecoveryLine(operation, failing_ms));
  if (runs_.empty()) Show();
}

std::string ConnectionStatus::TrayTip() const {
  std::string tip = shell::TrayTip(session_);
  if (interrupted()) tip += std::string("\r\n") + kInterrupted;
  return tip;
}

void ConnectionStatus::WentToTray() { NotifyOnce(); }

void ConnectionStatus::Show() {
  window_.SetTitle(interrupted() ? title_ + " - " + kInterrupted : title_);
  // The icon is updated in place where it stands; it is put there only by
  // minimising.
  if (window_.tray.visible()) window_.tray.Show(TrayTip());
}

void ConnectionStatus::NotifyOnce() {
  // The notification comes from the icon, which is there only while the
  // window is in the tray; an outage that begins while the window is shown
  // is in its title, and notified if the window goes to the tray before it
  // ends.
  if (notified_ || !interrupted() || !window_.tray.visible()) return;
  notified_ = true;
  window_.tray.Notify(kNotificationTitle, kNotificationText);
}

}  // namespace shell
