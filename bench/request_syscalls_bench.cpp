// SPDX-License-Identifier: GPL-3.0-or-later
// The system calls one request costs the program: a friend scan of 20
// friends through the session's own scheduler, with the main window
// rendered as the program renders it on the X server the benchmarks run on,
// against the practice world at time scale 10; once with the window hidden
// (as overnight in the tray) and once with it shown. strace counts the
// calls of every thread of the program (the GUI thread, Qt's threads) while
// the scan runs, but not those of the practice world's own threads, which
// stand in for another machine. A thread the program would start during the
// scan is seen by its clone alone.
//
// The few calls a request needs: socket, connect, a poll or two, write,
// read, close, and the timers of its pauses.
//
// The count varies from run to run with how Qt's threads meet (futex), so
// the benchmark runs each scan in three fresh processes, each with its own
// practice world and window, and takes the median run.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/bindings.h"
#include "app/game.h"
#include "app/operations.h"
#include "ladlewise_sim/world_friends.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/pump.h"
#include "platform/qt/renderer.h"
#include "platform/qt/runtime.h"
#include "support/practice_client.h"

namespace {

constexpr double kScale = 10;
constexpr int kFriends = 20;
constexpr double kGoal = 14;  // the window hidden

sim::FriendsState Friends() {
  sim::FriendsState state;
  for (int i = 0; i < kFriends; ++i) {
    sim::FriendState f;
    f.qq = static_cast<uint32_t>(30001 + i);
    f.name = "好友" + std::to_string(i + 1);
    f.sites = i % 2 ? sim::kSite1 : sim::kSite2;
    f.restaurant.name = f.name + "的餐厅";
    if (i % 5 == 4) {
      f.restaurant.figures = "7,3,900~";  // guests eat
      f.restaurant.ingredients = 100;
    }
    if (i % 6 == 5) f.restaurant.garbage = "0,1~";  // one counted piece
    state.friends.push_back(std::move(f));
  }
  return state;
}

bool Traced() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
  }
  return false;
}

// strace's summary table: calls per system call name.
std::map<std::string, long> ReadSummary(const std::string& path) {
  std::map<std::string, long> calls;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string x; fields >> x;) f.push_back(x);
    // "% time seconds usecs/call calls [errors] syscall"
    if (f.size() < 5 || f[0].find_first_not_of("0123456789.") != std::string::npos) continue;
    if (f.back() == "total") continue;
    calls[f.back()] = std::atol(f[3].c_str());
  }
  return calls;
}

std::set<std::string> Threads() {
  std::set<std::string> tids;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    tids.insert(entry.path().filename().string());
  }
  return tids;
}

constexpr int kRuns = 3;
constexpr const char* kOneRun = "LADLEWISE_SYSCALLS_ONE_RUN";  // "hidden" or "shown"

// Runs the scan in `kRuns` processes of this program with the window
// `how` ("hidden" or "shown"); the median run's count per request, or -1.
double MedianOfRuns(const char* how) {
  setenv(kOneRun, how, 1);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::pair<double, std::string>> runs;
  for (int i = 0; i < kRuns; ++i) {
    FILE* child = popen(("'" + self + "'").c_str(), "r");
    if (child == nullptr) return -1;
    std::string detail;
    double per_request = -1;
    char line[1024];
    while (std::fgets(line, sizeof line, child) != nullptr) {
      if (std::sscanf(line, "syscalls: %lf per request", &per_request) != 1) detail = line;
    }
    if (pclose(child) == -1 || per_request < 0) {
      std::printf("window %s, run %d: %s", how, i + 1, detail.c_str());
      return -1;
    }
    std::printf("window %s, run %d: %.1f per request\n", how, i + 1, per_request);
    runs.emplace_back(per_request, detail);
  }
  std::sort(runs.begin(), runs.end());
  const auto& [median, detail] = runs[kRuns / 2];
  std::printf("window %s, median run: %s", how, detail.c_str());
  return median;
}

