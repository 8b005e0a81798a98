// SPDX-License-Identifier: GPL-3.0-or-later
// Notifications outside every window, from the desktop's notification
// service, for desktops without a notification area (where no tray icon
// can show one). The backend installs the sender.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Shows `title` and `text` as a desktop notification; false when there is
// no sender, or no service to show it.
bool ShowDesktopNotice(const std::string& title, const std::string& text);

using DesktopNoticeSender = std::function<bool(const std::string& title, const std::string& text)>;
// Installs `sender` (empty: none) and returns the one it replaces, so that a
// test can stand in for the desktop and put the backend's back afterwards.
DesktopNoticeSender SetDesktopNoticeSender(DesktopNoticeSender sender);

}  // namespace platform
