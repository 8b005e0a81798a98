// SPDX-License-Identifier: GPL-3.0-or-later
// The program's folders under the user's base directories: a variable or a
// home folder counts only as an absolute path.
#include "platform/user_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::UserFolderFrom;
using platform::UserFolderKind;

TEST(UserFolderTest, TheVariableElseTheHomeFolderAndOnlyAbsolutePaths) {
  struct Case {
    const char* what;
    UserFolderKind kind;
    std::string xdg;
    std::string home;
    std::string folder;
  };
  const Case cases[] = {
      {"config variable", UserFolderKind::kConfig, "/x/cfg", "/home/u", "/x/cfg/ladlewise"},
      {"config in home", UserFolderKind::kConfig, "", "/home/u", "/home/u/.config/ladlewise"},
      {"data in home", UserFolderKind::kData, "", "/home/u", "/home/u/.local/share/ladlewise"},
      {"state in home", UserFolderKind::kState, "", "/home/u", "/home/u/.local/state/ladlewise"},
      {"a relative variable is ignored", UserFolderKind::kState, "rel", "/home/u",
       "/home/u/.local/state/ladlewise"},
      {"a relative home is ignored", UserFolderKind::kData, "", "home/u", ""},
      {"neither", UserFolderKind::kConfig, "", "", ""},
      {"the variable without a home", UserFolderKind::kData, "/d", "", "/d/ladlewise"},
  };
  for (const Case& c : cases) EXPECT_EQ(UserFolderFrom(c.kind, c.xdg, c.home), c.folder) << c.what;
}

}  // namespace
