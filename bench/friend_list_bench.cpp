// A friend list of 5000 friends: the reply parsed and shown in 超级列表框3
// through the real model and view (Qt, offscreen), until the view has
// handled the change and painted the list. The median of several
// refreshes, each replacing the rows of the other site's last.
#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/operations.h"
#include "friends/friend_list_reply.h"
#include "platform/heap.h"
#include "platform/qt/renderer.h"
#include "platform/qt/renderer_access.h"
#include "platform/qt/runtime.h"
#include "shell/settings.h"

namespace {

constexpr int kFriends = 5000;
constexpr int kRuns = 11;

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

}  // namespace

int main(int argc, char** argv) {
  platform::qt::Runtime runtime(argc, argv, /*gui=*/true);
  // As the program sets its heap up (app::RunProgram).
  platform::KeepFreedHeapForReuse();
  app::Game game(shell::Settings::Defaults());
  app::Operations ops(game);
  game.session.我的求求 = "123456789";
  auto rendered = platform::qt::Render(game.window);
  game.window.Show();
  QWidget* view = platform::qt::WidgetOf(*rendered, "超级列表框3");
  ProcessEvents();

  std::vector<std::string> replies;
  for (int run = 0; run < kRuns; ++run) replies.push_back(Reply(run));

  std::vector<double> ms;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const friends::Site site = run % 2 ? friends::Site::k校友 : friends::Site::k空间;
    ops.friend_lists.Show(site,
                          friends::ParseFriendList(replies[run], game.session.我的求求, site));
    ProcessEvents();
    view->repaint();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  const platform::ListView& list = game.window.超级列表框3;
  if (list.RowCount() != 2 * kFriends || list.Cell(0, 7) != "校友" ||
      list.Cell(kFriends, 7) != "空间") {
    std::printf("friend list content wrong: %d rows\n", list.RowCount());
    return 2;
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  std::printf("runs: fastest %.1f ms, slowest %.1f ms\n", ms.front(), ms.back());
  std::printf("friend list: %.0f ms for %d friends\n", median, kFriends);
  rendered.reset();
  ProcessEvents();
  return median <= 20 ? 0 : 1;
}