int BothWays() {
  std::printf("reference: the floor of a request, about 10 calls: the timers of its pauses, one\n"
              "  socket, connect, a poll or two, one send, the reads, close; counted by strace\n"
              "  over every thread of the program but the practice world's\n");
  const double shown = MedianOfRuns("shown");
  const double hidden = MedianOfRuns("hidden");
  if (shown < 0 || hidden < 0) return 2;
  std::printf("syscalls: %.1f per request, window shown under X (reported, no goal)\n", shown);
  std::printf("syscalls: %.1f per request, window hidden [goal <= %.0f]\n", hidden, kGoal);
  return hidden <= kGoal ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* how = std::getenv(kOneRun);
  if (how == nullptr) return BothWays();
  const bool hidden = std::string(how) == "hidden";
  platform::qt::Runtime runtime(argc, argv, /*gui=*/true);
  const std::set<std::string> before_world = Threads();
  test_support::PracticeWorld world;
  std::set<std::string> world_threads = Threads();
  for (const std::string& tid : before_world) world_threads.erase(tid);
  sim::InstallRestaurant(world.replies(), sim::RestaurantState{});
  sim::InstallFriends(world.replies(), Friends());

  const std::unique_ptr<app::Game> signed_in = test_support::SignedInGame(world);
  app::Game& game = *signed_in;
  app::Operations ops(game);
  app::BindMainWindow(game, ops);
  auto rendered = platform::qt::Render(game.window);
  shell::MainWindow& w = game.window;
  w.Show();
  w.按钮11.Click();
  if (!platform::PumpUntil([&] { return w.超级列表框3.RowCount() == kFriends; }, 20000)) {
    std::fprintf(stderr, "the friend list holds %d rows, not %d\n", w.超级列表框3.RowCount(),
                 kFriends);
    return 2;
  }
  // As overnight in the tray: the window hidden, the program working on.
  if (hidden) w.Hide();
  platform::PumpWait(300000);  // let the list's paint settle before counting

  const std::string summary = "/tmp/ladlewise-syscalls-" + std::to_string(getpid()) + ".txt";
  // One -p per thread, without -f: strace would take -f -p of the main
  // thread as all of the process's threads.
  std::vector<std::string> args = {"strace", "-c", "-o", summary};
  for (const std::string& tid : Threads()) {
    if (world_threads.count(tid) > 0) continue;
    args.push_back("-p");
    args.push_back(tid);
  }
  const pid_t tracer = fork();
  if (tracer == 0) {
    std::vector<char*> argv_strace;
    for (std::string& a : args) argv_strace.push_back(a.data());
    argv_strace.push_back(nullptr);
    execvp("strace", argv_strace.data());
    _exit(127);
  }
  const auto attach_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Traced() && std::chrono::steady_clock::now() < attach_deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!Traced()) {
    std::printf("strace did not attach (is it installed?)\n");
    return 2;
  }

  const size_t before = world.log().RequestCount();
  platform::SetTimeScale(kScale);
  w.按钮1.Click();  // the first scan runs inside the click
  platform::SetTimeScale(1);
  w.时钟1.SetPeriod(0);
  w.时钟2.SetPeriod(0);
  const size_t requests = world.log().RequestCount() - before;

  kill(tracer, SIGINT);
  int status = 0;
  waitpid(tracer, &status, 0);
  const std::map<std::string, long> calls = ReadSummary(summary);
  if (std::getenv("LADLEWISE_KEEP_STRACE") == nullptr) std::remove(summary.c_str());
  long total = 0;
  for (const auto& [name, n] : calls) total += n;
  if (requests == 0 || total == 0 || world.log().ViolationCount() != 0) {
    std::printf("the scan made %zu requests, %ld calls counted, %zu refused: void\n", requests,
                total, world.log().ViolationCount());
    return 2;
  }
  std::string top;
  std::vector<std::pair<long, std::string>> by_count;
  for (const auto& [name, n] : calls) by_count.emplace_back(n, name);
  std::sort(by_count.rbegin(), by_count.rend());
  for (size_t i = 0; i < by_count.size() && i < 8; ++i) {
    char piece[64];
    std::snprintf(piece, sizeof piece, "%s%s %.1f", i ? ", " : "", by_count[i].second.c_str(),
                  static_cast<double>(by_count[i].first) / requests);
    top += piece;
  }
  std::printf("a scan of %d friends on %s: %zu requests, %ld system calls; per request: %s\n",
              kFriends, qPrintable(QGuiApplication::platformName()), requests, total, top.c_str());
  const double per_request = static_cast<double>(total) / requests;
  std::printf("syscalls: %.1f per request\n", per_request);
  rendered.reset();
  return 0;
}
