// The program around the application, shared by `ladlewise` and
// `ladlewise-practice`: the one HTTP client, the Qt rendering of every
// window, real message boxes, the logout and the browser.
#pragma once

#include <functional>

#include "shell/settings.h"

namespace platform::qt {
class Runtime;
}

namespace app {

class Application;

// Starts the application with `settings` and runs the message loop until
// the last window is gone; returns the exit code. `running` is told the
// application before its start-up, and nullptr once the loop has ended.
int RunProgram(platform::qt::Runtime& runtime, const shell::Settings& settings,
               const std::function<void(Application*)>& running = {});

}  // namespace app
