// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/user_folder.h"

namespace shell {

// Holds a lock through an open descriptor: Take opens the file and flocks it, and Release closes
// it. The slot search calls Take on numbered files until one is free. A failed Take leaves nothing
// held, since any earlier hold goes first.
FileLock::~FileLock() { Release(); }

void FileLock::Release() {
  if (fd_ < 0) return;
  close(fd_);  // closing the last descriptor of the open file drops its lock
  fd_ = -1;
  path_.clear();
}

FileLock::Outcome FileLock::Take(const std::string& path) {
  Release();
  const std::filesystem::path file(path);
  std::error_code error;
  // True only when a folder was made, so an existing one keeps its mode; a failure here surfaces
  // in the open below.
  if (file.has_parent_path() && std::filesystem::create_directories(file.parent_path(), error)) {
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
  }
  // O_CLOEXEC: a child the program starts (the browser) must not inherit
  // the descriptor, or the hold would outlive this process in it.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Outcome::kUnavailable;
  int rc = 0;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Read before close, which may overwrite errno.
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return busy ? Outcome::kHeldElsewhere : Outcome::kUnavailable;
  }
  fd_ = fd;
  path_ = path;
  return Outcome::kHeld;
}

int TakeInstanceSlot(const std::string& folder, FileLock& lock, int max_slots) {
  lock.Release();
  if (folder.empty()) return -1;
  for (int slot = 0; slot < max_slots; ++slot) {
    switch (lock.Take(folder + "/slot-" + std::to_string(slot) + ".lock")) {
      case FileLock::Outcome::kHeld:
        return slot;
      case FileLock::Outcome::kHeldElsewhere:
        // With slot 0 held elsewhere and slot 1 free, the result is 1.
        continue;
      case FileLock::Outcome::kUnavailable:
        // Unlike a busy slot, this ends the search: the other slots share the folder.
        return -1;
    }
  }
  return -1;
}

std::string InstanceSlotFolder(const std::string& program) {
  const std::string state = platform::UserFolder(platform::UserFolderKind::kState, program);
  return state.empty() ? "" : state + "/instances";
}

}  // namespace shell
