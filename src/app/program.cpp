#include "app/program.h"

#include <memory>
#include <vector>

#include "app/application.h"
#include "login/update_check.h"
#include "platform/heap.h"
#include "platform/qt/renderer.h"
#include "platform/qt/runtime.h"
#include "platform/qt/stop_signals.h"
#include "shell/log_file.h"
#include "web/http_client.h"

namespace app {

void CloseWindows(Application& application) {
  platform::qt::CloseDialogs();
  if (!application.login_window().destroyed()) {
    application.login_window().RequestClose();
  } else if (application.has_game() && !application.game().window.destroyed()) {
    application.game().window.RequestClose();
  }
}

int RunProgram(platform::qt::Runtime& runtime, const shell::Settings& settings,
               const std::function<void(Application*)>& running, const ProgramOptions& options) {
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
  hooks.log_folder =
      options.log_folder.empty() ? shell::LogFile::DefaultFolder() : options.log_folder;

  int code = 0;
  {
    Application application(settings, hooks, http);
    // Only ever touched on the GUI thread; null once the loop has ended.
    Application* live = &application;
    if (options.stop_signals != nullptr) {
      options.stop_signals->Watch([&live] {
        if (live != nullptr) CloseWindows(*live);
      });
    }
    if (running) running(&application);
    application.Start();
    if (!application.finished()) code = runtime.Exec();
    live = nullptr;
    if (options.stop_signals != nullptr) options.stop_signals->Stop();
    if (running) running(nullptr);
    application.ExitCleanUp();
    // Every window has been destroyed by now; the renderings go before the
    // models they mirrored.
    renderings.clear();
  }
  return code;
}

}  // namespace app
