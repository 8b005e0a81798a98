// SPDX-License-Identifier: GPL-3.0-or-later
// The only log: the list view 超级列表框4, newest line on top. Lines are
// never removed or changed while the window exists, and there is no limit
// on their number, so inserting at the top must stay constant-time.
#pragma once

#include <functional>
#include <string>

#include "platform/controls.h"
#include "shell/log_file.h"

namespace shell {

class OperationsLog {
 public:
  explicit OperationsLog(platform::ListView& list) : list_(list) {}

  // Every line inserted from now on is also appended to `file` (which must
  // outlive the log); nullptr stops that.
  void KeepOnDisk(LogFile* file) { file_ = file; }

  // Inserts the text as the first row.
  void Insert(std::string text);
  // Inserts the text followed at once by the date-time text of now.
  void InsertStamped(const std::string& text);
  // Writes the text, stamped the same way, into the file only: a record of
  // work that shows no line in the window (a visit), kept for the figures.
  void Record(const std::string& text);

  // Every line, inserted or recorded, once it is written. For readers that
  // follow the log (the 统计 page); it must not insert lines itself.
  std::function<void(const std::string&)> on_line;
  // The folder of the account's daily files, or empty when none are kept
  // (no file, or no account signed in yet).
  std::string FileFolder() const { return file_ ? file_->AccountFolder() : std::string(); }

  int LineCount() const { return list_.RowCount(); }
  // Line 0 is the newest.
  const std::string& Line(int index) const { return list_.Cell(index, 0); }

 private:
  platform::ListView& list_;
  LogFile* file_ = nullptr;
};

}  // namespace shell
