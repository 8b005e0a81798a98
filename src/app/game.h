// SPDX-License-Identifier: GPL-3.0-or-later
// One session's state: the settings, the shared session state, the main
// window with its log, and the main window's request channels. One instance
// per session, created with the main window.
#pragma once

#include "app/main_channels.h"
#include "shell/context.h"
#include "shell/main_window.h"
#include "shell/operations_log.h"
#include "shell/session_state.h"
#include "shell/settings.h"

namespace app {

struct Game {
  explicit Game(shell::Settings s) : settings(std::move(s)) {}
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  shell::Context context() { return {session, window, log}; }

  shell::Settings settings;
  shell::SessionState session;
  shell::MainWindow window;
  shell::OperationsLog log{window.超级列表框4};
  // How the requests fare, in the log, the title and the tray.
  shell::ConnectionState connection{window, session, log};
  ChannelWatch watch{connection};
  // Needs the event loop (sockets) and the window (buttons, lists).
  MainChannels channels{session, settings, window, log, &watch};
};

}  // namespace app
