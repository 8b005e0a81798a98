#include "shell/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace shell {

namespace {

// Civil date of a count of days since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

LogFile::LogFile(std::string folder) : folder_(std::move(folder)) {}

LogFile::~LogFile() {
  if (account_.empty() && !held_.empty()) SetAccount(kNoAccount);
  if (fd_ >= 0) close(fd_);
}

std::string LogFile::DefaultFolder(const std::string& program) {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && *state == '/') return std::string(state) + "/" + program + "/log";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    return std::string(home) + "/.local/state/" + program + "/log";
  }
  return "";
}

std::string LogFile::AccountName(const std::string& qq) {
  std::string name;
  for (const char c : qq) {
    if (c >= '0' && c <= '9') name += c;
  }
  return name.empty() ? kNoAccount : name;
}

std::string LogFile::AccountFolder() const {
  return account_.empty() ? std::string() : folder_ + "/" + account_;
}

void LogFile::SetAccount(const std::string& qq) {
  const std::string name = AccountName(qq);
  if (name != account_) {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    open_name_.clear();
    account_ = name;
  }
  std::vector<std::pair<std::string, int64_t>> held;
  held.swap(held_);
  for (const auto& [line, epoch_seconds] : held) Write(line, epoch_seconds);
}

std::string LogFile::FileName(int64_t epoch_seconds) {
  // The count starts at 08:00 of 1970-01-01, so the civil day of a moment is
  // that of the count plus eight hours, as the log's date-time texts read it.
  int64_t year = 0;
  unsigned month = 0, day = 0;
  CivilFromDays(FloorDiv(epoch_seconds + 8 * 3600, 86400), year, month, day);
  char name[40];
  std::snprintf(name, sizeof name, "%04lld-%02u-%02u.log", static_cast<long long>(year), month,
                day);
  return name;
}

void LogFile::Append(const std::string& line, int64_t epoch_seconds) {
  if (folder_.empty()) return;
  if (account_.empty()) {
    if (held_.size() < kMaxHeldLines) held_.emplace_back(line, epoch_seconds);
    return;
  }
  Write(line, epoch_seconds);
}

void LogFile::Write(const std::string& line, int64_t epoch_seconds) {
  const std::string name = FileName(epoch_seconds);
  if (fd_ < 0 || name != open_name_) {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    std::error_code ignored;
    const std::string folder = AccountFolder();
    std::filesystem::create_directories(folder, ignored);
    for (const std::string& made : {folder_, folder}) {
      std::filesystem::permissions(made, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace, ignored);
    }
    fd_ = open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) return;  // tried again with the next line
    open_name_ = name;
  }
  // One write per line: with O_APPEND a line is never torn by a crash
  // between two writes, and what was written is in the file at once.
  const std::string text = line + "\n";
  if (write(fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    close(fd_);
    fd_ = -1;
  }
}

}  // namespace shell
