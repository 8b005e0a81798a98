#include "app/application.h"

#include "app/bindings.h"
#include "app/tray.h"
#include "platform/pump.h"
#include "restaurant/dish_table.h"

namespace app {

Application::Application(Settings settings, ApplicationHooks hooks)
    : settings_(std::move(settings)), hooks_(std::move(hooks)) {}

Application::~Application() { ExitCleanUp(); }

void Application::Start() {
  login_window_ = std::make_unique<platform::Window>("LoginWindow", " Ladlewise1.2测试版", 383, 296);
  // Closing the login window before a login ends the program: the main
  // window goes too (and makes its logout request).
  login_window_->on_close = [this] {
    if (game_) game_->window.Destroy();
    login_window_->Destroy();
  };
  login_window_->on_destroyed = [this] { WindowGone(); };
  if (hooks_.window_created) hooks_.window_created(*login_window_);
  login_window_->Show();
  CreateMainWindow();
}

void Application::CreateMainWindow() {
  game_ = std::make_unique<Game>(settings_);
  operations_ = std::make_unique<Operations>(*game_);
  Game& game = *game_;

  // Creation handler.
  game.session.server_host = settings_.server_host;
  restaurant::BuildDishTable(game.session);
  BindMainWindow(game, *operations_);
  BindTray(game.window, game.session);
  game.window.on_destroy = [this] {
    if (hooks_.log_out) hooks_.log_out();
  };
  game.window.on_destroyed = [this] { WindowGone(); };
  if (hooks_.window_created) hooks_.window_created(game.window);
}

void Application::WindowGone() {
  const bool login_gone = !login_window_ || login_window_->destroyed();
  const bool main_gone = !game_ || game_->window.destroyed();
  if (login_gone && main_gone && !finished_) {
    finished_ = true;
    if (platform::HasEventLoop()) platform::Loop().Quit();
  }
}

void Application::ExitCleanUp() {
  if (cleaned_up_ || !game_) return;
  cleaned_up_ = true;
  game_->session.ReleaseProgramValues();
}

}  // namespace app
