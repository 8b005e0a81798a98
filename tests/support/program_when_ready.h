// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program as its executable runs it (app::RunProgram on the test
// main's Qt runtime), with a test's steps started once the login window's
// set-up is done. Only in folders whose tests run on the event loop.
#pragma once

#include <functional>

#include "app/application.h"
#include "app/program.h"
#include "platform/controls.h"
#include "shell/settings.h"
#include "support/qt_runtime.h"

namespace test_support {

// Runs the program with `settings` and calls `ready` once, on the loop,
// when the set-up is done: the main window exists (it is made last, hidden)
// and 登陆 is enabled. `running` sees what RunProgram's own hook sees: the
// application once it exists, then null once the loop has ended. Returns
// the program's exit code.
inline int RunProgramWhenReady(const shell::Settings& settings,
                               const std::function<void(app::Application&)>& ready,
                               const std::function<void(app::Application*)>& running = {}) {
  platform::Timer start("start");
  app::Application* application = nullptr;
  start.on_tick = [&] {
    if (application == nullptr || !application->has_game() ||
        !application->login_window().按钮1.enabled()) {
      return;
    }
    start.SetPeriod(0);
    ready(*application);
  };
  return app::RunProgram(QtRuntime(), settings, [&](app::Application* a) {
    application = a;
    if (running) running(a);
    if (a != nullptr) start.SetPeriod(10);
  });
}

}  // namespace test_support
