// SPDX-License-Identifier: GPL-3.0-or-later
// The holds one process at a time may have (an account, an instance slot):
// refused while another process holds them, free again the moment that
// process is killed, with nothing to clear up.
#include "shell/file_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"

namespace shell {
namespace {

using Outcome = FileLock::Outcome;

// A child that takes the lock at `path` (or the first free slot in it, with
// `slot`), says what it got, and waits to be killed.
pid_t Holder(const std::string& path, bool slot, int* got) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    FileLock lock;
    const int result = slot ? TakeInstanceSlot(path, lock)
                            : static_cast<int>(lock.Take(path) == Outcome::kHeld);
    (void)!write(ready[1], &result, sizeof result);
    for (;;) pause();
  }
  close(ready[1]);
  if (read(ready[0], got, sizeof *got) != sizeof *got) *got = -2;
  close(ready[0]);
  return pid;
}

void Kill(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

TEST(FileLock, HeldByAnotherProcessUntilItIsKilled) {
  test_support::TempDir temp;
  const std::string path = temp / "account/123/instance.lock";  // folders made
  int got = 0;
  const pid_t holder = Holder(path, /*slot=*/false, &got);
  ASSERT_GT(holder, 0);
  ASSERT_EQ(got, 1);
  struct stat info{};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  FileLock lock;
  EXPECT_EQ(lock.Take(path), Outcome::kHeldElsewhere);
  EXPECT_FALSE(lock.held());
  Kill(holder);
  EXPECT_EQ(lock.Take(path), Outcome::kHeld);
  EXPECT_TRUE(lock.held());
  // A second hold, even in this process, is refused; a release frees it.
  FileLock second;
  EXPECT_EQ(second.Take(path), Outcome::kHeldElsewhere);
  lock.Release();
  EXPECT_EQ(second.Take(path), Outcome::kHeld);

  EXPECT_EQ(lock.Take(temp / "file/under/a/file"), Outcome::kHeld);
  EXPECT_EQ(second.Take(temp / "file/under/a/file/x"), Outcome::kUnavailable);
}

TEST(FileLock, EachInstanceTakesTheLowestFreeSlot) {
  test_support::TempDir temp;
  const std::string folder = temp / "instances";
  int first = -1, second = -1;
  const pid_t a = Holder(folder, /*slot=*/true, &first);
  const pid_t b = Holder(folder, /*slot=*/true, &second);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  FileLock mine;
  EXPECT_EQ(TakeInstanceSlot(folder, mine), 2);
  // The first instance is killed: its slot is the next one's.
  Kill(a);
  FileLock next;
  EXPECT_EQ(TakeInstanceSlot(folder, next), 0);
  FileLock full;
  EXPECT_EQ(TakeInstanceSlot(folder, full, /*max_slots=*/3), -1);
  EXPECT_EQ(TakeInstanceSlot("", full), -1);
  Kill(b);
}

}  // namespace
}  // namespace shell
