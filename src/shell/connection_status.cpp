// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/connection_status.h"

#include "platform/controls.h"
#include "platform/desktop_notice.h"
#include "platform/text.h"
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
  return FormatLine(LineKind::kOutage,
                    {operation, "已重试" + std::to_string(failed_attempts) + "次（" +
                                    DurationText(failing_ms) + "），继续重试…" + kLineEnd});
}

std::string RecoveryLine(const std::string& operation, int64_t failing_ms) {
  return FormatLine(LineKind::kRecovered,
                    {operation, "（中断" + DurationText(failing_ms) + "）" + kLineEnd});
}

std::string SignInOfferLine(int64_t failing_ms) {
  return "连接中断已" + DurationText(failing_ms) + "，登录可能已失效，请在登录窗口重新登录" +
         kLineEnd;
}

std::string MainTitle(const std::string& mark, const std::string& restaurant, const std::string& qq,
                      const std::vector<std::string>& problems) {
  std::string title = " Ladlewise";
  if (!mark.empty()) title += " " + mark;
  if (!qq.empty()) title += " - " + (restaurant.empty() ? qq : restaurant + "（" + qq + "）");
  for (const std::string& problem : problems) title += " - " + problem;
  return title;
}

const char* ConnectionState::Name(State state) {
  switch (state) {
    case State::kWorking:
      return "working";
    case State::kFailing:
      return "failing";
    case State::kAskingSignIn:
      return "asking for a new sign-in";
    case State::kSignedInAgain:
      return "signed in again";
  }
  return "?";
}

ConnectionState::ConnectionState(MainWindow& window, const SessionState& session,
                                 OperationsLog& log)
    : window_(window), session_(session), log_(log) {}

void ConnectionState::AttemptFailed(const Attempt& a, uint64_t now_ms) {
  // Sent with the key a new sign-in has replaced: its silence says nothing
  // about the new one, and a line about it would follow "已重新登录".
  if (signed_in_again_ && a.started_ms < signed_in_at_ms_) return;
  Run& run = runs_[a.operation];
  if (FailureLineDue(a.failed_attempts, a.failing_ms, run.logged_at_ms)) {
    run.matters = true;
    run.logged_at_ms = a.failing_ms;
    log_.InsertStamped(FailureLine(a.operation, a.failed_attempts, a.failing_ms));
  }
  // A reply of any kind that came while this attempt was out contradicts
  // it: the server answered, only this request did not get through.
  if (any_reply_ && a.started_ms < last_reply_ms_) {
    run.uncontradicted = 0;
    run.uncontradicted_ms = 0;
    return;
  }
  ++run.uncontradicted;
  run.uncontradicted_ms += a.counted_ms;

  if (state_ == State::kWorking && run.uncontradicted >= kFailuresThatMatter) {
    Enter(State::kFailing);
  }
  if ((state_ == State::kFailing || state_ == State::kSignedInAgain) &&
      run.uncontradicted_ms >= ask_after_ms &&
      (!asked_in_outage_ || now_ms - window_gone_ms_ >= static_cast<uint64_t>(kAskAgainAfterMs))) {
    asked_in_outage_ = true;
    asked_after_ms_ = run.uncontradicted_ms;
    log_.InsertStamped(SignInOfferLine(run.uncontradicted_ms));
    Enter(State::kAskingSignIn);
  }
}

void ConnectionState::Replied(const Attempt& a, uint64_t now_ms) {
  last_reply_ms_ = now_ms;
  any_reply_ = true;
  auto run = runs_.find(a.operation);
  if (run != runs_.end()) {
    // Failures that never mattered end without a word.
    if (run->second.matters) log_.InsertStamped(RecoveryLine(a.operation, a.failing_ms));
    runs_.erase(run);
  }
  for (auto& [operation, other] : runs_) {
    other.uncontradicted = 0;
    other.uncontradicted_ms = 0;
  }
  if (state_ == State::kAskingSignIn) log_.InsertStamped(kSignInNotNeededLine);
  if (state_ != State::kWorking) {
    Enter(State::kWorking);
  } else {
    // The reply may have shown the restaurant's name (the own refresh).
    Show();
  }
}

