// SPDX-License-Identifier: GPL-3.0-or-later
// A tmpfs of a few pages mounted for one test (root only; Available() tells
// whether the mount was permitted), which the test can fill, empty again,
// and make read-only or writable.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace test_support {

class TinyDisk {
 public:
  explicit TinyDisk(const char* size = "64k") {
    if (mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) ==
        0) {
      mounted_ = true;
    } else {
      why_ = std::strerror(errno);
    }
  }
  ~TinyDisk() {
    if (mounted_) umount2(dir_.path().c_str(), MNT_DETACH);
  }
  TinyDisk(const TinyDisk&) = delete;
  TinyDisk& operator=(const TinyDisk&) = delete;

  bool Available() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::string& path() const { return dir_.path(); }
  std::string operator/(const std::string& name) const { return dir_ / name; }

  // Fills every free byte with a file of its own; Empty gives them back.
  void Fill() {
    const int fd = open((dir_ / kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    static const std::string chunk(4096, 'f');
    while (write(fd, chunk.data(), chunk.size()) > 0) {
    }
    while (write(fd, chunk.data(), 1) > 0) {
    }
    close(fd);
  }
  void Empty() { std::filesystem::remove(dir_ / kFiller); }
  void SetReadOnly(bool read_only) {
    mount(nullptr, dir_.path().c_str(), nullptr, MS_REMOUNT | (read_only ? MS_RDONLY : 0), nullptr);
  }

 private:
  static constexpr char kFiller[] = "filler";
  TempDir dir_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace test_support
