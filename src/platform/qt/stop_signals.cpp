// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/stop_signals.h"

#include <pthread.h>
#include <signal.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <thread>

#include "platform/pump.h"

namespace platform::qt {

struct StopSignals::Impl {
  sigset_t stop_signals;
  std::thread watcher;
  std::function<void()> on_stop;  // read on the GUI thread only
};

StopSignals::StopSignals() : impl_(std::make_unique<Impl>()) {
  sigemptyset(&impl_->stop_signals);
  sigaddset(&impl_->stop_signals, SIGINT);
  sigaddset(&impl_->stop_signals, SIGTERM);
  // SIGUSR1 ends the watcher (the destructor sends it to that thread).
  sigaddset(&impl_->stop_signals, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &impl_->stop_signals, nullptr);
}

StopSignals::~StopSignals() { Stop(); }

void StopSignals::Stop() {
  // A call still queued finds nothing to run.
  impl_->on_stop = nullptr;
  if (!impl_->watcher.joinable()) return;
  pthread_kill(impl_->watcher.native_handle(), SIGUSR1);
  impl_->watcher.join();
}

void StopSignals::Watch(std::function<void()> on_stop) {
  impl_->on_stop = std::move(on_stop);
  if (impl_->watcher.joinable()) return;
  QCoreApplication* app = QCoreApplication::instance();
  Impl* impl = impl_.get();
  impl_->watcher = std::thread([impl, app] {
    for (;;) {
      int signal_number = 0;
      if (sigwait(&impl->stop_signals, &signal_number) != 0 || signal_number == SIGUSR1) return;
      // At once, from this thread: a timer or a reply the GUI thread handles
      // before the queued call below must not start a request any more.
      platform::RequestStop();
      // The application outlives the watcher: Stop() joins it first.
      QMetaObject::invokeMethod(
          app,
          [impl] {
            if (impl->on_stop) impl->on_stop();
          },
          Qt::QueuedConnection);
    }
  });
}

}  // namespace platform::qt
