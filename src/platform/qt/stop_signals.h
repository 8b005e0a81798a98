// SPDX-License-Identifier: GPL-3.0-or-later
// SIGINT and SIGTERM as a request to end, handed to the GUI thread: the
// program then ends as its close box would end it, logout included. This
// header is free of Qt types so that the program entries can use it.
#pragma once

#include <functional>
#include <memory>

namespace platform::qt {

class StopSignals {
 public:
  // Blocks SIGINT and SIGTERM in the calling thread. Make it first thing in
  // main, before any thread starts (Qt's, the practice world's), so that
  // every thread inherits the mask and the watcher's sigwait is the only
  // place the signals land.
  StopSignals();
  ~StopSignals();  // Stop()
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // From now on each stop signal runs `on_stop` on the GUI thread, queued
  // to its event loop (which every wait of the program keeps running). A
  // signal that came before this is pending and is handed over now. Needs
  // the Qt application (platform::qt::Runtime).
  void Watch(std::function<void()> on_stop);
  // Ends the watcher and joins it; call it while the Qt application still
  // exists. Signals that come later stay blocked and pending.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::qt
