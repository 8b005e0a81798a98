// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/protect.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/user_folder.h"

namespace platform {

namespace {

constexpr char kKeyFileName[] = "protect.key";
static_assert(crypto_secretbox_KEYBYTES == 32);

// Makes `path` and any missing parents, each new one with mode 0700.
bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
  if (mkdir(path.c_str(), 0700) == 0) return true;
  // Another process may have made it in the meantime.
  return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReadExactly(int fd, unsigned char* out, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = read(fd, out + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += static_cast<std::size_t>(r);
  }
  // The file must hold the key and nothing else.
  unsigned char extra = 0;
  return read(fd, &extra, 1) == 0;
}

bool WriteAll(int fd, const unsigned char* data, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t w = write(fd, data + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace

std::string DefaultKeyFolder() { return UserFolder(UserFolderKind::kConfig); }

SecretProtector::SecretProtector(std::string key_folder) {
  if (sodium_init() < 0) return;
  ready_ = LoadOrMakeKey(key_folder.empty() ? DefaultKeyFolder() : key_folder);
  if (!ready_) sodium_memzero(key_, sizeof key_);
}

SecretProtector::~SecretProtector() { sodium_memzero(key_, sizeof key_); }

// As ssh treats a private key: a key that another user owns, or that others
// could read, or that lies in a folder others could write to (and so swap
// the key), is refused, not used.
bool OwnedAndPrivate(const struct stat& st, mode_t open_bits) {
  return st.st_uid == geteuid() && (st.st_mode & open_bits) == 0;
}

bool SecretProtector::LoadOrMakeKey(const std::string& folder) {
  if (!MakeFolders(folder)) return false;
  struct stat folder_st {};
  if (stat(folder.c_str(), &folder_st) != 0) return false;
  if (!OwnedAndPrivate(folder_st, S_IWGRP | S_IWOTH)) {
    problem_ = "密钥文件夹“" + folder +
               "”属于其他用户或可被他人写入，已拒绝使用：保存的密码无法读出，也不会保存新的密码。";
    return false;
  }
  key_path_ = folder + "/" + kKeyFileName;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = open(key_path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      struct stat st {};
      bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
      if (ok && !OwnedAndPrivate(st, S_IRWXG | S_IRWXO)) {
        problem_ =
            "密钥文件“" + key_path_ +
            "”属于其他用户或对他人开放，已拒绝使用：保存的密码无法读出，也不会保存新的密码。";
        ok = false;
      }
      ok = ok && ReadExactly(fd, key_, sizeof key_);
      close(fd);
      return ok;
    }
    if (errno != ENOENT) return false;
    // No key yet: make one whole in a file of its own, then link it into
    // place. The link fails when another process got there first, and that
    // process's key is read instead; nobody ever sees a key half written.
    std::string temp = key_path_ + ".XXXXXX";
    const int out = mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
    if (out < 0) return false;
    randombytes_buf(key_, sizeof key_);
    const bool written = WriteAll(out, key_, sizeof key_) && fsync(out) == 0;
    close(out);
    const bool linked = written && link(temp.c_str(), key_path_.c_str()) == 0;
    const int link_error = errno;
    unlink(temp.c_str());
    if (linked) {
      const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dir >= 0) {
        fsync(dir);
        close(dir);
      }
      return true;
    }
    if (!written || link_error != EEXIST) return false;
  }
  return false;
}

std::optional<std::string> SecretProtector::Protect(std::string_view secret) const {
  if (!ready_) return std::nullopt;
  std::string blob(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + secret.size(), '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(blob.data());
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  if (crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                            reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                            nonce, key_) != 0) {
    return std::nullopt;
  }
  return blob;
}

std::optional<std::string> SecretProtector::Unprotect(std::string_view blob) const {
  constexpr std::size_t kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  if (!ready_ || blob.size() < kOverhead) return std::nullopt;
  const auto* nonce = reinterpret_cast<const unsigned char*>(blob.data());
  std::string secret(blob.size() - kOverhead, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(secret.data()),
                                 nonce + crypto_secretbox_NONCEBYTES,
                                 blob.size() - crypto_secretbox_NONCEBYTES, nonce, key_) != 0) {
    return std::nullopt;
  }
  return secret;
}

}  // namespace platform
