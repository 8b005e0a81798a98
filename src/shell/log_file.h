// SPDX-License-Identifier: GPL-3.0-or-later
// The operations log's lines kept on disk as well: appended, as they are
// inserted, to a text file per account and day (UTF-8, one line each,
// "<folder>/<QQ number>/YYYY-MM-DD.log"), so that what an overnight run did
// can be read after the program has ended or crashed, and two instances
// signed in with two accounts never write into one file.
//
// A line is in the file whole or not at all: a write the disk takes only
// in part is cut back to where the file ended before it (a full disk would
// otherwise leave half a character that the next line runs on from). Lines
// that could not be written are held, in order and at most kMaxHeldLines of
// them, and written before the next line once the folder takes them again.
// The failure and the recovery are told once each (on_failing,
// on_recovered), for the program to show as it shows a failing request.
//
// Lines that come before the account is known (before a sign-in) are held
// and written first into the account's file once it is; a run that ends
// without one writes them into "<folder>/no-account/".
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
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

  // Lines are appended as they come; when one cannot be written, this is
  // told once, with why (a few words for the log line), until all held
  // lines are written again, which on_recovered tells: how many of them
  // came late, and how many were lost past kMaxHeldLines. Either may
  // append a line of its own (it is held behind the others).
  std::function<void(const std::string& why)> on_failing;
  std::function<void(std::size_t written_late, std::size_t lost)> on_recovered;
  bool failing() const { return failing_; }
  // Lines held for the folder to take them again.
  std::size_t unwritten() const { return unwritten_.size(); }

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
  // Whether the line is in the file now, whole.
  bool Write(const std::string& line, int64_t epoch_seconds);
  // Holds a line to be written in its turn.
  void Queue(const std::string& line, int64_t epoch_seconds);
  // Writes the held lines in order until one fails, then tells a change
  // between failing and working.
  void Flush();

  std::string folder_;
  std::string account_;
  // Lines before the account is known, at most kMaxHeldLines of them.
  std::vector<std::pair<std::string, int64_t>> held_;
  std::string open_name_;
  int fd_ = -1;
  // Lines of the account that wait for the folder, oldest first; what went
  // wrong with the last write (errno).
  std::deque<std::pair<std::string, int64_t>> unwritten_;
  int last_error_ = 0;
  bool failing_ = false;
  bool flushing_ = false;         // a Flush is under way (a teller appends)
  std::size_t written_late_ = 0;  // in this failure
  std::size_t lost_ = 0;          // in this failure, past kMaxHeldLines
};

// The log lines of a log folder that fails and works again (the date-time
// text follows them), and the name the title and the tray give the failure.
inline constexpr char kLogFailingSource[] = "日志无法写入";
std::string LogFailingLine(const std::string& folder, const std::string& why);
std::string LogRecoveredLine(std::size_t written_late, std::size_t lost);

}  // namespace shell
