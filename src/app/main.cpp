// SPDX-License-Identifier: GPL-3.0-or-later
// The program: the Qt runtime, the GUI backend, and the application.
//
// SIGINT and SIGTERM close the program's windows as their close boxes
// would, so the program ends the ordinary way (logout request included).
#include "app/command_line.h"
#include "app/program.h"
#include "platform/no_dump.h"
#include "platform/qt/desktop_identity.h"
#include "platform/qt/runtime.h"
#include "platform/qt/stop_signals.h"
#include "shell/settings.h"

int main(int argc, char** argv) {
  // --help and --version answer without a display: before Qt is touched.
  if (int code = 0; app::AnswerCommandLine(app::CommandLineProgram::kLadlewise, argc, argv, code)) {
    return code;
  }
  // Before anything holds a secret: no core dump, no debugger attaching.
  platform::MakeProcessUndumpable();
  // Before the runtime: no thread may start with the signals unblocked.
  platform::qt::StopSignals stop_signals;
  platform::qt::Runtime runtime(argc, argv, /*gui=*/true);
  platform::qt::IdentifyToDesktop("ladlewise", LADLEWISE_DESKTOP_ID);
  app::ProgramOptions options;
  options.stop_signals = &stop_signals;
  return app::RunProgram(runtime, shell::Settings::Defaults(), {}, options);
}
