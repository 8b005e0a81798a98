// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/stats_page.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>

#include "platform/text.h"
#include "platform/whole_file.h"
#include "shell/log_file.h"
#include "stats/day_summary.h"

namespace stats {

namespace {

// Turns the log's daily files into the text and charts of one tab, and keeps them current while
// that tab is in view. Open rebuilds all the days through a cache of files already read, copies
// the newest day out as the live one, and Show draws from those copies. Each line the log reports
// goes to OnLine, which counts it for the run and, if the tab is showing, adds it to the live day
// and redraws. Open has to run before a line can reach the charts.
constexpr int64_t kDaySeconds = 24 * 60 * 60;

std::string Number(int64_t n) { return std::to_string(n); }

// Minutes of a day as hours to a tenth: "1.5".
std::string HoursText(int64_t minutes) {
  const int64_t tenths = (minutes * 10 + 30) / 60;
  return Number(tenths / 10) + (tenths % 10 ? "." + Number(tenths % 10) : "");
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  struct stat st{};
  if (fstat(fd, &st) == 0 && st.st_size > 0) text.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  // The size from fstat is only a first guess, as the end shows when read returns 0. A 1000-byte
  // file fills its buffer, grows it to 66536, reads 0 and is cut back to 1000. A read error also
  // ends the loop and keeps what came before it.
  for (;;) {
    if (got == text.size()) text.resize(text.size() + 65536);  // grew meanwhile
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  text.resize(got);
  return text;
}

StatsPage::StatsPage(shell::Context shell) : shell_(shell) {}

bool StatsPage::shown() const { return shell_.window.选择夹1.current() == kPage; }

namespace {

struct FileState {
  int64_t size = -1;  // -1: no file
  int64_t changed_ns = -1;
};

FileState StateOf(const std::string& path) {
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) return {};
  return {static_cast<int64_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Replaces the summary at `path` whole (a reader never sees half of it);
// a summary that cannot be written is counted anew next time.
void WriteSummary(const std::string& path, const std::string& text) {
  platform::ReplaceFileWhole(path, text, platform::Durability::kRenamed);
}

}  // namespace

void StatsPage::Open() {
  const std::string folder = shell_.log.FileFolder();
  const int64_t now = platform::EpochSecondsNow();
  days_.assign(kDays, Figures{});
  day_names_.assign(kDays, std::string());
  day_titles_.assign(kDays, std::string());
  // The summary is read at the first opening for a folder; after that, what
  // this page counted is the newer.
  if (folder != counted_folder_) {
    counted_folder_ = folder;
    today_size_ = today_changed_ns_ = -1;  // another account's today
    counted_ = folder.empty() ? CountedDays{}
                              : ReadSummaryText(ReadWholeFile(folder + "/" + kSummaryName));
  }
  CountedDays shown;
  bool counted_anew = false;
  for (int i = 0; i < kDays; ++i) {
    const int64_t moment = now - static_cast<int64_t>(kDays - 1 - i) * kDaySeconds;
    const platform::LocalMoment date = platform::LocalMomentOf(moment);
    // The day of the month is enough under a bar; the month shows on the 1st.
    day_names_[i] = date.day == 1 || i == 0 ? Number(date.month) + "/" + Number(date.day)
                                            : Number(date.day);
    day_titles_[i] = Number(date.month) + "月" + Number(date.day) + "日";
    if (folder.empty()) continue;  // no files: days without work
    const std::string name = shell::LogFile::FileName(moment);
    const std::string path = folder + "/" + name;
    const FileState file = StateOf(path);
    if (i == kDays - 1) {
      // Today's file is still being written: read whenever it changed.
      if (today_file_ != name || file.size != today_size_ || file.changed_ns != today_changed_ns_) {
        today_ = DayFigures{};
        if (file.size >= 0) today_.AddText(ReadWholeFile(path));
        today_file_ = name;
        today_size_ = file.size;
        today_changed_ns_ = file.changed_ns;
      }
      days_[i] = today_.Total();
      continue;
    }
    if (file.size < 0) continue;  // no file: a day without work
    auto known = counted_.find(name);
    if (known == counted_.end() || known->second.size != file.size ||
        known->second.changed_ns != file.changed_ns) {
      DayFigures day;
      day.AddText(ReadWholeFile(path));
      known = counted_.insert_or_assign(name, CountedDay{file.size, file.changed_ns, day.Total()}).first;
      counted_anew = true;
    }
    days_[i] = known->second.total;
    shown.insert(*known);
  }
  if (folder.empty()) {
    today_ = DayFigures{};
    today_file_.clear();
  }
  // Days that left the last 30 are not kept.
  if (shown.size() != counted_.size()) counted_anew = true;
  counted_ = std::move(shown);
  if (counted_anew && !folder.empty()) WriteSummary(folder + "/" + kSummaryName, SummaryText(counted_));
  Show();
}

void StatsPage::OnLine(const std::string& line) {
  const LogLine read = ReadLogLine(line);
  if (read.kind == LineKind::kVisit) ++run_visits_;
  if (read.kind == LineKind::kMeal) ++run_meals_;
  // Hidden, the page only counts: opening it shows the totals anew, and a
  // label rewritten for every line of a night would cost a repaint each.
  if (!shown() || days_.empty()) return;
  // A new day began while the page was shown: read the days anew.
  if (shell::LogFile::FileName(platform::EpochSecondsNow()) != today_file_) {
    Open();
    return;
  }
  // Only the last day can change here; the other 29 keep their totals from Open.
  today_.Add(read);
  days_.back() = today_.Total();
  Show();
}

void StatsPage::ShowTotals() {
  const shell::SessionState& s = shell_.session;
  shell_.window.统计合计.SetText("本次运行：经验+" + s.今经验 + " 金币+" + s.今金币 + " 拜访" +
                                 Number(run_visits_) + "次 蹭饭" + Number(run_meals_) + "次");
}

void StatsPage::Show() {
  ShowTotals();
  const Figures t = today_.Total();
  std::string line = "今日：经验+" + Number(t.experience) + " 金币+" + Number(t.coins) + " 拜访" +
                     Number(t.visits) + " 蹭饭" + Number(t.meals) + " 扫垃圾" +
                     Number(t.cleanings()) + " 挂机" + HoursText(t.automatic_minutes) + "小时";
  // The rarer figures only when there are some: the line must fit its label.
  auto some = [&line](const char* name, int64_t n, const char* unit = "") {
    if (n > 0) line += std::string(" ") + name + Number(n) + unit;
  };
  some("加食材", t.top_ups);
  some("购买", t.purchases);
  if (t.purchase_cost > 0) line += "(" + Number(t.purchase_cost) + "大洋)";
  some("雇佣", t.hires);
  some("解雇", t.dismissals);
  some("中断", t.outage_minutes, "分钟");
  shell_.window.统计今日合计.SetText(line);

  using Series = platform::Chart::Series;
  using Style = platform::Chart::Style;
  // One colour per series across both charts (places in the chart palette).
  enum Colour { kExperience, kCoins, kVisits, kMeals, kCleanings };
  constexpr double kNotYet = std::numeric_limits<double>::quiet_NaN();
  const int hour_now = platform::LocalMomentOf(platform::EpochSecondsNow()).hour;
  std::vector<std::string> hours, hour_titles;
  Series exp{"经验", Style::kBars, {}, kExperience}, coins{"金币", Style::kBars, {}, kCoins};
  Series visits{"拜访", Style::kLine, {}, kVisits};
  for (int h = 0; h < 24; ++h) {
    const Figures f = today_.Hour(h);
    hours.push_back(Number(h));
    hour_titles.push_back(Number(h) + "时");
    // The hours still to come have no figures yet, not figures of 0.
    const bool come = h <= hour_now;
    exp.values.push_back(come ? static_cast<double>(f.experience) : kNotYet);
    coins.values.push_back(come ? static_cast<double>(f.coins) : kNotYet);
    visits.values.push_back(come ? static_cast<double>(f.visits) : kNotYet);
  }
  shell_.window.统计今日.SetData(std::move(hours), {exp, coins, visits}, std::move(hour_titles));

  Series day_exp{"经验", Style::kBars, {}, kExperience}, day_coins{"金币", Style::kBars, {}, kCoins};
  Series meals{"蹭饭", Style::kLine, {}, kMeals}, cleanings{"扫垃圾", Style::kLine, {}, kCleanings};
  for (const Figures& f : days_) {
    day_exp.values.push_back(static_cast<double>(f.experience));
    day_coins.values.push_back(static_cast<double>(f.coins));
    meals.values.push_back(static_cast<double>(f.meals));
    cleanings.values.push_back(static_cast<double>(f.cleanings()));
  }
  shell_.window.统计三十天.SetData(day_names_, {day_exp, day_coins, meals, cleanings}, day_titles_);
}

}  // namespace stats
