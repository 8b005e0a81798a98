// The program: the Qt runtime, the GUI backend, and the application.
#include "app/program.h"
#include "platform/qt/desktop_identity.h"
#include "platform/qt/runtime.h"
#include "shell/settings.h"

int main(int argc, char** argv) {
  platform::qt::Runtime runtime(argc, argv, /*gui=*/true);
  platform::qt::IdentifyToDesktop("ladlewise", LADLEWISE_DESKTOP_ID);
  return app::RunProgram(runtime, shell::Settings::Defaults());
}
