// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// What went wrong, in a few words for the log line.
std::string WhyText(int error) {
  switch (error) {
    case ENOSPC:
      return "磁盘已满";
    case EDQUOT:
      return "超出磁盘配额";
    case EROFS:
      return "文件夹只读";
    case EACCES:
    case EPERM:
      return "没有写入权限";
    case ENOENT:
    case ENOTDIR:
      return "文件夹不存在";
    default:
      return "写入出错（" + std::to_string(error) + "）";
  }
}

}  // namespace

LogFile::LogFile(std::string folder) : folder_(std::move(folder)) {}

LogFile::~LogFile() {
  // Whoever was told is going too.
  on_failing = nullptr;
  on_recovered = nullptr;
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
  for (const auto& [line, epoch_seconds] : held) Queue(line, epoch_seconds);
  Flush();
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
  Queue(line, epoch_seconds);
  Flush();
}

void LogFile::Queue(const std::string& line, int64_t epoch_seconds) {
  // A night of lines the folder does not take: the newest are kept.
  if (unwritten_.size() >= kMaxHeldLines) {
    unwritten_.pop_front();
    ++lost_;
  }
  unwritten_.emplace_back(line, epoch_seconds);
}

void LogFile::Flush() {
  // A teller appends a line of its own: it waits in the queue for the loop
  // below (or the next line), never writes past the lines before it.
  if (flushing_) return;
  flushing_ = true;
  for (;;) {
    while (!unwritten_.empty() && Write(unwritten_.front().first, unwritten_.front().second)) {
      if (failing_) ++written_late_;
      unwritten_.pop_front();
    }
    const bool failing = !unwritten_.empty();
    if (failing == failing_) break;
    failing_ = failing;
    if (failing) {
      written_late_ = 0;
      lost_ = 0;
      // Its line waits with the others; the folder has just refused one.
      if (on_failing) on_failing(WhyText(last_error_));
      break;
    }
    if (on_recovered) on_recovered(written_late_, lost_);
    // The recovery's own line goes at once, if the folder takes it.
  }
  flushing_ = false;
}

bool LogFile::Write(const std::string& line, int64_t epoch_seconds) {
  const std::string name = FileName(epoch_seconds);
  if (fd_ < 0 || name != open_name_) {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    std::error_code ignored;
    std::error_code made;
    const std::string folder = AccountFolder();
    std::filesystem::create_directories(folder, made);
    for (const std::string& made : {folder_, folder}) {
      std::filesystem::permissions(made, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace, ignored);
    }
    fd_ = open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      // A folder that could not be made says why better than its absence.
      last_error_ = errno == ENOENT && made ? made.value() : errno;
      return false;  // tried again with the next line
    }
    open_name_ = name;
  }
  // One write per line: with O_APPEND a line is never torn by a crash
  // between two writes, and what was written is in the file at once. A
  // write the disk took in part is cut back to where the file ended.
  const std::string text = FileLine(line);
  struct stat before {};
  if (fstat(fd_, &before) != 0) {
    last_error_ = errno;
    close(fd_);
    fd_ = -1;
    return false;
  }
  const ssize_t written = write(fd_, text.data(), text.size());
  if (written == static_cast<ssize_t>(text.size())) return true;
  // A short write stops where the disk had no more room.
  last_error_ = written < 0 ? errno : ENOSPC;
  if (written > 0 && ftruncate(fd_, before.st_size) != 0) {
    // The fragment stays; the next line starts on a line of its own.
    const char end = '\n';
    if (write(fd_, &end, 1) != 1) last_error_ = errno;
  }
  close(fd_);
  fd_ = -1;
  return false;
}

std::string LogFailingLine(const std::string& folder, const std::string& why) {
  return std::string(kLogFailingSource) + "（" + why + "：" + folder +
         "），日志行暂存在内存中，恢复后补写   ";
}

std::string LogRecoveredLine(std::size_t written_late, std::size_t lost) {
  std::string line = "日志恢复写入，补写了" + std::to_string(written_late) + "行";
  if (lost > 0) line += "，另有" + std::to_string(lost) + "行没能保存";
  return line + "   ";
}

}  // namespace shell
