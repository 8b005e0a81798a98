#include "automation/auto_run.h"

#include "platform/pump.h"
#include "platform/text.h"

namespace automation {

namespace {

// Minutes typed into an edit box as a timer period in milliseconds.
int64_t PeriodMs(const platform::EditBox& minutes) {
  return platform::ToInt64(minutes.text()) * 60000;
}

}  // namespace

AutoRun::AutoRun(shell::Context shell, std::function<void()> refresh, std::function<void()> visit,
                 RandomSource random)
    : shell_(shell),
      refresh_(std::move(refresh)),
      visit_(std::move(visit)),
      random_(std::move(random)) {}

void AutoRun::Toggle() {
  shell::MainWindow& w = shell_.window;
  if (w.按钮1.text() != kStarted) {
    w.按钮1.SetText(kStarted);
    // The patrol's first event comes one period after this click.
    w.时钟1.SetPeriod(PeriodMs(w.编辑框1));
    Scan();
  } else {
    w.按钮1.SetText(kStopped);
    w.时钟2.SetPeriod(0);
  }
}

void AutoRun::Patrol() {
  shell::MainWindow& w = shell_.window;
  w.时钟1.SetPeriod(0);
  if (refresh_) refresh_();
  shell_.log.InsertStamped(kPatrolLine);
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
    // Scanning resumes only with the next start.
    w.按钮11.SetEnabled(true);
    return;
  }
  for (int i = 1; i <= rows; ++i) {
    w.超级列表框3.SetCurrentRow(i - 1);
    if (visit_) visit_();
    platform::PumpWait(4000000);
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
  shell_.log.InsertStamped("所有好友扫描完成 请等待" + std::to_string(minutes) +
                           "分钟后自动刷新 ！   ");
  w.按钮11.SetEnabled(true);
}

}  // namespace automation
