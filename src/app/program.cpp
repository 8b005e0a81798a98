#include "app/program.h"

#include <memory>
#include <vector>

#include "app/application.h"
#include "login/update_check.h"
#include "platform/heap.h"
#include "platform/qt/renderer.h"
#include "platform/qt/runtime.h"
#include "shell/log_file.h"
#include "web/http_client.h"

namespace app {

int RunProgram(platform::qt::Runtime& runtime, const shell::Settings& settings,
               const std::function<void(Application*)>& running) {
  platform::KeepFreedHeapForReuse();
  platform::qt::InstallDialogAnswerer();
  web::HttpClient http;  // the process's one client and cookie store

  std::vector<std::unique_ptr<platform::qt::RenderedWindow>> renderings;
  ApplicationHooks hooks;
  hooks.window_created = [&renderings](platform::Window& window) {
    renderings.push_back(platform::qt::Render(window));
  };
  hooks.log_out = [&http, host = settings.logout_host] { web::LogOut(http, host); };
  hooks.open_address = login::OpenInBrowser;
  hooks.log_folder = shell::LogFile::DefaultFolder();

  int code = 0;
  {
    Application application(settings, hooks, http);
    if (running) running(&application);
    application.Start();
    if (!application.finished()) code = runtime.Exec();
    if (running) running(nullptr);
    application.ExitCleanUp();
    // Every window has been destroyed by now; the renderings go before the
    // models they mirrored.
    renderings.clear();
  }
  return code;
}

}  // namespace app
