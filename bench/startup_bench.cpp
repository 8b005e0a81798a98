// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up at the floor: `ladlewise` (its practice world in a process of
// its own) against two references, started in turn on a private X server:
// a bare window (Qt Widgets alone, one QLabel) and the same window linking
// and calling once into every library the program links. The time from
// exec to the first top-level window mapped, and the resident size once the
// window is up. Medians of interleaved runs, as ratios; the goals are
// against the window that links the same libraries, so that the ratio is
// the program's own work. Beside them, for reading a run on a busy machine,
// the on-CPU time of all the process's threads at the map: the wall-clock
// ratio carries whatever else the machine was doing, the CPU time only the
// process's own work.
//
// The whole run lives in a network namespace of its own when it may make
// one, so the practice world's fixed ports (the program's defaults) clash
// with nobody else's.
#include <fcntl.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench_timing.h"

extern char** environ;

namespace {

using bench::Median;

constexpr int kRuns = 31;
constexpr double kTimeGoal = 1.15;
constexpr double kRssGoal = 1.15;
constexpr int kSettleMs = 700;  // after the map: the window's set-up done

using Clock = std::chrono::steady_clock;

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra_env,
            const std::string& out_path) {
  // The extra values replace inherited ones of the same name (the bench
  // script runs everything else offscreen): getenv would find the first.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('=') + 1);
    const bool replaced = std::any_of(extra_env.begin(), extra_env.end(),
                                      [&](const std::string& x) { return x.rfind(name, 0) == 0; });
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extra_env.begin(), extra_env.end());
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
    pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

bool OwnNetwork() {
  if (unshare(CLONE_NEWNET) != 0) return false;
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  ifreq ifr{};
  std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
  const bool up = ioctl(fd, SIOCGIFFLAGS, &ifr) == 0 && (ifr.ifr_flags |= IFF_UP) &&
                  ioctl(fd, SIOCSIFFLAGS, &ifr) == 0;
  close(fd);
  return up;
}

double RssMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
  }
  return 0;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The on-CPU time so far of every thread of `pid`, in ms.
double CpuMs(pid_t pid) {
  double total_ns = 0;
  std::error_code error;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double ns = 0;
    if (schedstat >> ns) total_ns += ns;
  }
  return total_ns / 1e6;
}

struct Run {
  double map_ms = -1;
  double cpu_ms = 0;
  double rss_mb = 0;
};

// Starts `args` and waits for its first top-level window to be mapped.
Run StartAndMap(xcb_connection_t* x, const std::vector<std::string>& args,
                const std::vector<std::string>& env, const std::string& log) {
  while (xcb_generic_event_t* e = xcb_poll_for_event(x)) free(e);  // the last run's
  Run run;
  const Clock::time_point start = Clock::now();
  const pid_t pid = Spawn(args, env, log);
  if (pid <= 0) return run;
  const int fd = xcb_get_file_descriptor(x);
  while (Clock::now() - start < std::chrono::seconds(20) && run.map_ms < 0) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(x)) {
      if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY &&
          !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect && run.map_ms < 0) {
        run.map_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        run.cpu_ms = CpuMs(pid);
      }
      free(e);
    }
    if (run.map_ms >= 0) break;
    pollfd waiting{fd, POLLIN, 0};
    poll(&waiting, 1, 50);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
  run.rss_mb = RssMb(pid);
  Stop(pid);
  return run;
}

}  // namespace

