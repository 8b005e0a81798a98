// SPDX-License-Identifier: GPL-3.0-or-later
// The program holds the session key while it runs, and a sign-in's
// password and digests while it signs in: a crash must leave no core file
// of it. Each child is killed by SIGSEGV with core files allowed and the
// kernel writing them into the child's folder; a plain program beside it
// shows that the machine would have written one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using test_support::BinDir;
using test_support::Child;
using namespace std::chrono_literals;

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  return text;
}

// The core files in `folder` ("core", "core.<pid>", whatever the pattern
// makes of the name "core").
int CoreFiles(const std::string& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    count += entry.path().filename().string().rfind("core", 0) == 0;
  }
  return count;
}

// Starts `args` in `folder`, lets it run `settle`, kills it by SIGSEGV and
// gives the number of core files left in the folder.
int CoresAfterSegv(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& folder, std::chrono::milliseconds settle) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  Child child(args, env, folder + ".err");
  std::filesystem::current_path(before);
  if (!child.started()) return -1;
  child.ReadLine(settle);
  std::this_thread::sleep_for(settle);
  child.Signal(SIGSEGV);
  child.Wait(10s);
  return CoreFiles(folder);
}

TEST(NoCoreTest, TheProgramLeavesNoCoreFileWhereAPlainProgramLeavesOne) {
  // Only where the kernel writes core files into the dying process's
  // folder, and writes none of a non-dumpable process.
  const std::string pattern = ReadText("/proc/sys/kernel/core_pattern");
  if (pattern.empty() || pattern[0] == '|' || pattern.find('/') != std::string::npos ||
      ReadText("/proc/sys/fs/suid_dumpable") != "0") {
    GTEST_SKIP() << "core_pattern \"" << pattern << "\": the kernel writes no core file here";
  }
  const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_CORE, &before), 0);
  ASSERT_EQ(setrlimit(RLIMIT_CORE, &unlimited), 0);

  test_support::TempDir temp;
  const std::string plain = temp / "plain";
  const std::string program = temp / "program";
  std::filesystem::create_directories(plain);
  std::filesystem::create_directories(program);
  EXPECT_EQ(CoresAfterSegv({"/bin/sleep", "30"}, {}, plain, 200ms), 1)
      << "a plain program left no core file: this machine writes none";
  // The practice program: the whole program, with its world inside.
  EXPECT_EQ(CoresAfterSegv({BinDir() + "/src/app/ladlewise-practice"},
                           {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + (temp / "config"),
                            "XDG_DATA_HOME=" + (temp / "data"), "XDG_STATE_HOME=" + (temp / "state")},
                           program, 1000ms),
            0);
  setrlimit(RLIMIT_CORE, &before);
}

}  // namespace
