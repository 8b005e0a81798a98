// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/tray.h"

#include "shell/connection_status.h"

namespace shell {

std::string TrayTip(const SessionState& session) {
  return "Ladlewise\r\n登录QQ号：" + session.我的求求;
}

void BindTray(MainWindow& window, const SessionState& session, ConnectionState* status) {
  window.on_position_changed = [&window, &session, status] {
    if (window.position() != platform::kMinimised) return;
    // Without a notification area a hidden window could never be brought
    // back: it stays minimised where the desktop keeps such windows.
    if (!platform::TrayHostAvailable()) return;
    window.Hide();
    // Showing again updates the one icon in place.
    window.tray.Show(status ? status->TrayTip() : TrayTip(session));
    if (status) status->WentToTray();
  };
  window.tray.on_event = [&window](int code) {
    if (code != 2) return;  // only a left double-click restores
    window.Show();
    window.SetPosition(platform::kCentred);
  };
  // The icon's menu restores the window as the double-click does; the
  // program adds the About box after it.
  window.托盘菜单.items = {{"显示窗口", [&window] {
                              if (window.destroyed() || window.visible()) return;
                              window.Show();
                              window.SetPosition(platform::kCentred);
                            }}};
  window.tray.menu = &window.托盘菜单;
  // The icon that would bring the window back is gone with the area.
  window.tray.on_host_lost = [&window] {
    if (window.destroyed() || window.visible()) return;
    window.Show();
    window.SetPosition(platform::kCentred);
  };
}

}  // namespace shell
