// Helpers shared by the GUI tests.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <string>

namespace gui_test {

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

}  // namespace gui_test
