// The program around the application, shared by `ladlewise` and
// `ladlewise-practice`: the one HTTP client, the Qt rendering of every
// window, real message boxes, the logout and the browser.
#pragma once

#include "app/settings.h"

namespace platform::qt {
class Runtime;
}

namespace app {

// Starts the application with `settings` and runs the message loop until
// the last window is gone; returns the exit code.
int RunProgram(platform::qt::Runtime& runtime, const Settings& settings);

}  // namespace app
