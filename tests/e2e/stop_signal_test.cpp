// SPDX-License-Identifier: GPL-3.0-or-later
// Stop signals end both programs as their close boxes would: the windows
// close (message boxes first), the logout request is made once, and the
// exit code is 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "ladlewise_sim/practice_world.h"
#include "shell/settings.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "web/http_client.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using test_support::BinDir;
using test_support::Child;
using Clock = std::chrono::steady_clock;

TEST(StopSignalTest, SigtermClosesAnOpenMessageBoxAndEndsThePracticeProgram) {
  // Started with a use.edb that is no store of ours, the program holds its
  // start-up at the box "用户数据加载失败！".
  test_support::TempDir temp;
  std::filesystem::create_directories(temp / "data/ladlewise-practice");
  const std::string store = temp / "data/ladlewise-practice/use.edb";
  const std::string garbage(4096, 'x');
  { std::ofstream(store, std::ios::binary) << garbage; }

  Child practice({BinDir() + "/src/app/ladlewise-practice"},
                 {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + temp.path(),
                  "XDG_DATA_HOME=" + (temp / "data"), "XDG_STATE_HOME=" + (temp / "state")},
                 temp / "practice.err");
  ASSERT_TRUE(practice.started());
  const std::optional<std::string> line = practice.ReadLine(20s);
  std::smatch port;
  ASSERT_TRUE(line && std::regex_search(*line, port, std::regex(R"(web port (\d+))")))
      << practice.Stderr();
  // The box comes before the first captcha: while it is open, none is made.
  std::this_thread::sleep_for(1500ms);
  web::HttpClient peek;
  EXPECT_EQ(peek.FetchInline("http://127.0.0.1:" + port[1].str() + "/sim/captcha"), "");
  practice.Signal(SIGTERM);
  EXPECT_EQ(practice.Wait(10s), std::optional<int>(0)) << practice.Stderr();
  EXPECT_NE(practice.Stderr().find("0 refused frames"), std::string::npos) << practice.Stderr();
  EXPECT_EQ(test_support::ReadFile(store), garbage);
}

// `ladlewise` talks to the hosts compiled into it: the game server on
// 127.0.0.1:443 and the web on 127.0.0.1:80. The test gives it those ports
// in a network of its own (a user and network namespace), where nothing
// else on the machine listens and no privilege is needed to bind them.
constexpr char kInOwnNetwork[] = "LADLEWISE_TEST_IN_OWN_NETWORK";
constexpr int kNoNamespace = 77;

// After fork, before exec: system calls only (the parent has threads).
bool EnterOwnNetwork(const char* uid_map, const char* gid_map) {
  if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
  auto write_file = [](const char* path, const char* text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t n = write(fd, text, strlen(text));
    close(fd);
    return n == static_cast<ssize_t>(strlen(text));
  };
  if (!write_file("/proc/self/setgroups", "deny") || !write_file("/proc/self/uid_map", uid_map) ||
      !write_file("/proc/self/gid_map", gid_map)) {
    return false;
  }
  // The new network's loopback starts down.
  const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  ifreq request{};
  std::memcpy(request.ifr_name, "lo", 3);
  bool up = ioctl(s, SIOCGIFFLAGS, &request) == 0;
  request.ifr_flags |= IFF_UP;
  up = up && ioctl(s, SIOCSIFFLAGS, &request) == 0;
  close(s);
  return up;
}

// Runs `test` of this executable again, in a network of its own; its exit
// code, or kNoNamespace when this machine gives no namespace.
int RunInOwnNetwork(const std::string& test, const std::string& output) {
  const std::string uid_map = "0 " + std::to_string(getuid()) + " 1";
  const std::string gid_map = "0 " + std::to_string(getgid()) + " 1";
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=" + test;
  std::vector<std::string> env = {std::string(kInOwnNetwork) + "=1"};
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char* argv[] = {self.data(), filter.data(), nullptr};
  const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!EnterOwnNetwork(uid_map.c_str(), gid_map.c_str())) _exit(kNoNamespace);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    execve(self.c_str(), argv, envp.data());
    _exit(127);
  }
  close(out);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(StopSignalTest, StopSignalsEndLadlewiseWithOneLogout) {
  if (std::getenv(kInOwnNetwork) == nullptr) {
    test_support::TempDir temp;
    const std::string output = temp / "inner.out";
    const int code = RunInOwnNetwork("StopSignalTest.StopSignalsEndLadlewiseWithOneLogout", output);
    if (code == kNoNamespace) GTEST_SKIP() << "this machine gives no user and network namespace";
    EXPECT_EQ(code, 0) << test_support::ReadFile(output);
    return;
  }

  // In the namespace: the practice world on the program's own ports.
  const shell::Settings defaults = shell::Settings::Defaults();
  for (const std::string& host :
       {defaults.logout_host, defaults.login_service_host, defaults.update_host}) {
    if (host != "127.0.0.1" && host != "127.0.0.1:80") {
      GTEST_SKIP() << "this build's hosts are not the loopback's port 80: " << host;
    }
  }
  sim::PracticeWorldOptions options;
  options.world.signing_key = defaults.signing_key;
  options.game_port = defaults.server_port;
  options.web_port = 80;
  sim::PracticeWorld world(std::move(options));

  test_support::TempDir temp;
  // The program keeps use.edb beside itself: a link of it in a folder of
  // the test's own.
  const std::string program = temp / "ladlewise";
  std::error_code error;
  std::filesystem::create_hard_link(BinDir() + "/src/app/ladlewise", program, error);
  if (error) std::filesystem::copy_file(BinDir() + "/src/app/ladlewise", program);
  for (const int stop : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(stop));
    const int versions = world.login().version_requests();
    const int captchas = world.login().captcha_requests();
    const int logouts = world.login().logout_requests();
    Child ladlewise({program},
                    {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + temp.path(),
                     "XDG_DATA_HOME=" + (temp / "data"), "XDG_STATE_HOME=" + (temp / "state")},
                    temp / "ladlewise.err");
    ASSERT_TRUE(ladlewise.started());
    // The set-up loads a captcha, asks for the version, then makes the main
    // window: the login window then waits for the user.
    const auto deadline = Clock::now() + 20s;
    while (world.login().version_requests() == versions && Clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(world.login().version_requests(), versions + 1) << ladlewise.Stderr();
    EXPECT_EQ(world.login().captcha_requests(), captchas + 1);
    std::this_thread::sleep_for(1000ms);
    EXPECT_EQ(world.login().logout_requests(), logouts);

    ladlewise.Signal(stop);
    EXPECT_EQ(ladlewise.Wait(20s), std::optional<int>(0)) << ladlewise.Stderr();
    EXPECT_EQ(world.login().logout_requests(), logouts + 1);
  }
  EXPECT_EQ(world.log().ViolationCount(), 0u);
}

}  // namespace
