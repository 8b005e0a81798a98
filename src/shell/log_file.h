// SPDX-License-Identifier: GPL-3.0-or-later
// The operations log's lines kept on disk as well: appended, as they are
// inserted, to a text file per account and day (UTF-8, one line each,
// "<folder>/<QQ number>/YYYY-MM-DD.log"), so that what an overnight run did
// can be read after the program has ended or crashed, and two instances
// signed in with two accounts never write into one file. Writing is best
// effort: a failure never reaches the program, and the next line tries
// again.
//
// Lines that come before the account is known (before a sign-in) are held
// and written first into the account's file once it is; a run that ends
// without one writes them into "<folder>/no-account/".
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace shell {

class LogFile {
 public:
  static constexpr std::size_t kMaxHeldLines = 10000;
  static constexpr char kNoAccount[] = "no-account";

  // Files go into `folder`, made (mode 0700) when the first line comes.
  explicit LogFile(std::string folder);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Appends `line` to the file of the day of `epoch_seconds` (seconds since
  // the local 1970-01-01 08:00:00, the reckoning of the log's own times).
  void Append(const std::string& line, int64_t epoch_seconds);

  // The signed-in account (its QQ number, blanks around it allowed): lines
  // go into its folder from now on, held ones first.
  void SetAccount(const std::string& qq);

  const std::string& folder() const { return folder_; }
  // The folder of the account's files; empty before SetAccount.
  std::string AccountFolder() const;

  // "log" in the user's state folder of `program` (platform::UserFolder:
  // "$XDG_STATE_HOME/<program>", else "$HOME/.local/state/<program>");
  // empty when there is none.
  static std::string DefaultFolder(const std::string& program = "ladlewise");
  // The folder name of an account: the digits of its QQ number. Anything
  // else the login box may have held never reaches the path.
  static std::string AccountName(const std::string& qq);
  // "YYYY-MM-DD.log" of the day of `epoch_seconds`.
  static std::string FileName(int64_t epoch_seconds);

 private:
  void Write(const std::string& line, int64_t epoch_seconds);

  std::string folder_;
  std::string account_;
  // Lines before the account is known, at most kMaxHeldLines of them.
  std::vector<std::pair<std::string, int64_t>> held_;
  std::string open_name_;
  int fd_ = -1;
};

}  // namespace shell
