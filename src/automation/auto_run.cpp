// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/auto_run.h"

#include "platform/pump.h"
#include "platform/text.h"
#include "shell/log_texts.h"

namespace automation {

namespace {

// Minutes typed into an edit box as a timer period in milliseconds; twenty
// digits must not overflow the product.
int64_t PeriodMs(const platform::EditBox& minutes) { return TimerMinutes(minutes.text()) * 60000; }

}  // namespace

AutoRun::AutoRun(shell::Context shell, restaurant::OwnRefresh& refresh, friends::Visit& visit,
                 RandomSource random)
    : shell_(shell), refresh_(refresh), visit_(visit), random_(std::move(random)) {}

void AutoRun::Toggle() {
  shell::MainWindow& w = shell_.window;
  if (w.按钮1.text() != kStarted) {
    w.按钮1.SetText(kStarted);
    // The patrol's first event comes one period after this click.
    w.时钟1.SetPeriod(PeriodMs(w.编辑框1));
    shell_.log.InsertStamped(shell::FormatLine(shell::LineKind::kAutomaticStarted));
    Scan();
  } else {
    w.按钮1.SetText(kStopped);
    w.时钟2.SetPeriod(0);
    waiting_for_lists_ = false;
    shell_.log.InsertStamped(shell::FormatLine(shell::LineKind::kAutomaticStopped));
  }
}

void AutoRun::ListsShown() {
  if (!waiting_for_lists_ || (lists_on_their_way && lists_on_their_way())) return;
  waiting_for_lists_ = false;
  // The list is shown inside whatever wait its reply ended in; the scan
  // runs from its own timer, as every later scan does, not nested in that
  // reply's handler.
  shell::MainWindow& w = shell_.window;
  if (w.按钮1.text() == kStarted) w.时钟2.SetPeriod(kScanAfterListsMs);
}

void AutoRun::Patrol() {
  shell::MainWindow& w = shell_.window;
  w.时钟1.SetPeriod(0);
  refresh_.Start();
  if (w.destroyed()) return;  // the session ended during the refresh
  shell_.log.InsertStamped(shell::FormatLine(shell::LineKind::kPatrol));
  // Read anew: a changed period takes effect here. 0 switches it off.
  w.时钟1.SetPeriod(PeriodMs(w.编辑框1));
}

void AutoRun::Scan() {
  shell::MainWindow& w = shell_.window;
  const uint64_t scan = ++scans_;
  w.时钟2.SetPeriod(0);
  // The friend list must not be rebuilt under the scan.
  w.按钮11.SetEnabled(false);
  const int rows = w.超级列表框3.RowCount();
  if (rows == 0) {
    w.按钮11.SetEnabled(true);
    // Pressed before the sign-in's lists came (or while a refresh of them
    // is on its way): the scan waits for them. Otherwise scanning resumes
    // only with the next start, and the log says so.
    if (lists_on_their_way && lists_on_their_way()) {
      if (!waiting_for_lists_) shell_.log.InsertStamped(kWaitingForLists);
      waiting_for_lists_ = true;
    } else {
      waiting_for_lists_ = false;
      shell_.log.InsertStamped(kNoFriendToScan);
    }
    return;
  }
  waiting_for_lists_ = false;
  for (int i = 1; i <= rows; ++i) {
    w.超级列表框3.SetCurrentRow(i - 1);
    visit_.Start();
    // The 4 s pause, cut short when the window goes: no one is left to
    // see the rest of the scan.
    platform::PumpUntil([&w] { return w.destroyed(); }, 4000);
    if (w.destroyed()) return;
    if (w.按钮1.text() == kStopped || scan != scans_) {
      // Stopped (or replaced by a newer start) during this visit or pause.
      if (scan == scans_) w.按钮11.SetEnabled(true);
      return;
    }
    // The progress divides by the row count of the moment.
    w.标签26.SetText(ProgressText(i, w.超级列表框3.RowCount()));
  }
  const int64_t minutes = ScanPauseMinutes(w.编辑框2.text(), w.编辑框3.text(), random_);
  w.时钟2.SetPeriod(minutes * 60000);
  shell_.log.InsertStamped(
      shell::FormatLine(shell::LineKind::kScanDone, {std::to_string(minutes)}));
  w.按钮11.SetEnabled(true);
}

}  // namespace automation
