// A stop signal while a message box is open: `ladlewise-practice`, started
// from a folder whose use.edb is no store of ours, holds its start-up at the
// box "用户数据加载失败！". SIGTERM closes the box and the windows, and the
// program ends as it would from its close box.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "web/http_client.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string BinDir() {
  const char* dir = std::getenv("LADLEWISE_BIN_DIR");
  return dir != nullptr && *dir != '\0' ? dir : ".";
}

// The first line of `fd`, or nothing within `limit`.
std::optional<std::string> ReadLine(int fd, std::chrono::milliseconds limit) {
  std::string line;
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    pollfd readable{fd, POLLIN, 0};
    if (poll(&readable, 1, 50) <= 0) continue;
    char c = 0;
    if (read(fd, &c, 1) != 1) return std::nullopt;
    if (c == '\n') return line;
    line += c;
  }
  return std::nullopt;
}

// Its exit code once it has ended within `limit`; nothing otherwise.
std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  for (const auto deadline = Clock::now() + limit; Clock::now() < deadline;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
    }
    std::this_thread::sleep_for(20ms);
  }
  return std::nullopt;
}

TEST(StopSignalTest, SigtermClosesAnOpenMessageBoxAndEndsTheProgram) {
  test_support::TempDir temp;
  // The program keeps use.edb beside itself: a link of it in a folder of
  // our own, with a file there that is no database.
  const std::string program = temp / "ladlewise-practice";
  std::error_code error;
  std::filesystem::create_hard_link(BinDir() + "/src/app/ladlewise-practice", program, error);
  if (error) std::filesystem::copy_file(BinDir() + "/src/app/ladlewise-practice", program);
  const std::string garbage(4096, 'x');
  { std::ofstream(temp / "use.edb", std::ios::binary) << garbage; }

  int out[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  const std::string err_path = temp / "practice.err";
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + temp.path()};
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);

  const std::optional<std::string> line = ReadLine(out[0], 20s);
  std::smatch port;
  const bool started = line && std::regex_search(*line, port, std::regex(R"(web port (\d+))"));
  std::optional<int> code;
  std::string captcha = "?";
  if (started) {
    // The box comes before the first captcha: while it is open, none is made.
    std::this_thread::sleep_for(1500ms);
    web::HttpClient peek;
    captcha = peek.FetchInline("http://127.0.0.1:" + port[1].str() + "/sim/captcha");
    kill(pid, SIGTERM);
    code = WaitFor(pid, 10s);
  }
  if (!code) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  close(out[0]);
  const std::string report = test_support::ReadFile(err_path);
  ASSERT_TRUE(started) << report;
  EXPECT_EQ(captcha, "");
  EXPECT_EQ(code, std::optional<int>(0)) << report;
  EXPECT_NE(report.find("0 refused frames"), std::string::npos) << report;
  EXPECT_EQ(test_support::ReadFile(temp / "use.edb"), garbage);
}

}  // namespace
