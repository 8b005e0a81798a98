// SPDX-License-Identifier: GPL-3.0-or-later
#include "login/saved_accounts.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>

#include "login/accounts_folder.h"
#include "platform/text.h"

namespace login {

namespace {

// Every statement here takes its values through sqlite3_bind_*: the QQ
// number is whatever the user typed and never becomes part of SQL text.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (db != nullptr && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt_);
      stmt_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  bool BindText(int index, const std::string& text) {
    return ok() && sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                     SQLITE_TRANSIENT) == SQLITE_OK;
  }
  bool BindBlob(int index, const std::string& bytes) {
    return ok() && sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()),
                                     SQLITE_TRANSIENT) == SQLITE_OK;
  }
  bool BindInt64(int index, sqlite3_int64 value) {
    return ok() && sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return ok() ? sqlite3_step(stmt_) : SQLITE_MISUSE; }
  std::string Column(int index) const {
    const void* data = sqlite3_column_blob(stmt_, index);
    const int size = sqlite3_column_bytes(stmt_, index);
    return data == nullptr ? std::string() : std::string(static_cast<const char*>(data), size);
  }
  sqlite3_int64 ColumnInt64(int index) const { return sqlite3_column_int64(stmt_, index); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Several instances (one per account) share the file. A writer holds it for
// a few milliseconds; the others wait for it this long before a statement
// gives up with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 5000;
// A whole transaction that still met a busy or locked file is run again
// from its start, this many times in all.
constexpr int kTransactionAttempts = 5;

bool Busy(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Runs `body` (SQLITE_OK or the error code of the statement that failed) in
// one write transaction, taken at once (BEGIN IMMEDIATE: a transaction that
// started reading could not wait its turn to write). A busy file retries the
// whole transaction, so that no instance's save is lost to another's.
template <typename Body>
bool InWriteTransaction(sqlite3* db, Body body) {
  for (int attempt = 0; attempt < kTransactionAttempts; ++attempt) {
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      rc = body();
      if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) return true;
      // A failed COMMIT may leave the transaction open; ROLLBACK ends it
      // (and fails harmlessly when there is none).
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (!Busy(rc)) return false;
  }
  return false;
}

// The header's user version names the record last used by its seq (0:
// none). A PRAGMA takes no bound value; `seq` is our own whole number.
int MarkUsedSeq(sqlite3* db, sqlite3_int64 seq) {
  if (seq < 0 || seq > INT_MAX) seq = 0;
  const std::string sql = "PRAGMA user_version = " + std::to_string(seq);
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// `seq` keeps the order in which records were added.
constexpr char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS usedate ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " id TEXT NOT NULL,"
    " pass BLOB NOT NULL)";

}  // namespace

std::string SavedAccountsFolder(const std::string& data_dir) {
  if (!data_dir.empty()) return data_dir;
  const std::string folder = ChooseAccountsFolder(CurrentAccountsFolderFacts());
  // The user's data folder may not exist yet on a fresh install.
  std::error_code ignored;
  if (std::filesystem::create_directories(folder, ignored)) {
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ignored);
  }
  return folder;
}

SavedAccounts::SavedAccounts(std::string folder, const platform::SecretProtector& protector)
    : folder_(std::move(folder)), protector_(protector) {}

SavedAccounts::~SavedAccounts() { Close(); }

std::string SavedAccounts::path() const { return folder_ + "/" + kSavedAccountsFile; }

namespace {

// The table as we make it, column by column: name, declared type, NOT NULL,
// part of the primary key.
struct ColumnShape {
  const char* name;
  const char* type;
  int not_null;
  int primary_key;
};
constexpr ColumnShape kColumns[] = {
    {"seq", "INTEGER", 0, 1}, {"id", "TEXT", 1, 0}, {"pass", "BLOB", 1, 0}};

bool QuickCheckPasses(sqlite3* db) {
  Statement check(db, "PRAGMA quick_check");
  if (check.Step() != SQLITE_ROW || check.Column(0) != "ok") return false;
  return check.Step() == SQLITE_DONE;
}

// What the file holds besides the checked pages: nothing at all (an empty
// database, ours to fill), or our table and SQLite's own counter of its
// AUTOINCREMENT, nothing else. Anything more (another program's tables,
// an index, a trigger, a view) makes it no store of ours.
enum class Contents { kEmpty, kOurs, kForeign };

Contents SchemaContents(sqlite3* db) {
  Statement objects(db, "SELECT type, name FROM sqlite_master");
  bool has_table = false;
  int rc = SQLITE_ROW;
  while ((rc = objects.Step()) == SQLITE_ROW) {
    const std::string type = objects.Column(0);
    const std::string name = objects.Column(1);
    if (type == "table" && name == "usedate") {
      has_table = true;
    } else if (!(type == "table" && name == "sqlite_sequence")) {
      return Contents::kForeign;
    }
  }
  if (rc != SQLITE_DONE) return Contents::kForeign;
  if (!has_table) return Contents::kEmpty;

  Statement columns(db, "PRAGMA table_info(usedate)");
  std::size_t seen = 0;
  while ((rc = columns.Step()) == SQLITE_ROW) {
    if (seen == std::size(kColumns)) return Contents::kForeign;
    const ColumnShape& want = kColumns[seen++];
    if (columns.Column(1) != want.name || columns.Column(2) != want.type ||
        columns.ColumnInt64(3) != want.not_null || columns.ColumnInt64(5) != want.primary_key) {
      return Contents::kForeign;
    }
  }
  return rc == SQLITE_DONE && seen == std::size(kColumns) ? Contents::kOurs : Contents::kForeign;
}

}  // namespace

