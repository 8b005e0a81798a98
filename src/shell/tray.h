// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/main_window.h"
#include "shell/session_state.h"

namespace shell {

class ConnectionState;

// Minimise to tray and restore from tray: a minimised main window hides and
// shows one notification-area icon whose tip names the signed-in QQ number;
// a left double-click on the icon shows the window again, centred. Where
// the desktop has no notification area the window minimises as any window
// does, and when the area goes away while the window is hidden behind its
// icon, the window comes back, centred. With `status`, the tip also says
// when the connection is interrupted. The icon's menu (MainWindow::托盘菜单)
// starts with "显示窗口", which does what the double-click does.
void BindTray(MainWindow& window, const SessionState& session,
              ConnectionState* status = nullptr);

// The tray tip: "Ladlewise\r\n登录QQ号：" followed by 我的求求.
std::string TrayTip(const SessionState& session);

}  // namespace shell