int main() {
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  const std::filesystem::path build = self.parent_path().parent_path();
  const std::string program = (build / "src/app/ladlewise").string();
  const std::string sim = (build / "sim/ladlewise-sim").string();
  const std::string bare_window = (self.parent_path() / "bare_window").string();
  const std::string same_libraries = (self.parent_path() / "same_libraries_window").string();
  const std::filesystem::path temp =
      std::filesystem::temp_directory_path() / ("ladlewise-startup-" + std::to_string(getpid()));
  std::filesystem::create_directories(temp / "home");
  // A copy of the program in a folder of its own: its use.edb goes there.
  std::filesystem::copy_file(program, temp / "ladlewise");

  const bool own_network = OwnNetwork();
  const std::string display = ":" + std::to_string(70 + getpid() % 200);
  const pid_t xvfb = Spawn({"/usr/bin/Xvfb", display, "-nolisten", "tcp", "-screen", "0",
                            "1024x768x24"},
                           {}, (temp / "xvfb.log").string());
  xcb_connection_t* x = nullptr;
  for (int i = 0; i < 100; ++i) {
    x = xcb_connect(display.c_str(), nullptr);
    if (!xcb_connection_has_error(x)) break;
    xcb_disconnect(x);
    x = nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const pid_t world = Spawn({sim}, {}, (temp / "sim.log").string());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const bool world_up = ReadAll((temp / "sim.log").string()).find("web port") != std::string::npos;
  if (x == nullptr || !world_up) {
    std::printf("no X server (%s) or no practice world (%s): void\n", x ? "ok" : "Xvfb failed",
                ReadAll((temp / "sim.log").string()).c_str());
    Stop(world);
    Stop(xvfb);
    std::filesystem::remove_all(temp);
    return 2;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(x);

  const std::vector<std::string> env = {
      "DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "HOME=" + (temp / "home").string(),
      "XDG_CONFIG_HOME=" + (temp / "home/.config").string(),
      "XDG_DATA_HOME=" + (temp / "home/.local/share").string(),
      "XDG_STATE_HOME=" + (temp / "home/.local/state").string(),
      "XDG_CACHE_HOME=" + (temp / "home/.cache").string()};
  // The program and its two references, in a turning order, so that none
  // always follows another.
  struct Subject {
    const char* name;
    std::string path;
    std::vector<Run> runs;
  };
  Subject subjects[] = {{"ladlewise", (temp / "ladlewise").string(), {}},
                        {"bare window", bare_window, {}},
                        {"same-libraries window", same_libraries, {}}};
  constexpr int kSubjects = 3;
  bool all_mapped = true;
  for (int i = 0; i < kRuns && all_mapped; ++i) {
    for (int k = 0; k < kSubjects; ++k) {
      Subject& subject = subjects[(i + k) % kSubjects];
      subject.runs.push_back(
          StartAndMap(x, {subject.path}, env, (temp / "subject.log").string()));
      // A window that never maps will not map the next time either.
      if (subject.runs.back().map_ms < 0) {
        std::printf("%s: a window was never mapped: void\n%s\n", subject.name,
                    ReadAll((temp / "subject.log").string()).c_str());
        all_mapped = false;
        break;
      }
    }
  }
  Stop(world);
  xcb_disconnect(x);
  Stop(xvfb);
  std::filesystem::remove_all(temp);
  if (!all_mapped) return 2;

  struct Figures {
    double ms, cpu_ms, mb;
  };
  const auto figures = [](const Subject& subject) {
    std::vector<double> ms, cpu, mb;
    for (const Run& r : subject.runs) {
      ms.push_back(r.map_ms);
      cpu.push_back(r.cpu_ms);
      mb.push_back(r.rss_mb);
    }
    return Figures{Median(ms), Median(cpu), Median(mb)};
  };
  const Figures ours = figures(subjects[0]);
  const Figures bare = figures(subjects[1]);
  const Figures same = figures(subjects[2]);
  std::printf(
      "references (bench/bare_window.cpp, bench/same_libraries_window.cpp):\n"
      "  bare window: one window of the login window's size, a Chinese title and one\n"
      "    QLabel of Chinese text; Qt Core, Gui and Widgets alone\n"
      "  same-libraries window: the bare window, having first called one version\n"
      "    function each of Qt Network, Qt D-Bus, json-c, libcurl, libpsl, SQLite,\n"
      "    libsodium, libpng and OpenSSL's libcrypto (the libraries ladlewise links;\n"
      "    libcurl's curl_version_info, which sets nothing up)\n");
  std::printf("%d runs each on Xvfb (xcb)%s, exec to the first window mapped; resident %d ms "
              "after it\n",
              kRuns, own_network ? "" : " (shared network: the practice world's ports may clash)",
              kSettleMs);
  for (const auto& [name, f] : {std::pair<const char*, Figures>{"ladlewise", ours},
                                {"bare window", bare},
                                {"same-libraries window", same}}) {
    std::printf("  %-22s %6.1f ms (on-CPU, all threads, %5.1f ms), %5.1f MB\n", name, f.ms,
                f.cpu_ms, f.mb);
  }
  std::printf("against the bare window: start-up %.2f, rss %.2f, on-CPU %.2f\n",
              ours.ms / bare.ms, ours.mb / bare.mb, ours.cpu_ms / bare.cpu_ms);
  std::printf("on-CPU time to the map against the same-libraries window: %.2f\n",
              ours.cpu_ms / same.cpu_ms);
  const double time_ratio = ours.ms / same.ms;
  const double rss_ratio = ours.mb / same.mb;
  std::printf("start-up: ratio %.2f to a window linking the same libraries [goal <= %.2f]\n",
              time_ratio, kTimeGoal);
  std::printf("rss at login window: ratio %.2f to a window linking the same libraries "
              "[goal <= %.2f]\n",
              rss_ratio, kRssGoal);
  return time_ratio <= kTimeGoal && rss_ratio <= kRssGoal ? 0 : 1;
}
