// The operations log's lines kept on disk as well: appended, as they are
// inserted, to a text file per day (UTF-8, one line each, "YYYY-MM-DD.log"),
// so that what an overnight run did can be read after the program has ended
// or crashed. Writing is best effort: a failure never reaches the program,
// and the next line tries again.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

class LogFile {
 public:
  // Files go into `folder`, made (mode 0700) when the first line comes.
  explicit LogFile(std::string folder);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Appends `line` to the file of the day of `epoch_seconds` (seconds since
  // the local 1970-01-01 08:00:00, the reckoning of the log's own times).
  void Append(const std::string& line, int64_t epoch_seconds);

  const std::string& folder() const { return folder_; }

  // "log" in the user's state folder (platform::UserFolder:
  // "$XDG_STATE_HOME/ladlewise", else "$HOME/.local/state/ladlewise"); empty
  // when there is none.
  static std::string DefaultFolder();
  // "YYYY-MM-DD.log" of the day of `epoch_seconds`.
  static std::string FileName(int64_t epoch_seconds);

 private:
  std::string folder_;
  std::string open_name_;
  int fd_ = -1;
};

}  // namespace shell
