#include <QGuiApplication>
#include <QIcon>
#include <QString>

#include "platform/qt/desktop_identity.h"
#include "platform/qt/rendered_window.h"

namespace platform::qt {

QIcon AppIcon() {
  // The installed theme's icon is the one the menu shows; a build tree, or a
  // desktop whose theme lacks it, gets the same SVG from the resources.
  // Made on each call, not kept in a static: that would be destroyed only
  // after the application, whose icon engine (the SVG plugin) made it.
  return QIcon::fromTheme(QStringLiteral(LADLEWISE_APP_ID),
                          QIcon(QStringLiteral(":/icons/" LADLEWISE_APP_ID ".svg")));
}

void IdentifyToDesktop(const char* program_name, const char* desktop_id) {
  // The application name becomes the class of WM_CLASS on X11, which the
  // desktop entry's StartupWMClass names; Wayland matches the app id, which
  // Qt takes from the desktop file name. Set before the first window maps.
  QCoreApplication::setApplicationName(QString::fromUtf8(program_name));
  QGuiApplication::setDesktopFileName(QString::fromUtf8(desktop_id));
  QGuiApplication::setWindowIcon(AppIcon());
}

}  // namespace platform::qt
