// SPDX-License-Identifier: GPL-3.0-or-later
// The About box ("关于", on the 挂机设置 page and in the tray icon's menu):
// the version, the licence and where the program keeps its files, with a
// button that opens the account's log folder in the file manager.
#pragma once

#include <string>

#include "login/update_check.h"

namespace app {

struct AboutFacts {
  std::string mark;  // after the name, as the windows' titles carry it ("练习")
  std::string accounts_file;    // use.edb
  std::string key_file;         // protect.key
  std::string settings_folder;  // each account's kept settings; empty: none kept
  // The signed-in account's daily log files, or the log's folder before a
  // sign-in; empty when the log is kept in the window only.
  std::string log_folder;
};

inline constexpr char kAboutTitle[] = "关于 Ladlewise";

std::string AboutText(const AboutFacts& facts);

// Shows the About box. Its "打开日志文件夹" makes the log folder when it is
// not there yet (mode 0700, as the log makes it) and hands it to `open`.
void ShowAbout(const AboutFacts& facts, const login::AddressOpener& open);

}  // namespace app
