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

// The line as the file holds it: one line of the file per line of the log,
// so a text that brought a line break (a name, a reply's figure) cannot
// split it or forge a line of its own. Control bytes become \n, \r, \t or
// \xNN; no byte of a multi-byte character is one (GBK's and UTF-8's
// continuation bytes lie at 0x40 and above), so the rest stays as it is.
std::string FileLine(const std::string& line) {
  std::string out;
  out.reserve(line.size() + 1);
  for (char c : line) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b != 0x7F) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out + "\n";
}

}  // namespace

LogFile::LogFile(std::string folder) : folder_(std::move(folder)) {}

LogFile::~LogFile() {
  if (fd_ >= 0) close(fd_);
}

std::string LogFile::DefaultFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && *state == '/') return std::string(state) + "/ladlewise/log";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return std::string(home) + "/.local/state/ladlewise/log";
  return "";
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
  const std::string name = FileName(epoch_seconds);
  if (fd_ < 0 || name != open_name_) {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ignored);
    fd_ = open((folder_ + "/" + name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) return;  // tried again with the next line
    open_name_ = name;
  }
  // One write per line: with O_APPEND a line is never torn by a crash
  // between two writes, and what was written is in the file at once.
  const std::string text = FileLine(line);
  if (write(fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    close(fd_);
    fd_ = -1;
  }
}

}  // namespace shell
