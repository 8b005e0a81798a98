// SPDX-License-Identifier: GPL-3.0-or-later
// A friend list of 5000 friends, from the complete reply to the rows
// painted: the reply parsed and shown in 超级列表框3 through the real model
// and view (Qt on the X server the benchmarks run on), until the view has
// handled the change and painted the list, and the parse peak given back as
// the channel gives it back. Beside it, in the same run and interleaved,
// json-c's parse of the same reply and a walk of every member of every
// friend: the whole path as a ratio to it.
//
// Then the heap: the resident size after a 校友 refresh against the
// resident size before it.
#include <benchmark/benchmark.h>
#include <json-c/json.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/operations.h"
#include "bench_timing.h"
#include "friends/friend_list_reply.h"
#include "platform/heap.h"
#include "platform/pump.h"
#include "platform/qt/renderer.h"
#include "platform/qt/renderer_access.h"
#include "platform/qt/runtime.h"
#include "shell/settings.h"

namespace {

using bench::Median;
using bench::Ms;

constexpr int kFriends = 5000;
constexpr int kRuns = 21;
// The whole path against json-c's parse: more pairs than kRuns, since a
// shared machine's load moves both figures by more than the gap between them.
constexpr int kTimedRuns = 3 * kRuns;
constexpr double kRatioGoal = 1.3;
constexpr double kRssGoalMb = 2.0;

std::string Reply(int salt) {
  static const char* kNames[] = {"小明", "小红", "王大伟", "李秀英", "张建国", "刘丽娟"};
  std::string d;
  for (int i = 0; i < kFriends; ++i) {
    if (i > 0) d += ',';
    d += R"({"uin":)" + std::to_string(100000 + i) + R"(,"mz":")" + kNames[(i + salt) % 6] +
         std::to_string(i) + R"(","s":)" + std::to_string(1 + i % 4) + R"(,"exp":)" +
         std::to_string(i * 37 + salt) + R"(,"coin":)" + std::to_string(i * 91) + R"(,"ts":)" +
         std::to_string(i % 3 == 0) + R"(,"es":)" + std::to_string(i % 7 == 0) + "}";
  }
  return R"({"totalnum":)" + std::to_string(kFriends) + R"(,"d":[)" + d + "]}";
}

// json-c's parse of the reply and a walk of every member of every friend,
// each value read as its type; the number of members, -1 if unparsed.
int64_t ParseAndWalk(const std::string& reply) {
  json_object* tree = json_tokener_parse(reply.c_str());
  if (tree == nullptr) return -1;
  int64_t members = 0;
  size_t sum = 0;
  json_object* friends = nullptr;
  if (json_object_object_get_ex(tree, "d", &friends) && json_object_is_type(friends, json_type_array)) {
    const size_t n = json_object_array_length(friends);
    for (size_t i = 0; i < n; ++i) {
      json_object* f = json_object_array_get_idx(friends, i);
      json_object_object_foreach(f, key, value) {
        ++members;
        sum += std::strlen(key);
        if (json_object_is_type(value, json_type_string)) {
          sum += static_cast<size_t>(json_object_get_string_len(value));
        } else {
          sum += static_cast<size_t>(json_object_get_int64(value));
        }
      }
    }
  }
  json_object_put(tree);
  // Used, so that the walk is not left out.
  benchmark::DoNotOptimize(sum);
  return members;
}

void ProcessEvents() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

double RssMb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

}  // namespace

int main(int argc, char** argv) {
  platform::qt::Runtime runtime(argc, argv, /*gui=*/true);
  app::Game game(shell::Settings::Defaults());
  app::Operations ops(game);
  game.session.我的求求 = "123456789";
  auto rendered = platform::qt::Render(game.window);
  game.window.Show();
  QWidget* view = platform::qt::WidgetOf(*rendered, "超级列表框3");
  ProcessEvents();

  std::vector<std::string> replies;
  for (int run = 0; run < kRuns; ++run) replies.push_back(Reply(run));

  // One refresh as the program makes it once the reply is complete, the
  // heap given back as the channel gives it back.
  const auto refresh = [&](int run, friends::Site site) {
    const std::string& reply = replies[run % kRuns];
    ops.friend_lists.Show(site, friends::ParseFriendList(reply, game.session.我的求求, site));
    platform::GiveBackAfterReply(reply.size());
    ProcessEvents();
    view->repaint();
  };
  // Long enough for any give-back of the heap to have happened.
  const auto quiet_while = [] { platform::PumpWait(2300 * 1000); };

  std::vector<double> whole_ms, json_c_ms;
  int64_t walked = 0;
  for (int run = 0; run < kTimedRuns; ++run) {
    const friends::Site site = run % 2 ? friends::Site::k校友 : friends::Site::k空间;
    auto start = std::chrono::steady_clock::now();
    refresh(run, site);
    whole_ms.push_back(Ms(start));

    start = std::chrono::steady_clock::now();
    const int64_t members = ParseAndWalk(replies[run % kRuns]);
    json_c_ms.push_back(Ms(start));
    if (members < 0) {
      std::printf("json-c did not parse the reply\n");
      return 2;
    }
    walked = members;
  }
  const platform::ListView& list = game.window.超级列表框3;
  if (list.RowCount() != 2 * kFriends || list.Cell(0, 7) != "校友" ||
      list.Cell(kFriends, 7) != "空间") {
    std::printf("friend list content wrong: %d rows\n", list.RowCount());
    return 2;
  }

  // Resident size around one 校友 refresh as the program makes it, each
  // side after a refresh to the same 5000 rows and a quiet while.
  refresh(0, friends::Site::k校友);
  quiet_while();
  const double rss_before = RssMb();
  refresh(1, friends::Site::k校友);
  const double rss_peak = RssMb();
  quiet_while();
  const double rss_after = RssMb();

  const double whole = Median(whole_ms);
  const double json_c = Median(json_c_ms);
  const double ratio = whole / json_c;
  const double rss_growth = rss_after - rss_before;
  std::printf("reference: json-c's json_tokener_parse of the same reply, then every member of\n"
              "  every friend read as its type (%lld members), then json_object_put; interleaved\n"
              "  with the program's path, %d runs each, platform %s\n",
              static_cast<long long>(walked), kTimedRuns,
              qPrintable(QGuiApplication::platformName()));
  std::printf("runs: fastest %.1f ms, slowest %.1f ms; json-c's parse and walk %.1f ms\n",
              *std::min_element(whole_ms.begin(), whole_ms.end()),
              *std::max_element(whole_ms.begin(), whole_ms.end()), json_c);
  std::printf("resident around a 校友 refresh of %d: %.1f MB before, %.1f MB right after, %.1f MB "
              "2.3 s later\n",
              kFriends, rss_before, rss_peak, rss_after);
  std::printf("rss after a %d-friend refresh: %+.1f MB against before it [goal <= %.0f MB]\n",
              kFriends, rss_growth, kRssGoalMb);
  std::printf("friend list: %.1f ms for %d friends, %.2f x json-c's parse and walk "
              "[goal <= %.1f]\n",
              whole, kFriends, ratio, kRatioGoal);
  rendered.reset();
  ProcessEvents();
  return ratio <= kRatioGoal && rss_growth <= kRssGoalMb ? 0 : 1;
}
