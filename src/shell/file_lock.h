// SPDX-License-Identifier: GPL-3.0-or-later
// Holds that only one process may have: an account signed in, a slot among
// the running instances. Each hold is an flock(2) on a file of its own; the
// kernel drops it when the process ends however it ends (a crash, kill -9),
// so a hold never outlives its process and nothing ever needs clearing up.
// The files themselves stay; only their locks count.
#pragma once

#include <string>

namespace shell {

class FileLock {
 public:
  enum class Outcome {
    kHeld,       // this process holds it now
    kHeldElsewhere,  // another process (or another hold of this one) has it
    kUnavailable,    // the folder or the file cannot be made or opened
  };

  FileLock() = default;
  ~FileLock();  // Release()
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock of the file at `path` without waiting, making the file
  // (0600) and its folders (0700) when they are missing. A lock held before
  // is let go first, even when `path` is the same file.
  Outcome Take(const std::string& path);
  void Release();
  bool held() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

// The lowest free slot among the running instances of the program, from 0,
// held by `lock` (a file "slot-N.lock" in `folder`) for as long as the
// lock lives; -1 when `folder` is empty or cannot be used, or all of
// `max_slots` are taken. A second instance opens its windows where the slot
// says, never exactly over the first one's.
int TakeInstanceSlot(const std::string& folder, FileLock& lock, int max_slots = 16);

// The folder of the instance slots: "instances" in the user's state folder
// of the program (where the logs are); empty when there is none.
std::string InstanceSlotFolder(const std::string& program = "ladlewise");

}  // namespace shell
