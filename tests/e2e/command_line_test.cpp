// SPDX-License-Identifier: GPL-3.0-or-later
// The executables' --help and --version, run as a user runs them from a
// terminal with no display: the platform is xcb and there is no DISPLAY,
// so a program that made its QApplication first would abort instead of
// answering. An argument they do not know is ignored: the program goes on
// to its windows, which is where the same environment makes it fail.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "support/child_process.h"

extern char** environ;

namespace {

struct Outcome {
  int status = -1;  // as waitpid gives it
  std::string out;
  std::string err;
};

// Runs `args` with the inherited environment less any display, and the
// xcb platform asked for; stdout and stderr collected.
Outcome RunWithoutDisplay(const std::vector<std::string>& args, const std::string& locale) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" ||
        name == "LC_ALL" || name == "LC_MESSAGES" || name == "LANG") {
      continue;
    }
    env.push_back(entry);
  }
  env.push_back("QT_QPA_PLATFORM=xcb");
  env.push_back("LC_ALL=" + locale);
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  Outcome run;
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(),
                                  envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  if (spawned == 0) {
    // Small answers: stdout first, then stderr, each to its end.
    for (auto [fd, text] : {std::pair{out[0], &run.out}, std::pair{err[0], &run.err}}) {
      char buffer[4096];
      for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text->append(buffer, n);
    }
    waitpid(pid, &run.status, 0);
  }
  close(out[0]);
  close(err[0]);
  return run;
}

TEST(CommandLineOfTheExecutables, HelpAndVersionAnswerWithoutADisplay) {
  const std::string bin = test_support::BinDir();
  const std::string version = app::Version();
  struct Case {
    std::string program;
    std::string arg;
    std::string locale;
    std::string first_line;
  };
  const Case cases[] = {
      {bin + "/src/app/ladlewise", "--version", "C.UTF-8", "ladlewise " + version},
      {bin + "/src/app/ladlewise", "--help", "C.UTF-8", "Usage: ladlewise [--help] [--version]"},
      {bin + "/src/app/ladlewise", "--help", "zh_CN.UTF-8",
       "用法：ladlewise [--help] [--version]"},
      {bin + "/src/app/ladlewise-practice", "--version", "C.UTF-8",
       "ladlewise-practice " + version},
      {bin + "/src/app/ladlewise-practice", "--help", "zh_CN.UTF-8",
       "用法：ladlewise-practice [--help] [--version]"},
      {bin + "/sim/ladlewise-sim", "--version", "C.UTF-8", "ladlewise-sim " + version},
      {bin + "/sim/ladlewise-sim", "--help", "C.UTF-8", "usage: ladlewise-sim [--game-port N] "
                                                        "[--web-port N] [--signing-key KEY]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " " + c.arg + " " + c.locale);
    const Outcome run = RunWithoutDisplay({c.program, c.arg}, c.locale);
    ASSERT_TRUE(WIFEXITED(run.status)) << run.err;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.first_line);
    EXPECT_EQ(run.err, "");
  }
}

TEST(CommandLineOfTheExecutables, AnythingElseIsIgnoredAndTheProgramGoesOnToItsWindows) {
  const std::string bin = test_support::BinDir();
  for (const std::string program : {"/src/app/ladlewise", "/src/app/ladlewise-practice"}) {
    SCOPED_TRACE(program);
    const Outcome run = RunWithoutDisplay({bin + program, "--verbose", "-x", "123"}, "C.UTF-8");
    // It went on and asked for the display it has not got.
    EXPECT_FALSE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
    EXPECT_NE(run.err.find("could not connect to display"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Usage"), std::string::npos);
  }
}

}  // namespace
