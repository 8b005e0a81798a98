// The program: start-up, the windows' lifetimes, and the end of the program
// when no window is left.
#pragma once

#include <functional>
#include <memory>

#include "app/game.h"
#include "app/operations.h"
#include "app/settings.h"
#include "platform/controls.h"

namespace app {

struct ApplicationHooks {
  // A window has been created (the GUI backend renders it).
  std::function<void(platform::Window&)> window_created;
  // Requests the social site's logout page; its reply and any failure are
  // ignored. Empty: nothing is requested.
  std::function<void()> log_out;
};

class Application {
 public:
  Application(Settings settings, ApplicationHooks hooks);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Start-up: the login window first, shown; the main window created
  // hidden at the end of its set-up.
  void Start();

  platform::Window& login_window() { return *login_window_; }
  Game& game() { return *game_; }
  Operations& operations() { return *operations_; }
  bool has_game() const { return game_ != nullptr; }

  // True once every window has been destroyed; the message loop is asked to
  // end at that moment.
  bool finished() const { return finished_; }

  // Exit clean-up: releases the program-wide values. Runs once.
  void ExitCleanUp();

 private:
  void CreateMainWindow();
  void WindowGone();

  Settings settings_;
  ApplicationHooks hooks_;
  std::unique_ptr<platform::Window> login_window_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<Operations> operations_;
  bool finished_ = false;
  bool cleaned_up_ = false;
};

}  // namespace app