bool SavedAccounts::Open() {
  Close();
  std::error_code error;
  const std::filesystem::file_type type = std::filesystem::symlink_status(path(), error).type();
  if (type == std::filesystem::file_type::none) return false;  // cannot be looked at
  if (type == std::filesystem::file_type::not_found) {
    // SQLite would make the file 0644 less the umask, readable by every
    // user, wherever it lies (beside the program, too): it is made here,
    // empty and the owner's alone, and SQLite takes that mode for its
    // journal as well. An empty file is an empty database.
    const int fd = ::open(path().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0 && errno != EEXIST) return false;
    if (fd >= 0) ::close(fd);
  } else {
    // A file an earlier version made readable by others becomes the
    // owner's alone (another user's file is left as it is).
    struct stat file {};
    if (::lstat(path().c_str(), &file) == 0 && S_ISREG(file.st_mode) &&
        file.st_uid == ::geteuid() && (file.st_mode & 077) != 0) {
      ::chmod(path().c_str(), file.st_mode & 0700);
    }
  }
  sqlite3* db = nullptr;
  // The file is opened without SQLITE_OPEN_CREATE and checked before
  // anything is written to it: a damaged file, or another program's
  // database, is refused as it stands, never repaired or added to. (Only a
  // hot journal of an interrupted save is rolled back by the open itself.)
  constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW;
  if (sqlite3_open_v2(path().c_str(), &db, kFlags, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return false;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  const Contents contents = QuickCheckPasses(db) ? SchemaContents(db) : Contents::kForeign;
  if (contents == Contents::kForeign ||
      (contents == Contents::kEmpty &&
       sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK)) {
    sqlite3_close_v2(db);
    return false;
  }
  db_ = db;
  return true;
}

void SavedAccounts::Close() {
  if (db_ == nullptr) return;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

std::vector<std::string> SavedAccounts::Ids() const {
  std::vector<std::string> ids;
  Statement select(db_, "SELECT id FROM usedate ORDER BY seq");
  while (select.Step() == SQLITE_ROW) ids.push_back(select.Column(0));
  return ids;
}

std::optional<std::string> SavedAccounts::LookUp(const std::string& qq) const {
  Statement select(db_, "SELECT pass FROM usedate WHERE id = ?1 ORDER BY seq LIMIT 1");
  if (!select.BindText(1, platform::TrimBlanks(qq)) || select.Step() != SQLITE_ROW) {
    return std::nullopt;
  }
  return protector_.Unprotect(select.Column(0));
}

bool SavedAccounts::Save(const std::string& qq, const std::string& digest) {
  if (db_ == nullptr) return false;
  const std::optional<std::string> pass = protector_.Protect(digest);
  if (!pass) return false;
  const std::string id = platform::TrimBlanks(qq);

  return InWriteTransaction(db_, [this, &id, &pass]() -> int {
    Statement find(db_, "SELECT seq FROM usedate WHERE id = ?1 ORDER BY seq LIMIT 1");
    if (!find.BindText(1, id)) return SQLITE_ERROR;
    const int found = find.Step();
    if (found == SQLITE_ROW) {
      Statement update(db_, "UPDATE usedate SET pass = ?1 WHERE seq = ?2");
      if (!update.BindBlob(1, *pass) || !update.BindInt64(2, find.ColumnInt64(0))) {
        return SQLITE_ERROR;
      }
      const int rc = update.Step();
      return rc == SQLITE_DONE ? MarkUsedSeq(db_, find.ColumnInt64(0)) : rc;
    }
    if (found != SQLITE_DONE) return found;
    Statement insert(db_, "INSERT INTO usedate (id, pass) VALUES (?1, ?2)");
    if (!insert.BindText(1, id) || !insert.BindBlob(2, *pass)) return SQLITE_ERROR;
    const int rc = insert.Step();
    return rc == SQLITE_DONE ? MarkUsedSeq(db_, sqlite3_last_insert_rowid(db_)) : rc;
  });
}

bool SavedAccounts::MarkUsed(const std::string& qq) {
  if (db_ == nullptr) return false;
  const std::string id = platform::TrimBlanks(qq);
  bool found = false;
  const bool written = InWriteTransaction(db_, [this, &id, &found]() -> int {
    Statement find(db_, "SELECT seq FROM usedate WHERE id = ?1 ORDER BY seq LIMIT 1");
    if (!find.BindText(1, id)) return SQLITE_ERROR;
    const int rc = find.Step();
    found = rc == SQLITE_ROW;
    if (!found) return rc == SQLITE_DONE ? SQLITE_OK : rc;
    return MarkUsedSeq(db_, find.ColumnInt64(0));
  });
  return written && found;
}

std::optional<std::string> SavedAccounts::LastUsed() const {
  Statement version(db_, "PRAGMA user_version");
  if (version.Step() != SQLITE_ROW) return std::nullopt;
  const sqlite3_int64 seq = version.ColumnInt64(0);
  if (seq <= 0) return std::nullopt;
  Statement select(db_, "SELECT id FROM usedate WHERE seq = ?1");
  if (!select.BindInt64(1, seq) || select.Step() != SQLITE_ROW) return std::nullopt;
  return select.Column(0);
}

bool SavedAccounts::Clear() {
  if (db_ == nullptr) return false;
  return InWriteTransaction(db_, [this]() -> int {
    Statement erase(db_, "DELETE FROM usedate");
    const int rc = erase.Step();
    return rc == SQLITE_DONE ? MarkUsedSeq(db_, 0) : rc;
  });
}

}  // namespace login
