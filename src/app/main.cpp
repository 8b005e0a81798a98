// The program: the Qt runtime, the GUI backend, and the application.
#include "app/program.h"
#include "app/settings.h"
#include "platform/qt/runtime.h"

int main(int argc, char** argv) {
  platform::qt::Runtime runtime(argc, argv, /*gui=*/true);
  return app::RunProgram(runtime, app::Settings::Defaults());
}
