// SPDX-License-Identifier: GPL-3.0-or-later
// Two processes saving accounts into one use.edb at the same moment, as two
// instances of the program signed in with two accounts do: each waits its
// turn at the file, and no record of either is lost.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "login/saved_accounts.h"
#include "platform/protect.h"
#include "support/temp_dir.h"

namespace {

constexpr int kSavesEach = 150;
const std::string kShared = "99999";

std::string Id(int process, int i) { return std::to_string((process + 1) * 100000 + i); }
std::string Digest(int process, int i) {
  std::string digest = std::to_string(process) + "-" + std::to_string(i);
  digest.resize(32, 'A');
  return digest;
}

// The child's work: waits for the start (the parent closes `start`), then
// saves its own numbers and the shared one between them. Returns how many
// saves failed.
int SaveMany(int process, const std::string& folder, const std::string& key_folder, int start) {
  char go = 0;
  (void)read(start, &go, 1);  // end of file: both begin together
  platform::SecretProtector protector(key_folder);
  login::SavedAccounts accounts(folder, protector);
  if (!accounts.Open()) return kSavesEach + 1;
  int failed = 0;
  for (int i = 0; i < kSavesEach; ++i) {
    failed += !accounts.Save(Id(process, i), Digest(process, i));
    if (i % 10 == 0) failed += !accounts.Save(kShared, Digest(process, i));
  }
  return failed;
}

TEST(SavedAccountsProcesses, TwoProcessesSavingAtOnceLoseNoRecord) {
  test_support::TempDir data;
  test_support::TempDir keys;
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  // Both open a file neither has made yet: the making races too.
  std::vector<pid_t> children;
  for (int process = 0; process < 2; ++process) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(start[1]);
      _exit(std::min(SaveMany(process, data.path(), keys.path(), start[0]), 255));
    }
    children.push_back(pid);
  }
  close(start[0]);
  close(start[1]);
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed in process " << pid;
  }

  platform::SecretProtector protector(keys.path());
  login::SavedAccounts accounts(data.path(), protector);
  ASSERT_TRUE(accounts.Open());
  const std::vector<std::string> ids = accounts.Ids();
  EXPECT_EQ(ids.size(), 2u * kSavesEach + 1);
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
  for (int process = 0; process < 2; ++process) {
    for (int i = 0; i < kSavesEach; ++i) {
      ASSERT_EQ(accounts.LookUp(Id(process, i)), Digest(process, i)) << Id(process, i);
    }
  }
  // The shared number holds one of the two last digests, whole.
  const std::optional<std::string> shared = accounts.LookUp(kShared);
  ASSERT_TRUE(shared.has_value());
  const int last = (kSavesEach - 1) / 10 * 10;
  EXPECT_TRUE(*shared == Digest(0, last) || *shared == Digest(1, last)) << *shared;
}

}  // namespace
