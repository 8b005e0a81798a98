// The program: the Qt runtime, the GUI backend, and the application.
#include "app/application.h"
#include "app/settings.h"
#include "platform/qt/runtime.h"

int main(int argc, char** argv) {
  platform::qt::Runtime runtime(argc, argv, /*gui=*/true);
  app::Application application(app::Settings::Defaults(), {});
  application.Start();
  const int code = application.finished() ? 0 : runtime.Exec();
  application.ExitCleanUp();
  return code;
}
