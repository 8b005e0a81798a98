// SPDX-License-Identifier: GPL-3.0-or-later
// The program's application (app::Application) on the test's event loop,
// every window it makes rendered by the real Qt backend, started at once.
// When it goes, its windows are closed, their deferred deletes handled, the
// renderings let go before the models they mirror, then the application.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "app/application.h"
#include "platform/qt/renderer.h"
#include "platform/qt/renderer_access.h"
#include "shell/settings.h"
#include "support/rendered_window.h"
#include "web/http_client.h"

class QWidget;

namespace test_support {

class RenderedProgram {
 public:
  RenderedProgram(const shell::Settings& settings, app::ApplicationHooks hooks) {
    hooks.window_created = [this](platform::Window& window) {
      rendered.push_back(platform::qt::Render(window));
    };
    application = std::make_unique<app::Application>(settings, hooks, http);
    application->Start();
  }
  ~RenderedProgram() {
    if (!application->finished()) {
      application->login_window().RequestClose();
      if (application->has_game()) application->game().window.Destroy();
    }
    ProcessEvents();
    rendered.clear();
    application.reset();
  }
  RenderedProgram(const RenderedProgram&) = delete;
  RenderedProgram& operator=(const RenderedProgram&) = delete;

  // The windows in the order they were made: the login window first.
  QWidget* Top(std::size_t window) const { return platform::qt::TopWidget(*rendered.at(window)); }
  template <typename T>
  T* Widget(std::size_t window, const char* name) const {
    return platform::qt::WidgetOf<T>(*rendered.at(window), name);
  }

  web::HttpClient http;  // the application's client: made before it, gone after it
  std::vector<std::unique_ptr<platform::qt::RenderedWindow>> rendered;
  std::unique_ptr<app::Application> application;
};

}  // namespace test_support
