// SPDX-License-Identifier: GPL-3.0-or-later
// The GUI tests' helpers: pending events handled (deferred deletes
// included), where screenshots go, a watch that acts on the next message box,
// and a fixture that renders a window of the control model with the real Qt
// backend, shows it and saves what it shows.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/controls.h"
#include "platform/qt/renderer.h"
#include "platform/qt/renderer_access.h"

namespace test_support {

// Handles pending events, deferred deletes included (the tests call widgets
// from outside any event loop, where Qt would otherwise keep them).
inline void ProcessEvents() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Where screenshots go: $LADLEWISE_SCREENSHOT_DIR (made when missing), or
// "screenshots" in the current directory.
inline std::string ScreenshotPath(const std::string& file) {
  const char* dir = std::getenv("LADLEWISE_SCREENSHOT_DIR");
  const QString folder = QString::fromUtf8(dir != nullptr && *dir != '\0' ? dir : "screenshots");
  QDir().mkpath(folder);
  return QDir(folder).filePath(QString::fromUtf8(file)).toUtf8().toStdString();
}

inline bool ShowAndWait(QWidget* top) {
  return top != nullptr && QTest::qWaitForWindowExposed(top);
}

// Acts once on the next message box shown, as soon as it is up: looks every
// 10 ms while the watch lives. A box runs a loop of its own, which runs the
// watch's timer, so a test starts the watch, then calls what shows the box.
class MessageBoxWatch {
 public:
  explicit MessageBoxWatch(std::function<void(QMessageBox&)> act) : act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      timer_.stop();
      act_(*box);
    });
    timer_.start(10);
  }
  MessageBoxWatch(const MessageBoxWatch&) = delete;
  MessageBoxWatch& operator=(const MessageBoxWatch&) = delete;

 private:
  std::function<void(QMessageBox&)> act_;
  QTimer timer_;
};

// A window of the control model rendered by the real Qt backend for the
// fixture's lifetime; destroyed first, with its deferred deletes handled.
class RenderedWindowFixture {
 public:
  explicit RenderedWindowFixture(platform::Window& window)
      : window_(window), rendered_(platform::qt::Render(window)) {
    ProcessEvents();
  }
  ~RenderedWindowFixture() {
    rendered_.reset();
    ProcessEvents();
  }
  RenderedWindowFixture(const RenderedWindowFixture&) = delete;
  RenderedWindowFixture& operator=(const RenderedWindowFixture&) = delete;

  QWidget* top() { return platform::qt::TopWidget(*rendered_); }
  // The widget of the control `name`, as platform::qt::WidgetOf.
  template <typename T = QWidget>
  T* widget(const std::string& name) {
    return platform::qt::WidgetOf<T>(*rendered_, name);
  }
  platform::qt::RenderedWindow& rendered() { return *rendered_; }

  // Shows the window through the control model and waits until it is on
  // screen.
  bool Show() {
    window_.Show();
    return ShowAndWait(top());
  }
  // Saves what the window shows (with `page` >= 0: with that page of its tab
  // control in front) as a PNG under the screenshot folder.
  bool Screenshot(const std::string& file, int page = -1) {
    ProcessEvents();
    return platform::qt::SaveScreenshot(*rendered_, ScreenshotPath(file), page);
  }

 private:
  platform::Window& window_;
  std::unique_ptr<platform::qt::RenderedWindow> rendered_;
};

}  // namespace test_support
