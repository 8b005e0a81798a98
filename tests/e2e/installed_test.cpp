// SPDX-License-Identifier: GPL-3.0-or-later
// The programs as `cmake --install --prefix X` lays them out, under a prefix
// the build was not configured for: the installed program keeps its saved
// accounts in the user's data folder, not in X/bin beside itself.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using test_support::BinDir;
using test_support::Child;
using namespace std::chrono_literals;

TEST(Installed, KeepsSavedAccountsInTheDataFolderUnderAnyPrefix) {
  test_support::TempDir temp;
  const std::string prefix = temp / "prefix";
  Child install({LADLEWISE_CMAKE_COMMAND, "--install", BinDir(), "--prefix", prefix}, {},
                temp / "install.err");
  ASSERT_TRUE(install.started());
  while (install.ReadLine(60s)) {
  }
  ASSERT_EQ(install.Wait(60s), 0) << install.Stderr();
  ASSERT_TRUE(std::filesystem::exists(prefix + "/bin/ladlewise"));

  // The real program: its login window opens the saved accounts first thing
  // in its set-up. (Its servers, the compiled-in defaults, need not answer.)
  // The practice program keeps its accounts apart in any case, so it would
  // not show the rule.
  const std::string data = temp / "data";
  Child program({prefix + "/bin/ladlewise"},
                {"QT_QPA_PLATFORM=offscreen", "HOME=" + temp / "home", "XDG_DATA_HOME=" + data,
                 "XDG_CONFIG_HOME=" + temp / "config", "XDG_STATE_HOME=" + temp / "state"},
                temp / "program.err");
  ASSERT_TRUE(program.started());
  const std::string kept = data + "/ladlewise/use.edb";
  const std::string beside = prefix + "/bin/use.edb";
  for (const auto deadline = std::chrono::steady_clock::now() + 20s;
       std::chrono::steady_clock::now() < deadline;) {
    if (std::filesystem::exists(kept) || std::filesystem::exists(beside)) break;
    std::this_thread::sleep_for(50ms);
  }
  program.Signal(SIGTERM);
  program.Wait(20s);

  EXPECT_TRUE(std::filesystem::exists(kept)) << program.Stderr();
  EXPECT_FALSE(std::filesystem::exists(beside));
}

}  // namespace
