// SPDX-License-Identifier: GPL-3.0-or-later
// The real executables as child processes, for the end-to-end tests: where
// the build tree is, a child with pipes on its stdin and stdout and its
// stderr in a file, and the numbers it announces.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace test_support {

// The build tree: $LADLEWISE_BIN_DIR, else two folders above this test
// (<build>/tests/e2e/).
inline std::string BinDir() {
  const char* dir = std::getenv("LADLEWISE_BIN_DIR");
  if (dir != nullptr && *dir != '\0') return dir;
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? "." : self.parent_path().parent_path().parent_path().string();
}

// The variables that name the user's own folders, where the program keeps
// its settings, its key, its store and its logs (and Qt and fontconfig
// their caches). No child of a test may find the user's.
inline constexpr const char* kUserFolderVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                                       "XDG_STATE_HOME", "XDG_CACHE_HOME"};

// The environment a test's child starts with: the inherited one without
// the variables `own` sets and without the user's folders, then `own` ("NAME=value"
// each); a user folder `own` does not set points under `home`, a folder of
// the child's own. A value of the test's replaces the inherited one: a
// program reads the first of two entries of a name.
inline std::vector<std::string> ChildEnvironment(char** inherited,
                                                 const std::vector<std::string>& own,
                                                 const std::string& home) {
  const auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  const auto set_by_own = [&](const std::string& name) {
    for (const std::string& entry : own) {
      if (name_of(entry) == name) return true;
    }
    return false;
  };
  const auto user_folder = [](const std::string& name) {
    for (const char* variable : kUserFolderVariables) {
      if (name == variable) return true;
    }
    return false;
  };
  std::vector<std::string> env;
  for (char** e = inherited; *e != nullptr; ++e) {
    const std::string name = name_of(*e);
    if (!set_by_own(name) && !user_folder(name)) env.emplace_back(*e);
  }
  env.insert(env.end(), own.begin(), own.end());
  for (const char* variable : kUserFolderVariables) {
    if (!set_by_own(variable)) env.push_back(std::string(variable) + "=" + home + "/" + variable);
  }
  return env;
}

// A child process with a pipe on its stdin and stdout and its stderr in a
// file, in the environment ChildEnvironment makes of this process's and
// `own_env`. Killed (by its pid) if it is still running at the end.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::vector<std::string>& own_env,
        const std::string& stderr_path)
      : stderr_path_(stderr_path) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderr_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::vector<std::string> env = ChildEnvironment(environ, own_env, home_.path());
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
  }

  ~Child() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    CloseStdin();
    if (stdout_ >= 0) close(stdout_);
  }

  bool started() const { return pid_ > 0; }

  // The next line of its stdout, or nothing within `limit`.
  std::optional<std::string> ReadLine(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const std::size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{stdout_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[256];
      const ssize_t n = read(stdout_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  void CloseStdin() {
    if (stdin_ >= 0) close(stdin_);
    stdin_ = -1;
  }
  void Signal(int signal_number) {
    if (pid_ > 0 && !exited_) kill(pid_, signal_number);
  }

  // Its exit code, or nothing when it has not ended within `limit` (or died
  // of a signal).
  std::optional<int> Wait(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        return std::nullopt;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  }

  std::string Stderr() const { return ReadFile(stderr_path_); }

 private:
  // The user folders the test does not name, the child's own.
  TempDir home_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int stdin_ = -1;
  int stdout_ = -1;
  std::string buffer_;
  std::string stderr_path_;
};

// The number after `prefix` at the start of `line` ("game port 4711"), or
// -1.
inline int NumberAfter(const std::string& line, const std::string& prefix) {
  return line.rfind(prefix, 0) == 0 ? std::atoi(line.c_str() + prefix.size()) : -1;
}

// The ports a ladlewise-sim process started with "--game-port 0 --web-port
// 0" took, from its first two lines ("game port N", "web port N"); -1 for a
// line that did not come within 10 s or says something else.
struct SimPorts {
  int game = -1;
  int web = -1;
};
inline SimPorts ReadSimPorts(Child& sim) {
  SimPorts ports;
  if (const auto line = sim.ReadLine(std::chrono::seconds(10))) {
    ports.game = NumberAfter(*line, "game port ");
  }
  if (const auto line = sim.ReadLine(std::chrono::seconds(10))) {
    ports.web = NumberAfter(*line, "web port ");
  }
  return ports;
}

// ladlewise-sim as a child on free loopback ports, checking frames against
// `signing_key` and serving until its stdin closes; `scenario`: the world
// of the scenario (sim::ScenarioRestaurant and its friends), else the
// default world. `ports` holds -1 for a port it did not announce.
class SimProcess : public Child {
 public:
  enum class World { kDefault, kScenario };
  SimProcess(const std::string& signing_key, World world, const std::string& stderr_path)
      : Child(Args(signing_key, world), {}, stderr_path),
        ports(started() ? ReadSimPorts(*this) : SimPorts{}) {}

  const SimPorts ports;

 private:
  static std::vector<std::string> Args(const std::string& signing_key, World world) {
    std::vector<std::string> args = {BinDir() + "/sim/ladlewise-sim",
                                     "--game-port",
                                     "0",
                                     "--web-port",
                                     "0",
                                     "--signing-key",
                                     signing_key};
    if (world == World::kScenario) args.emplace_back("--scenario");
    args.emplace_back("--until-stdin-closes");
    return args;
  }
};

}  // namespace test_support
