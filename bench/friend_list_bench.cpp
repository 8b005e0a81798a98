// SPDX-License-Identifier: GPL-3.0-or-later
// A friend list of 5000 friends: the reply parsed and shown in 超级列表框3
// through the real model and view (Qt, offscreen), until the view has
// handled the change and painted the list, and the parse peak given back as
// the channel gives it back. Beside it, in the same run and interleaved,
// json-c's parse of the same reply alone: the whole path as a ratio to it.
//
// Then the heap: refreshes in pairs that give the peak back after each
// reply (as the program does) and pairs that keep it (as the program did
// before), each pair's second refresh timed; and the resident size after a
// 校友 refresh against the resident size before it.
#include <json-c/json.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "app/game.h"
#include "app/operations.h"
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

  // One refresh as the program makes it once the reply is complete. The
  // heap: kProgram as the channel leaves it (given back after a quiet
  // while), kAtOnce given back right after the refresh, kKept never (as the
  // program did before).
  enum class Heap { kProgram, kAtOnce, kKept };
  const auto refresh = [&](int run, friends::Site site, Heap heap) {
    const std::string& reply = replies[run % kRuns];
    ops.friend_lists.Show(site, friends::ParseFriendList(reply, game.session.我的求求, site));
    if (heap == Heap::kProgram) platform::GiveBackAfterReply(reply.size());
    if (heap == Heap::kAtOnce) platform::GiveBackAfterReply(platform::kLargeReplyBytes);
    ProcessEvents();
    view->repaint();
  };
  // Long enough for the program's give-back to have happened.
  const auto quiet_while = [] { platform::PumpWait(300 * 1000); };

  std::vector<double> whole_ms, json_c_ms;
  for (int run = 0; run < kTimedRuns; ++run) {
    const friends::Site site = run % 2 ? friends::Site::k校友 : friends::Site::k空间;
    auto start = std::chrono::steady_clock::now();
    refresh(run, site, Heap::kProgram);
    whole_ms.push_back(Ms(start));

    start = std::chrono::steady_clock::now();
    json_object* tree = json_tokener_parse(replies[run % kRuns].c_str());
    const bool parsed = tree != nullptr;
    json_object_put(tree);
    json_c_ms.push_back(Ms(start));
    if (!parsed) {
      std::printf("json-c did not parse the reply\n");
      return 2;
    }
  }
  const platform::ListView& list = game.window.超级列表框3;
  if (list.RowCount() != 2 * kFriends || list.Cell(0, 7) != "校友" ||
      list.Cell(kFriends, 7) != "空间") {
    std::printf("friend list content wrong: %d rows\n", list.RowCount());
    return 2;
  }

  // Given back at once against kept, in alternating pairs; the second
  // refresh of a pair runs on the heap the first one left.
  std::vector<double> kept_ms, at_once_ms;
  for (int pair = 0; pair < kRuns; ++pair) {
    const Heap heap = pair % 2 ? Heap::kAtOnce : Heap::kKept;
    for (int i = 0; i < 2; ++i) {
      const friends::Site site = i ? friends::Site::k校友 : friends::Site::k空间;
      const auto start = std::chrono::steady_clock::now();
      refresh(pair * 2 + i, site, heap);
      if (i == 1) (heap == Heap::kAtOnce ? at_once_ms : kept_ms).push_back(Ms(start));
    }
  }

  // Resident size around one 校友 refresh as the program makes it, each
  // side after a refresh to the same 5000 rows and a quiet while.
  refresh(0, friends::Site::k校友, Heap::kProgram);
  quiet_while();
  const double rss_before = RssMb();
  refresh(1, friends::Site::k校友, Heap::kProgram);
  const double rss_peak = RssMb();
  quiet_while();
  const double rss_after = RssMb();

  const double whole = Median(whole_ms);
  const double json_c = Median(json_c_ms);
  const double ratio = whole / json_c;
  const double rss_growth = rss_after - rss_before;
  std::printf("runs: fastest %.1f ms, slowest %.1f ms; json-c's parse alone %.1f ms\n",
              *std::min_element(whole_ms.begin(), whole_ms.end()),
              *std::max_element(whole_ms.begin(), whole_ms.end()), json_c);
  std::printf("a refresh after one that kept its peak: %.1f ms; after one that gave it back at "
              "once: %.1f ms\n",
              Median(kept_ms), Median(at_once_ms));
  std::printf("resident around a 校友 refresh of %d: %.1f MB before, %.1f MB right after, %.1f MB "
              "%.1f s later\n",
              kFriends, rss_before, rss_peak, rss_after, 0.3);
  std::printf("rss after a %d-friend refresh: %+.1f MB against before it [goal <= %.0f MB]\n",
              kFriends, rss_growth, kRssGoalMb);
  std::printf("friend list: %.1f ms for %d friends, %.2f x json-c's parse [goal <= %.1f]\n",
              whole, kFriends, ratio, kRatioGoal);
  rendered.reset();
  ProcessEvents();
  return ratio <= kRatioGoal && rss_growth <= kRssGoalMb ? 0 : 1;
}
