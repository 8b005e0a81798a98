// SPDX-License-Identifier: GPL-3.0-or-later
// The saved accounts: "use.edb", a small SQLite file of records (id = QQ
// number, pass = the protected password digest) kept in the order they were
// added, one record per QQ number. Open while the login window exists.
// Which record was used last is kept in the file's header (its user
// version holds that record's seq), so the table keeps its shape. Several
// instances may use the file at once: each waits its turn at it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/protect.h"

struct sqlite3;

namespace login {

inline constexpr char kSavedAccountsFile[] = "use.edb";

// The folder use.edb lives in: `data_dir`, or when that is empty the one
// ChooseAccountsFolder gives for this process (made when missing).
std::string SavedAccountsFolder(const std::string& data_dir);

class SavedAccounts {
 public:
  // Does not open the file yet. `protector` must outlive this.
  SavedAccounts(std::string folder, const platform::SecretProtector& protector);
  ~SavedAccounts();  // Close()
  SavedAccounts(const SavedAccounts&) = delete;
  SavedAccounts& operator=(const SavedAccounts&) = delete;

  // Opens (making it when it is not there) the file and its table. False
  // when the folder or the file cannot be used, or the file is damaged (its
  // quick check fails) or is no store of ours (anything but our table in
  // it, or a table of another shape): such a file is left as it is, and
  // the store stays closed so that every operation does nothing.
  bool Open();
  void Close();
  bool is_open() const { return db_ != nullptr; }
  std::string path() const;

  // Every record's id, in record order.
  std::vector<std::string> Ids() const;

  // The unprotected digest of the first record whose id equals `qq` with
  // its blanks trimmed; nothing when there is none or its pass cannot be
  // unprotected (another user's key, a damaged record).
  std::optional<std::string> LookUp(const std::string& qq) const;

  // Replaces the pass of the record of `qq` (trimmed), or adds a record at
  // the end; the digest is protected first, and the record becomes the one
  // last used. False when nothing was written.
  bool Save(const std::string& qq, const std::string& digest);

  // The record of `qq` (trimmed), when there is one, becomes the one last
  // used (a sign-in with it that did not save). False when nothing changed.
  bool MarkUsed(const std::string& qq);
  // The id of the record last used, when it is still there.
  std::optional<std::string> LastUsed() const;

  // Deletes every record.
  bool Clear();

 private:
  std::string folder_;
  const platform::SecretProtector& protector_;
  sqlite3* db_ = nullptr;
};

}  // namespace login
