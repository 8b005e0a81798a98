// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "platform/controls.h"

namespace app {

std::string AboutText(const AboutFacts& facts) {
  std::string text = std::string("Ladlewise ") + Version();
  if (!facts.mark.empty()) text += "（" + facts.mark + "）";
  text += "\n替你玩网页餐厅游戏的助手。\n\n";
  text +=
      "自由软件：依照 GNU 通用公共许可证第 3 版或（由你选择）任何更新的版本"
      "（GPL-3.0-or-later）发布，不提供任何担保。\n"
      "Copyright 2026 The Ladlewise developers\n\n";
  text += "文件位置：\n";
  text += "保存的帐号：" + facts.accounts_file + "\n";
  text += "密钥：" + (facts.key_file.empty() ? std::string("无法使用") : facts.key_file) + "\n";
  if (!facts.settings_folder.empty()) text += "各帐号的设置：" + facts.settings_folder + "\n";
  text += "操作日志：" + (facts.log_folder.empty() ? std::string("只显示在窗口中，不写入文件")
                                                   : facts.log_folder);
  return text;
}

void ShowAbout(const AboutFacts& facts, const login::AddressOpener& open) {
  const platform::MessageAnswer answer =
      platform::ShowMessageBox(AboutText(facts), kAboutTitle, platform::MessageButtons::kOkOpenFolder);
  if (answer != platform::MessageAnswer::kOpenFolder || facts.log_folder.empty() || !open) return;
  // Before the day's first line the folder may not exist yet, and a file
  // manager handed a missing folder shows an error instead. What is made
  // here is private, as the log makes its folders.
  std::error_code ignored;
  std::vector<std::filesystem::path> missing;
  for (std::filesystem::path p(facts.log_folder); !p.empty() && p != p.parent_path() &&
                                                  !std::filesystem::exists(p, ignored);
       p = p.parent_path()) {
    missing.push_back(p);
  }
  std::filesystem::create_directories(facts.log_folder, ignored);
  for (const std::filesystem::path& made : missing) {
    std::filesystem::permissions(made, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ignored);
  }
  open(facts.log_folder);
}

}  // namespace app
