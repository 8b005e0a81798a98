// SPDX-License-Identifier: GPL-3.0-or-later
// use.edb and protect.key are files any program of the user (or a full
// disk, or a crash) may have damaged. The input is a key file and a
// database file: the first byte is the key file's length, that many bytes
// are the key file, the rest is use.edb. Both are opened as the program
// opens them, and whatever opens is used as the login window uses it:
// list, look up, save, mark, clear. A store that opens must keep what is
// saved in it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "login/saved_accounts.h"
#include "platform/protect.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = "/dev/shm/ladlewise-fuzz-XXXXXX";
    if (access("/dev/shm", W_OK) != 0) pattern = "/tmp/ladlewise-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return folder;
}

void Write(const std::string& path, const char* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::size_t key_size = std::min<std::size_t>(data[0], size - 1);
  const char* key = reinterpret_cast<const char*>(data + 1);
  const char* db = key + key_size;
  const std::size_t db_size = size - 1 - key_size;

  const std::string keys = Folder() + "/keys";
  const std::string store = Folder() + "/store";
  mkdir(keys.c_str(), 0700);
  mkdir(store.c_str(), 0700);
  const std::string key_path = keys + "/protect.key";
  const std::string db_path = store + "/" + login::kSavedAccountsFile;
  Write(key_path, key, key_size);
  chmod(key_path.c_str(), 0600);
  Write(db_path, db, db_size);
  for (const char* rest : {"-journal", "-wal", "-shm"}) unlink((db_path + rest).c_str());

  const platform::SecretProtector protector(keys);
  FUZZ_CHECK(protector.ready() == (key_size == 32));
  {
    login::SavedAccounts accounts(store, protector);
    if (accounts.Open()) {
      for (const std::string& id : accounts.Ids()) accounts.LookUp(id);
      accounts.LastUsed();
      const std::string digest = "0123456789ABCDEF0123456789ABCDEF";
      if (accounts.Save("10001", digest)) {
        FUZZ_CHECK(accounts.LookUp("10001") == digest);
        FUZZ_CHECK(accounts.LastUsed() == std::optional<std::string>("10001"));
      }
      accounts.MarkUsed("10001");
      if (accounts.Clear()) FUZZ_CHECK(accounts.Ids().empty());
    }
  }
  return 0;
}
