// SPDX-License-Identifier: GPL-3.0-or-later
// The program's folders under the user's base directories (the XDG rules):
// settings-like secrets, saved data and state such as logs each have their
// own. One rule for all of them: a variable counts only when it holds an
// absolute path, since a relative one would put the files wherever the
// program happens to be started from.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class UserFolderKind {
  kConfig,  // $XDG_CONFIG_HOME, else $HOME/.config
  kData,    // $XDG_DATA_HOME, else $HOME/.local/share
  kState,   // $XDG_STATE_HOME, else $HOME/.local/state
};

// "<base>/<program>" for the values given (an empty one: the variable is
// not set); "" when neither the variable nor the home folder is absolute.
// Practice mode keeps its own folders under another program name.
std::string UserFolderFrom(UserFolderKind kind, std::string_view xdg_value, std::string_view home,
                           std::string_view program = "ladlewise");

// The same from this process's environment.
std::string UserFolder(UserFolderKind kind, std::string_view program = "ladlewise");

}  // namespace platform
