// SPDX-License-Identifier: GPL-3.0-or-later
// The program around the application, shared by `ladlewise` and
// `ladlewise-practice`: the one HTTP client, the Qt rendering of every
// window, real message boxes, the logout, the browser, the daily log files
// and the stop signals.
#pragma once

#include <functional>
#include <string>

#include "shell/settings.h"

namespace platform::qt {
class Runtime;
class StopSignals;
}  // namespace platform::qt

namespace app {

class Application;

struct ProgramOptions {
  // SIGINT and SIGTERM end the program as the close box of the window
  // shown would (message boxes closed first); null: not watched.
  platform::qt::StopSignals* stop_signals = nullptr;
  // Where the daily log files go; empty: shell::LogFile::DefaultFolder().
  std::string log_folder;
  // Where each account keeps its settings; empty:
  // shell::DefaultAccountSettingsFolder().
  std::string settings_folder;
  // Where the running instances take their slots; empty:
  // shell::InstanceSlotFolder().
  std::string instance_folder;
  // See ApplicationHooks::title_mark.
  std::string title_mark;
};

// Starts the application with `settings` and runs the message loop until
// the last window is gone; returns the exit code. `running` is told the
// application before its start-up, and nullptr once the loop has ended.
int RunProgram(platform::qt::Runtime& runtime, const shell::Settings& settings,
               const std::function<void(Application*)>& running = {},
               const ProgramOptions& options = {});

// What a stop signal does: closes every open message box (each runs a loop
// of its own that the windows' end would not leave), then the login window
// if it is still there, else the main window, as their close boxes would.
void CloseWindows(Application& application);

}  // namespace app
