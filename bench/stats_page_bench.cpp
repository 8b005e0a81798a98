// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the 统计 page for a 5000-friend account: 30 daily log files of
// about 34,000 lines each, read and counted, the charts filled — against
// reading the same files once into memory, interleaved in the same run.
// Only the ratio counts: reading is what opening the page cannot avoid.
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
#include "stats/stats_page.h"

namespace {

using bench::Median;
using bench::Ms;

constexpr int kDays = 30;
constexpr int kLinesPerDay = 34000;
constexpr int kRuns = 9;
constexpr double kGoal = 1.5;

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
  stats::StatsPage page(shell::Context{session, window, log});
  log.on_line = [&page](const std::string& line) { page.OnLine(line); };

  std::vector<double> read_ms, open_ms;
  std::size_t read_bytes = 0;
  // The first opening in a process reads every file; later ones only the
  // files that changed since (today's, which the log keeps writing).
  auto first = std::chrono::steady_clock::now();
  page.Open();
  const double first_ms = Ms(first);
  for (int run = 0; run < kRuns; ++run) {
    auto start = std::chrono::steady_clock::now();
    std::size_t got = 0;
    for (const std::string& path : paths) {
      // Sized once, read in one call: the fastest plain reading.
      std::ifstream in(path, std::ios::binary | std::ios::ate);
      std::string text(static_cast<std::size_t>(in.tellg()), '\0');
      in.seekg(0);
      in.read(text.data(), static_cast<std::streamsize>(text.size()));
      got += static_cast<std::size_t>(in.gcount());
    }
    read_ms.push_back(Ms(start));
    read_bytes = got;

    // The log writes on meanwhile, as during a scan: today's file changes.
    log.Record("【拜访好友】小明（10001）");
    start = std::chrono::steady_clock::now();
    page.Open();
    open_ms.push_back(Ms(start));
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  int64_t lines = 0;
  for (const stats::Figures& f : page.days()) {
    lines += f.visits + f.meals + f.cleanings() + f.patrols + f.scans + f.other;
  }
  std::printf("%d days, %zu bytes, %lld lines counted; reading them: %.1f ms, opening: %.1f ms\n",
              kDays, bytes, static_cast<long long>(lines), Median(read_ms), Median(open_ms));
  const int64_t expected = static_cast<int64_t>(kDays) * kLinesPerDay + kRuns;
  std::printf("first opening: %.1f ms, %.2f x reading the files\n", first_ms,
              first_ms / Median(read_ms));
  if (read_bytes < bytes || lines != expected) {
    std::printf("the page did not count every line: the figures are void\n");
    return 2;
  }
  const double ratio = Median(open_ms) / Median(read_ms);
  std::printf("stats page: %.2f x reading the files [goal <= %.1f]\n", ratio, kGoal);
  return ratio <= kGoal ? 0 : 1;
}
