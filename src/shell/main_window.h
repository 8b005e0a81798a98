// SPDX-License-Identifier: GPL-3.0-or-later
// The window the user works in after the login: own restaurant and friends,
// staff, market and recipes, the automatic mode's settings, and the
// operations log. Member names are the controls' own names.
#pragma once

#include "platform/controls.h"

namespace shell {

struct MainWindow : platform::Window {
  MainWindow();

  platform::TabControl 选择夹1{"选择夹1"};
  // Direct child of the window over the lower band of the tab area; visible
  // on every page. Rows are kept newest-first at constant cost.
  platform::ListView 超级列表框4{"超级列表框4", /*newest_first=*/true};

  // Page 0 "基本信息".
  platform::Label 标签1{"标签1"}, 标签2{"标签2"};
  platform::Label 标签3{"标签3"}, 标签4{"标签4"};
  platform::Label 标签7{"标签7"}, 标签8{"标签8"};
  platform::Label 标签15{"标签15"}, 标签16{"标签16"}, 菜1剩余{"菜1剩余"};
  platform::Label 标签18{"标签18"}, 标签19{"标签19"}, 菜2剩余{"菜2剩余"};
  platform::Label 标签21{"标签21"}, 标签22{"标签22"}, 菜3剩余{"菜3剩余"};
  platform::Label 标签24{"标签24"}, 标签25{"标签25"};
  platform::Label 标签17{"标签17"}, 最少剩余{"最少剩余"};
  platform::Label 标签10{"标签10"}, 标签9{"标签9"};
  platform::Label 标签28{"标签28"}, 今经验{"今经验"};
  platform::Label 标签30{"标签30"}, 今金币{"今金币"};
  platform::Button 按钮2{"按钮2"}, 按钮11{"按钮11"}, 按钮1{"按钮1"};
  platform::ListView 超级列表框3{"超级列表框3"};
  platform::Label 标签5{"标签5"}, 标签6{"标签6"};
  platform::Label 标签13{"标签13"}, 标签12{"标签12"};
  platform::Label 标签23{"标签23"}, 标签26{"标签26"};
  platform::Button 按钮8{"按钮8"};

  // Page 1 "其他信息".
  platform::Label 标签20{"标签20"};
  platform::ListView 超级列表框2{"超级列表框2"};
  platform::Label 标签27{"标签27"};
  platform::Button 按钮10{"按钮10"};
  platform::ListView 超级列表框5{"超级列表框5"};
  platform::Label 标签35{"标签35"};
  platform::Button 按钮12{"按钮12"};
  platform::ListView 超级列表框6{"超级列表框6"};
  platform::Label 显示标签{"显示标签"};
  platform::Button 按钮3{"按钮3"}, 按钮9{"按钮9"};

  // Page 2 "挂机设置".
  platform::GroupBox 分组框2{"分组框2"};
  platform::CheckBox 选择框1{"选择框1"}, 选择框2{"选择框2"};
  platform::CheckBox 自动补充{"自动补充"}, 自动加食材{"自动加食材"};
  platform::GroupBox 分组框3{"分组框3"};
  platform::Label 标签29{"标签29"}, 标签31{"标签31"};
  platform::EditBox 编辑框1{"编辑框1"};
  platform::Label 标签33{"标签33"}, 标签34{"标签34"}, 标签32{"标签32"};
  platform::EditBox 编辑框2{"编辑框2"}, 编辑框3{"编辑框3"};
  platform::Button 按钮5{"按钮5"}, 按钮6{"按钮6"}, 按钮7{"按钮7"}, 按钮4{"按钮4"};
  platform::Label 标签14{"标签14"};
  platform::Button 关于{"关于"};  // the About box

  // Page 3 "统计": what the work earned, from the log (see src/stats/).
  platform::Label 统计合计{"统计合计"};      // since the program started
  platform::Label 统计今日合计{"统计今日合计"};  // today, from the log's file
  platform::Chart 统计今日{"统计今日"};      // today by hour
  platform::Chart 统计三十天{"统计三十天"};  // the last 30 days by day

  // Pop-up menus (no menu bar) and the automatic mode's timers.
  platform::PopupMenu 操作{"操作"};
  platform::PopupMenu 员工操作{"员工操作"};
  // The tray icon's context menu (shell::BindTray, the About box).
  platform::PopupMenu 托盘菜单{"托盘菜单"};
  platform::Timer 时钟1{"时钟1"};
  platform::Timer 时钟2{"时钟2"};

  // The least size: the window may be made larger (see
  // TakeTheRoomOfALargerWindow).
  static constexpr int kWidth = 617;
  static constexpr int kHeight = 571;

 private:
  void TakeTheRoomOfALargerWindow();
};

}  // namespace shell