void ConnectionState::SignInWindowGone(uint64_t now_ms) {
  window_gone_ms_ = now_ms;
  if (state_ == State::kAskingSignIn) Enter(State::kFailing);
}

void ConnectionState::SignedInAgain(uint64_t now_ms) {
  signed_in_again_ = true;
  signed_in_at_ms_ = now_ms;
  window_gone_ms_ = now_ms;
  for (auto& [operation, run] : runs_) {
    run.uncontradicted = 0;
    run.uncontradicted_ms = 0;
  }
  log_.InsertStamped(kSignedInAgainLine);
  if (state_ != State::kWorking) Enter(State::kSignedInAgain);
}

void ConnectionState::ReportFailing(const std::string& source, const std::string& line) {
  if (failing_sources_.count(source)) return;
  failing_sources_[source] = true;
  log_.InsertStamped(line);
  Show();
  Notify(line);
}

void ConnectionState::ReportRecovered(const std::string& source, const std::string& line) {
  if (failing_sources_.erase(source) == 0) return;
  log_.InsertStamped(line);
  Show();
}

void ConnectionState::Enter(State next) {
  const State from = state_;
  if (from == next) return;
  state_ = next;
  if (from == State::kWorking) {
    ++outages_;
    asked_in_outage_ = false;
    notified_ = false;
  }
  Show();
  if (from == State::kWorking) NotifyOutage();
  if (next == State::kAskingSignIn) Notify(kSignInNotificationText);
  if (on_change) on_change(from, next);
}

void ConnectionState::SetTitleMark(std::string mark) {
  mark_ = std::move(mark);
  Show();
}

std::string ConnectionState::Title() const {
  std::vector<std::string> problems;
  if (interrupted()) problems.push_back(kInterrupted);
  for (const auto& [source, failing] : failing_sources_) problems.push_back(source);
  return MainTitle(mark_, platform::TrimBlanks(window_.标签2.text()),
                   platform::TrimBlanks(session_.我的求求), problems);
}

std::string ConnectionState::TrayTip() const {
  std::string tip = "Ladlewise";
  if (!mark_.empty()) tip += " " + mark_;
  tip += "\r\n登录QQ号：" + session_.我的求求;
  const std::string restaurant = platform::TrimBlanks(window_.标签2.text());
  if (!restaurant.empty()) tip += "\r\n餐厅：" + restaurant;
  if (interrupted()) tip += std::string("\r\n") + kInterrupted;
  for (const auto& [source, failing] : failing_sources_) tip += "\r\n" + source;
  return tip;
}

void ConnectionState::WentToTray() {
  if (interrupted()) NotifyOutage();
}

void ConnectionState::Show() {
  const std::string title = Title();
  if (window_.title() != title) window_.SetTitle(title);
  // The icon is updated in place where it stands; it is put there only by
  // minimising.
  if (window_.tray.visible() && window_.tray.tip() != TrayTip()) window_.tray.Show(TrayTip());
}

void ConnectionState::NotifyOutage() {
  if (notified_ || !interrupted()) return;
  // The notification comes from the icon while the window is in the tray;
  // an outage that begins while the window is shown is in its title, and
  // notified if the window goes to the tray before it ends. Without a tray
  // the desktop's notification service tells it, once.
  if (window_.tray.visible()) {
    notified_ = true;
    window_.tray.Notify(kNotificationTitle, kNotificationText);
  } else if (!platform::TrayHostAvailable()) {
    notified_ = platform::ShowDesktopNotice(kNotificationTitle, kNotificationText);
  }
}

void ConnectionState::Notify(const std::string& text) {
  if (window_.tray.visible()) {
    window_.tray.Notify(kNotificationTitle, text);
  } else if (!platform::TrayHostAvailable()) {
    platform::ShowDesktopNotice(kNotificationTitle, text);
  }
}

void ShowFailuresOf(LogFile& file, ConnectionState& state) {
  file.on_failing = [&file, &state](const std::string& why) {
    state.ReportFailing(kLogFailingSource, LogFailingLine(file.AccountFolder(), why));
  };
  file.on_recovered = [&state](std::size_t written_late, std::size_t lost) {
    state.ReportRecovered(kLogFailingSource, LogRecoveredLine(written_late, lost));
  };
}

}  // namespace shell
