// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/operations_log.h"

#include "platform/text.h"

namespace shell {

// Passes each line to the daily file, if one is set, then to the list view and last to on_line.
// Record skips the list view; InsertStamped adds the date-time text and goes through Insert.
void OperationsLog::Insert(std::string text) {
  if (file_) file_->Append(text, platform::EpochSecondsNow());
  list_.InsertTop(text);
  if (on_line) on_line(text);
}

void OperationsLog::Record(const std::string& text) {
  // One clock reading gives both the stamp and the file's day, so they agree even at midnight.
  const int64_t now = platform::EpochSecondsNow();
  const std::string line = text + platform::DateTimeText(now);
  if (file_) file_->Append(line, now);
  if (on_line) on_line(line);
}

void OperationsLog::InsertStamped(const std::string& text) {
  Insert(text + platform::DateTimeText(platform::EpochSecondsNow()));
}

}  // namespace shell
