// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user_folder.h"

#include <cstdlib>

namespace platform {

namespace {

// The variable that names a kind's base directory, and the base's place in
// the home folder when the variable is not set.
struct BaseDirectory {
  const char* variable;
  const char* under_home;
};

BaseDirectory BaseOf(UserFolderKind kind) {
  switch (kind) {
    case UserFolderKind::kConfig:
      return {"XDG_CONFIG_HOME", "/.config"};
    case UserFolderKind::kData:
      return {"XDG_DATA_HOME", "/.local/share"};
    case UserFolderKind::kState:
      return {"XDG_STATE_HOME", "/.local/state"};
  }
  return {"", ""};
}

}  // namespace

std::string UserFolderFrom(UserFolderKind kind, std::string_view xdg_value, std::string_view home,
                           std::string_view program) {
  const std::string folder = "/" + std::string(program);
  if (xdg_value.starts_with('/')) return std::string(xdg_value) + folder;
  if (home.starts_with('/')) return std::string(home) + BaseOf(kind).under_home + folder;
  return "";
}

std::string UserFolder(UserFolderKind kind, std::string_view program) {
  const char* xdg = std::getenv(BaseOf(kind).variable);
  const char* home = std::getenv("HOME");
  return UserFolderFrom(kind, xdg != nullptr ? xdg : "", home != nullptr ? home : "", program);
}

}  // namespace platform
