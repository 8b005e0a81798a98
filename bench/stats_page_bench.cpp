// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the 统计 page for a 5000-friend account, 30 daily log files of
// about 34,000 lines each: the first opening of a run (the summary of the
// finished days read, today's file read and counted, the charts filled)
// against reading and counting today's file once, interleaved in the same
// run — that reading is what the first opening cannot avoid. Beside it, the
// whole 30 days' reading (no summary yet, as at the very first opening) and
// the plain reading of today's bytes.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "shell/context.h"
#include "shell/log_file.h"
#include "shell/main_window.h"
#include "shell/operations_log.h"
#include "shell/session_state.h"
#include "stats/day_summary.h"
#include "stats/stats_page.h"

namespace {

using bench::Median;
using bench::Ms;

constexpr int kDays = 30;
constexpr int kLinesPerDay = 34000;
constexpr int kRuns = 9;
constexpr double kGoal = 2.0;

// A day as a 5000-friend account writes it: visits, meals and cleanings
// through the day, a patrol and a scan's end now and then.
std::string Day(int64_t day_start) {
  static const char* kNames[] = {"小明", "小红", "王大伟", "李秀英", "张建国", "刘丽娟"};
  std::string text;
  text.reserve(kLinesPerDay * 90);
  for (int i = 0; i < kLinesPerDay; ++i) {
    const std::string stamp = platform::DateTimeText(day_start + i * 86400LL / kLinesPerDay);
    const std::string name = std::string(kNames[i % 6]) + std::to_string(i % 5000);
    switch (i % 10) {
      case 0: case 1: case 2: case 3:
        text += "【拜访好友】" + name + "（" + std::to_string(100000 + i % 5000) + "）" + stamp;
        break;
      case 4: case 5:
        text += "成功到好友" + name + "打包3份饭菜，价值150大洋   " + stamp;
        break;
      case 6: case 7:
        text += "给好友" + name + "打扫垃圾成功经验+10！    " + stamp;
        break;
      case 8:
        text += "给好友" + name + "打扫垃圾成功,G经验+10！    " + stamp;
        break;
      default:
        text += (i % 20 == 9 ? "【例行巡查自己餐厅】例行巡查自己餐厅看是否加食材以及其他操作   "
                             : "所有好友扫描完成 请等待95分钟后自动刷新 ！   ") +
                stamp;
    }
    text += '\n';
  }
  return text;
}

}  // namespace

int main() {
  std::string folder = (std::filesystem::temp_directory_path() / "ladlewise-stats-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return 2;
  const int64_t now = platform::EpochSecondsNow();
  // The account's folder, as the log keeps it once signed in.
  shell::LogFile file(folder);
  file.SetAccount("123456789");
  std::filesystem::create_directories(file.AccountFolder());
  std::vector<std::string> paths;
  std::size_t bytes = 0;
  for (int d = 0; d < kDays; ++d) {
    const int64_t moment = now - static_cast<int64_t>(d) * 86400;
    const std::string path = file.AccountFolder() + "/" + shell::LogFile::FileName(moment);
    const std::string text = Day(moment - moment % 86400);
    std::ofstream(path, std::ios::binary) << text;
    paths.push_back(path);
    bytes += text.size();
  }

  shell::SessionState session;
  shell::MainWindow window;
  shell::OperationsLog log(window.超级列表框4);
  log.KeepOnDisk(&file);
  const std::string today = paths.front();
  const std::string summary = file.AccountFolder() + "/" + stats::kSummaryName;

  std::vector<double> count_ms, bytes_ms, whole_ms, first_ms;
  std::vector<stats::Figures> whole_days, first_days;
  for (int run = 0; run < kRuns; ++run) {
    // Reading and counting today's file once, as the page does.
    auto start = std::chrono::steady_clock::now();
    stats::DayFigures counted;
    counted.AddText(stats::ReadWholeFile(today));
    count_ms.push_back(Ms(start));

    // Its bytes alone: sized once, read in one call.
    start = std::chrono::steady_clock::now();
    std::ifstream in(today, std::ios::binary | std::ios::ate);
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    bytes_ms.push_back(Ms(start));

    // No summary yet: every file read and counted, the summary written.
    std::filesystem::remove(summary);
    {
      stats::StatsPage page(shell::Context{session, window, log});
      start = std::chrono::steady_clock::now();
      page.Open();
      whole_ms.push_back(Ms(start));
      whole_days = page.days();
    }
    // A later run's first opening: the summary and today's file.
    {
      stats::StatsPage page(shell::Context{session, window, log});
      start = std::chrono::steady_clock::now();
      page.Open();
      first_ms.push_back(Ms(start));
      first_days = page.days();
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  int64_t lines = 0;
  for (const stats::Figures& f : first_days) {
    lines += f.visits + f.meals + f.cleanings() + f.patrols + f.scans + f.other;
  }
  const double reference = Median(count_ms);
  std::printf("%d days, %zu bytes; reading and counting today's file: %.2f ms "
              "(its bytes alone: %.2f ms)\n",
              kDays, bytes, reference, Median(bytes_ms));
  std::printf("whole 30 days' reading (no summary yet): %.1f ms, %.1f x reading and counting "
              "today's file\n",
              Median(whole_ms), Median(whole_ms) / reference);
  const double ratio = Median(first_ms) / reference;
  std::printf("first opening: %.2f ms, %.1f x reading today's bytes alone\n", Median(first_ms),
              Median(first_ms) / Median(bytes_ms));
  const int64_t expected = static_cast<int64_t>(kDays) * kLinesPerDay;
  if (lines != expected || first_days != whole_days) {
    std::printf("the summary's figures are not those counted from the files: void\n");
    return 2;
  }
  std::printf("stats page, first opening: %.2f x reading and counting today's file once "
              "[goal <= %.1f]\n",
              ratio, kGoal);
  return ratio <= kGoal ? 0 : 1;
}
