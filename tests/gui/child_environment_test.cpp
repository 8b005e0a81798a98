// SPDX-License-Identifier: GPL-3.0-or-later
// The event loop runs on Qt's own dispatcher, chosen through QT_NO_GLIB while
// the application is made; the processes the program starts afterwards (the
// browser, the file manager) see the environment the user started it with.
// Each case starts this test program again as a child with its own
// environment; the child makes its application as the program does and
// reports its dispatcher and what a process it starts sees.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace {

constexpr char kReportVariable[] = "LADLEWISE_TEST_ENVIRONMENT_REPORT";

// What a child process started now sees of QT_NO_GLIB.
std::string SeenByAChild() {
  FILE* pipe = popen("printf %s \"${QT_NO_GLIB-unset}\"", "r");
  if (pipe == nullptr) return "popen failed";
  std::string seen;
  char buffer[64];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) seen.append(buffer, n);
  pclose(pipe);
  return seen;
}

// The child's side: only when started by the test below.
TEST(ChildEnvironmentGui, Report) {
  const char* report = std::getenv(kReportVariable);
  if (report == nullptr) GTEST_SKIP() << "run by ChildrenSeeTheUsersEnvironment";
  std::ofstream out(report);
  out << QAbstractEventDispatcher::instance()->metaObject()->className() << '\n'
      << SeenByAChild() << '\n';
}

TEST(ChildEnvironmentGui, ChildrenSeeTheUsersEnvironment) {
  struct Case {
    const char* what;
    const char* users_value;  // nullptr: not set
    const char* seen_by_child;
  };
  const Case cases[] = {
      {"not set by the user", nullptr, "unset"},
      {"set by the user", "1", "1"},
  };
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  test_support::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string report = dir.path() + "/report";
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::string(*e).rfind("QT_NO_GLIB=", 0) != 0) env.emplace_back(*e);
    }
    if (c.users_value != nullptr) env.push_back(std::string("QT_NO_GLIB=") + c.users_value);
    env.push_back(std::string(kReportVariable) + "=" + report);
    std::vector<std::string> args = {self, "--gtest_filter=ChildEnvironmentGui.Report"};
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(report);
    std::string dispatcher, seen;
    std::getline(in, dispatcher);
    std::getline(in, seen);
    EXPECT_EQ(dispatcher.find("Glib"), std::string::npos) << dispatcher;
    EXPECT_FALSE(dispatcher.empty());
    EXPECT_EQ(seen, c.seen_by_child);
  }
}

}  // namespace
