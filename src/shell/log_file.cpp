// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/text.h"
#include "platform/user_folder.h"

namespace shell {

namespace {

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
  if (account_.empty() && !held_.empty()) SetAccount(kNoAccount);
  if (fd_ >= 0) close(fd_);
}

std::string LogFile::DefaultFolder(const std::string& program) {
  const std::string state = platform::UserFolder(platform::UserFolderKind::kState, program);
  return state.empty() ? "" : state + "/log";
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
  // The day as the log's date-time texts read it.
  const platform::LocalMoment moment = platform::LocalMomentOf(epoch_seconds);
  char name[40];
  std::snprintf(name, sizeof name, "%04lld-%02u-%02u.log", static_cast<long long>(moment.year),
                moment.month, moment.day);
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
  const std::string text = FileLine(line);
  if (write(fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    close(fd_);
    fd_ = -1;
  }
}

}  // namespace shell
