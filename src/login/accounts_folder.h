// SPDX-License-Identifier: GPL-3.0-or-later
// Where the saved accounts (use.edb) live when no folder is set: beside the
// program, as the game's own client keeps them — unless the program runs
// installed or its folder is not writable. Then the user's data folder takes
// them:
// "$XDG_DATA_HOME/ladlewise", else "$HOME/.local/share/ladlewise".
#pragma once

#include <string>

namespace login {

struct AccountsFolderFacts {
  std::string program_folder;  // the folder of the running program
  std::string install_bindir;  // where this build installs programs
  bool program_folder_writable = true;
  std::string xdg_data_home;  // the variable's value, or empty
  std::string home;           // $HOME, or empty
  // An install under any prefix (`cmake --install --prefix X`, a package)
  // puts the desktop entry at the same place relative to the programs'
  // folder; a build tree or an unpacked copy has none there.
  bool installed_files_beside = false;
};

// The folder, by the rule above; "." when no user data folder is known.
std::string ChooseAccountsFolder(const AccountsFolderFacts& facts);

// The user's data folder of `program`: "$XDG_DATA_HOME/<program>", else
// "$HOME/.local/share/<program>"; "." when neither is known.
std::string UserDataFolder(const AccountsFolderFacts& facts, const std::string& program);

// The facts of this process: /proc/self/exe, the compiled-in install
// folder and the desktop entry's place relative to it, access(2), the
// environment.
AccountsFolderFacts CurrentAccountsFolderFacts();

}  // namespace login
