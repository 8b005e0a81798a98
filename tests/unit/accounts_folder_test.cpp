// SPDX-License-Identifier: GPL-3.0-or-later
#include "login/accounts_folder.h"

#include <gtest/gtest.h>

namespace {

// Checks the folder login::ChooseAccountsFolder returns for each set of facts. The program's own
// folder is kept while it is writable and not an installed place; otherwise the choice falls to an
// absolute data folder, then to one under the home folder, and last to ".".
TEST(AccountsFolder, BesideTheProgramUnlessInstalledOrReadOnly) {
  struct Case {
    const char* what;
    login::AccountsFolderFacts facts;
    const char* folder;
  };
  // The facts are positional: program folder, install folder, writable or not, XDG_DATA_HOME,
  // home, and optionally whether installed files lie beside the program. Rows without the last
  // take its default.
  const Case cases[] = {
      {"a build tree",
       {"/src/build/src/app", "/usr/bin", true, "/x/data", "/home/u"},
       "/src/build/src/app"},
      {"installed", {"/usr/bin", "/usr/bin", true, "/x/data", "/home/u"}, "/x/data/ladlewise"},
      {"installed, no XDG_DATA_HOME",
       {"/usr/bin", "/usr/bin", true, "", "/home/u"},
       "/home/u/.local/share/ladlewise"},
      {"a relative XDG_DATA_HOME is ignored",
       {"/usr/bin", "/usr/bin", true, "rel", "/home/u"},
       "/home/u/.local/share/ladlewise"},
      {"read-only folder",
       {"/opt/ll", "/usr/bin", false, "/x/data", "/home/u"},
       "/x/data/ladlewise"},
      {"installed under another prefix",
       {"/opt/x/bin", "/usr/local/bin", true, "/x/data", "/home/u", true},
       "/x/data/ladlewise"},
      {"a copy with no installed files beside it",
       {"/opt/x/bin", "/usr/local/bin", true, "/x/data", "/home/u", false},
       "/opt/x/bin"},
      {"nothing known", {"/usr/bin", "/usr/bin", true, "", ""}, "."},
  };
  for (const Case& c : cases) EXPECT_EQ(login::ChooseAccountsFolder(c.facts), c.folder) << c.what;
}

}  // namespace
