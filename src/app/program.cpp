// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"

#include <memory>
#include <vector>

#include "app/application.h"
#include "login/update_check.h"
#include "platform/qt/renderer.h"
#include "platform/qt/runtime.h"
#include "platform/qt/stop_signals.h"
#include "shell/account_settings.h"
#include "shell/file_lock.h"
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
  platform::qt::InstallDialogAnswerer();
  web::HttpClient http;  // the process's one client and cookie store

  std::vector<std::unique_ptr<platform::qt::RenderedWindow>> renderings;
  ApplicationHooks hooks;
  // A window is rendered when it first shows. The main window is made
  // hidden while the login window is up, and its hundred widgets and their
  // tables need not take memory and time from the login window: the model
  // holds every state they would show, and the rendering reads it all.
  hooks.window_created = [&renderings](platform::Window& window) {
    if (window.visible() || window.destroyed()) {
      renderings.push_back(platform::qt::Render(window));
      return;
    }
    window.observer = [list = &renderings](platform::Window& shown,
                                           platform::Window::WindowChange change) {
      if (change != platform::Window::WindowChange::kVisible || !shown.visible()) return;
      // Render replaces this observer, and with it this lambda, with the
      // rendering's own: nothing of the lambda is touched after it.
      auto* renderings_list = list;
      std::unique_ptr<platform::qt::RenderedWindow> rendering = platform::qt::Render(shown);
      renderings_list->push_back(std::move(rendering));
    };
  };
  hooks.log_out = [&http, host = settings.logout_host] { web::LogOut(http, host); };
  hooks.open_address = login::OpenInBrowser;
  hooks.log_folder =
      options.log_folder.empty() ? shell::LogFile::DefaultFolder() : options.log_folder;
  hooks.settings_folder = options.settings_folder.empty() ? shell::DefaultAccountSettingsFolder()
                                                          : options.settings_folder;
  hooks.instance_folder =
      options.instance_folder.empty() ? shell::InstanceSlotFolder() : options.instance_folder;
  hooks.title_mark = options.title_mark;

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
