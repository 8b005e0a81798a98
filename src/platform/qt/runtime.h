// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt side of the process: the application object, the event loop the
// program's waits block on, and its sockets and timers. This header is free
// of Qt types so that headless tests and the program entry can use it.
#pragma once

#include <memory>

namespace platform::qt {

class Runtime {
 public:
  // Creates the Qt application (with widgets when `gui`) and installs the
  // event loop for platform::Loop(). One per process.
  Runtime(int& argc, char** argv, bool gui);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Runs the message loop until platform::Loop().Quit().
  int Exec();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::qt
