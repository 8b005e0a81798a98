// SPDX-License-Identifier: GPL-3.0-or-later
// How the program's windows name themselves to the desktop, so that docks
// and task bars match them to the menu entry and show its icon. Free of Qt
// types, for the executables' mains.
#pragma once

namespace platform::qt {

// `program_name`: the executable's name, the desktop entry's StartupWMClass;
// `desktop_id`: the desktop entry's file name without ".desktop". Call once,
// after the Runtime is made and before any window shows.
void IdentifyToDesktop(const char* program_name, const char* desktop_id);

}  // namespace platform::qt
