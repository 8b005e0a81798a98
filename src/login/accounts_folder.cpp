// SPDX-License-Identifier: GPL-3.0-or-later
#include "login/accounts_folder.h"

#include <limits.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/user_folder.h"

#ifndef LADLEWISE_INSTALL_BINDIR
// Picks the folder for saved accounts in two stages: CurrentAccountsFolderFacts collects paths,
// access results and environment values into one struct, and ChooseAccountsFolder decides from
// that struct. The choice can therefore be exercised with made-up facts.
#define LADLEWISE_INSTALL_BINDIR ""
#endif
#ifndef LADLEWISE_INSTALLED_MARK
#define LADLEWISE_INSTALLED_MARK ""
#endif

namespace login {

std::string ChooseAccountsFolder(const AccountsFolderFacts& facts) {
  const bool installed =
      facts.installed_files_beside ||
      (!facts.install_bindir.empty() && facts.program_folder == facts.install_bindir);
  // Being installed outweighs a writable folder, so a program run with rights to its install
  // folder still uses the user's data folder.
  if (!installed && facts.program_folder_writable && !facts.program_folder.empty()) {
    return facts.program_folder;
  }
  return UserDataFolder(facts, "ladlewise");
}

std::string UserDataFolder(const AccountsFolderFacts& facts, const std::string& program) {
  const std::string data = platform::UserFolderFrom(platform::UserFolderKind::kData,
                                                    facts.xdg_data_home, facts.home, program);
  return data.empty() ? "." : data;
}

AccountsFolderFacts CurrentAccountsFolderFacts() {
  AccountsFolderFacts facts;
  char buffer[PATH_MAX];
  // readlink writes no terminating zero, so the string below is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n > 0) {
    const std::string exe(buffer, static_cast<std::size_t>(n));
    const std::size_t slash = exe.find_last_of('/');
    // "/opt/x/prog" gives "/opt/x"; a program directly under the root would give an empty text,
    // hence the explicit "/".
    facts.program_folder = slash == std::string::npos || slash == 0 ? "/" : exe.substr(0, slash);
  } else {
    facts.program_folder = ".";
  }
  facts.install_bindir = LADLEWISE_INSTALL_BINDIR;
  facts.program_folder_writable = access(facts.program_folder.c_str(), W_OK) == 0;
  const std::string mark = LADLEWISE_INSTALLED_MARK;
  // An empty mark is ruled out first, as the path would then name the program folder itself and
  // pass as installed.
  facts.installed_files_beside =
      !mark.empty() && access((facts.program_folder + "/" + mark).c_str(), F_OK) == 0;
  // getenv returns null for an unset variable, which must not be assigned to a std::string.
  if (const char* v = std::getenv("XDG_DATA_HOME")) facts.xdg_data_home = v;
  if (const char* v = std::getenv("HOME")) facts.home = v;
  return facts;
}

}  // namespace login
