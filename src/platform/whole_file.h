// SPDX-License-Identifier: GPL-3.0-or-later
// A small file of the program's own (a summary, a settings file) replaced
// whole: a reader, or a process killed while writing, sees the old text or
// the new one, never half of either.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class Durability {
  kRenamed,  // whole for every reader; a crash of the system may lose it
  kSynced,   // the file and its folder on the disk before the call returns
};

// Writes `text` to a file of this process's own beside `path` (mode 0600,
// never through a link), then renames it over `path`: two processes writing
// the same file never share a half-written copy, and a kill leaves at most a
// stray copy beside it. False, and `path` unchanged, when any step fails.
bool ReplaceFileWhole(const std::string& path, std::string_view text, Durability durability);

}  // namespace platform
