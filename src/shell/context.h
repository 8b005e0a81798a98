// SPDX-License-Identifier: GPL-3.0-or-later
// What an operation's show step writes to: the session's shared texts, the
// main window and its operations log. Handed to every operation together
// with the request channels it owns; parsers never see it.
#pragma once

#include "shell/main_window.h"
#include "shell/operations_log.h"
#include "shell/session_state.h"

namespace shell {

struct Context {
  SessionState& session;
  MainWindow& window;
  OperationsLog& log;
};

}  // namespace shell
