// SPDX-License-Identifier: GPL-3.0-or-later
// The program's first window: QQ number (with the saved accounts in its
// list), password, captcha, "登陆" and "取消". Member names are the
// controls' own names.
#pragma once

#include <functional>

#include "platform/controls.h"

namespace login {

class LoginFlow;
class SavedAccounts;

struct LoginWindow : platform::Window {
  LoginWindow();

  platform::PictureBox 画板2{"画板2"};  // banner
  platform::Label 标签1{"标签1"};
  platform::ComboBox 组合框1{"组合框1"};
  platform::Button 按钮3{"按钮3"};
  platform::Label 标签2{"标签2"};
  platform::EditBox 编辑框QQ密码{"编辑框QQ密码"};
  platform::CheckBox 选择框1{"选择框1"};
  platform::Label 标签4{"标签4"};
  platform::EditBox 编辑框3{"编辑框3"};
  platform::PictureBox 画板1{"画板1"};  // captcha; a press loads a new one
  platform::Button 按钮1{"按钮1"};
  platform::Button 取消按钮{"取消按钮"};
  platform::Label 标签3{"标签3"};  // tip line, then the login's progress

  // Outer size; the controls fill the area inside the frame.
  static constexpr int kWidth = 383;
  static constexpr int kHeight = 296;
  static constexpr int kInnerWidth = kWidth - platform::kFrameWidth;     // 377
  static constexpr int kInnerHeight = kHeight - platform::kFrameHeight;  // 255
};

// Fills the list of 组合框1 with the saved QQ numbers, in record order, and
// chooses the one last used, as the user would (ChooseAccount).
void FillAccountList(LoginWindow& window, const SavedAccounts& accounts);

// An item was chosen in 组合框1: the password box takes the saved digest of
// that number, when there is one that can be unprotected.
void ChooseAccount(LoginWindow& window, const SavedAccounts& accounts);

// The window's binding table. `destroy_main_window` ends the main window
// (closing the login window before a login ends the program).
void BindLoginWindow(LoginWindow& window, LoginFlow& flow, SavedAccounts& accounts,
                     std::function<void()> destroy_main_window);

}  // namespace login
