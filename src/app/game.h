// What every game operation works on: the settings, the shared session
// state, the main window with its log, and the main window's request
// channels. One instance per session, created with the main window.
#pragma once

#include "app/main_window.h"
#include "app/operations_log.h"
#include "app/session_state.h"
#include "app/settings.h"
#include "protocol/channels.h"

namespace app {

struct Game {
  explicit Game(Settings s) : settings(std::move(s)) {}
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  Settings settings;
  SessionState session;
  MainWindow window;
  OperationsLog log{window.超级列表框4};
  // Needs the event loop (sockets) and the window (buttons, lists).
  protocol::MainChannels channels{session, settings, window};
};

}  // namespace app
