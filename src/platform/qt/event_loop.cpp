// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSystemTrayIcon>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QTranslator>
#include <map>
#include <memory>
#include <vector>

#include "platform/controls.h"
#include "platform/desktop_notice.h"
#include "platform/pump.h"
#include "platform/qt/notifications.h"
#include "platform/qt/runtime.h"
#include "platform/qt/tcp_socket.h"
#include "platform/socket.h"

namespace platform::qt {
namespace {

// Counts the user's input as the application delivers it to any object.
class InputCounter : public QObject {
 public:
  uint64_t count() const { return count_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::InputMethod:
        ++count_;
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  uint64_t count_ = 0;
};

class QtEventLoop : public EventLoop {
 public:
  QtEventLoop() {
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    // The wake-up timer only has to produce an event; it does nothing.
    QObject::connect(&wake_, &QTimer::timeout, [] {});
    QCoreApplication::instance()->installEventFilter(&input_);
  }
  ~QtEventLoop() override {
    if (QCoreApplication::instance() != nullptr) {
      QCoreApplication::instance()->removeEventFilter(&input_);
    }
  }

  uint64_t UserInputCount() const override { return input_.count(); }

  void ProcessPending() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }

  void WaitForEvents(int64_t max_ms) override {
    // Blocks in the dispatcher until an event arrives; the wake-up timer
    // bounds the block. Nested waits share the one timer: an inner wait
    // re-arms it, and the outer wait re-arms it again on its next step, so a
    // wait may return early but never late.
    if (max_ms < 0) max_ms = 0;
    wake_.start(static_cast<int>(std::min<int64_t>(max_ms, 24LL * 3600 * 1000)));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  }

  std::unique_ptr<AsyncSocket> CreateSocket() override { return CreateTcpSocket(); }

  int StartTimer(int64_t period_ms, std::function<void()> tick) override {
    const int id = ++last_id_;
    auto timer = std::make_unique<QTimer>();
    // A coarse timer of 20 s or more lands on the nearest whole second (up
    // to half a second early or late), a shorter one within 5 % of its
    // period: the patrol and the scan must come one period after they are
    // armed.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(static_cast<int>(std::min<int64_t>(period_ms, INT32_MAX)));
    QObject::connect(timer.get(), &QTimer::timeout, [tick = std::move(tick)] { tick(); });
    timer->start();
    timers_[id] = std::move(timer);
    return id;
  }

  void StopTimer(int id) override {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    it->second->stop();
    // The timer may be stopped from inside its own tick: it is deleted from
    // the event loop once that tick has returned.
    it->second.release()->deleteLater();
    timers_.erase(it);
  }

  void Quit() override { QCoreApplication::quit(); }

  void Wake() override {
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread_)) {
      dispatcher->wakeUp();
    }
  }

 private:
  QThread* thread_ = QThread::currentThread();
  QTimer wake_;
  InputCounter input_;
  int last_id_ = 0;
  std::map<int, std::unique_ptr<QTimer>> timers_;
};

}  // namespace

struct Runtime::Impl {
  std::unique_ptr<QCoreApplication> app;
  std::unique_ptr<QTranslator> qt_texts;
  std::unique_ptr<QtEventLoop> loop;
};

Runtime::Runtime(int& argc, char** argv, bool gui) : impl_(std::make_unique<Impl>()) {
  // Qt's own dispatcher instead of GLib's: GLib's wakes its loop with an
  // eventfd write for every posted event and every socket notifier added or
  // removed, several per request; Qt's wakes once until the loop has run.
  // The application reads the choice when it is made, and only then: the
  // variable goes again once it exists, so that the browser, the file
  // manager and every other child start with the user's environment. A
  // user who set it keeps it.
  const bool glib_chosen_by_user = qEnvironmentVariableIsSet("QT_NO_GLIB");
  if (!glib_chosen_by_user) qputenv("QT_NO_GLIB", "1");
  if (gui) {
    impl_->app = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's raster painter hands every fill taller than about 96 lines (a
    // scroll bar's groove, a list's background) to the global thread pool
    // in slices and waits for them: a repaint after a request woke up to a
    // dozen threads, and threads idle for 30 s went and were cloned again.
    // Nothing else of the program uses that pool. One thread that stays
    // keeps the hand-over to a wake and a wait per fill: with the main
    // window shown on X, a friend scan's requests cost about 53 system
    // calls each with it and 92 without (futex 29 against 68), and a
    // 5000-friend list is painted in 15 ms instead of 20.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    // Every text of the program is Chinese, so Qt's own (the message boxes'
    // buttons, the edit boxes' menus) are too, whatever the desktop's
    // language. Without the translations installed they stay English.
    auto texts = std::make_unique<QTranslator>();
    if (texts->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                    QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      QCoreApplication::installTranslator(texts.get());
      impl_->qt_texts = std::move(texts);
    }
    // Asked each time: a desktop's notification area may come and go.
    platform::SetTrayHostProbe([] { return QSystemTrayIcon::isSystemTrayAvailable(); });
    // Where there is none, the session bus's notification service tells
    // what the tray icon would.
    InstallDesktopNotices();
  } else {
    impl_->app = std::make_unique<QCoreApplication>(argc, argv);
  }
  if (!glib_chosen_by_user) qunsetenv("QT_NO_GLIB");
  impl_->loop = std::make_unique<QtEventLoop>();
  SetEventLoop(impl_->loop.get());
}

Runtime::~Runtime() {
  platform::SetTrayHostProbe(nullptr);
  platform::SetDesktopNoticeSender(nullptr);
  SetEventLoop(nullptr);
  impl_->loop.reset();
  impl_->qt_texts.reset();
  impl_->app.reset();
}

int Runtime::Exec() { return QCoreApplication::exec(); }

}  // namespace platform::qt
