// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop notifications through the session bus's notification service
// (org.freedesktop.Notifications), for desktops without a notification
// area. Free of Qt types so that the runtime and the tests can use it.
#pragma once

#include <string>

namespace platform::qt {

// Sends one notification when the session bus has the service (running or
// activatable); false when there is no bus or no service. Never waits for
// the service's answer: the GUI thread is not held by a slow desktop.
bool SendDesktopNotice(const std::string& title, const std::string& text);

// Makes SendDesktopNotice the program's platform::ShowDesktopNotice.
void InstallDesktopNotices();

}  // namespace platform::qt
