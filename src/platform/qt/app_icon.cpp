// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "platform/qt/desktop_identity.h"
#include "platform/qt/rendered_window.h"

namespace platform::qt {

namespace {

// After the first window is up: the set-up's waits run the timer.
constexpr int kThemeIconDelayMs = 500;

// The icon every window takes. Held on the heap and let go when the
// application goes, not kept in a static: that would be destroyed only after
// the application, whose icon engine (for the theme's SVG, the SVG
// plugin) made it.
QIcon* current_icon = nullptr;
// Its name in the icon theme, the desktop entry's Icon= and file name: the
// practice program has an icon of its own.
QString& IconName() {
  static QString name = QStringLiteral(LADLEWISE_APP_ID);
  return name;
}

// The built-in icon: the PNG files rendered from the SVG at build time, read
// by Qt's own PNG reader, named (no other reader is asked to look at them).
QIcon BuiltInIcon() {
  QIcon icon;
  for (int size : {LADLEWISE_ICON_SIZES}) {
    QImageReader reader(QStringLiteral(":/icons/%1/%2.png").arg(IconName()).arg(size), "png");
    const QImage image = reader.read();
    if (image.size() == QSize(size, size)) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

QIcon& CurrentIcon() {
  if (current_icon == nullptr) {
    current_icon = new QIcon(BuiltInIcon());
    qAddPostRoutine([] {
      delete current_icon;
      current_icon = nullptr;
    });
  }
  return *current_icon;
}

// The installed theme's icon is the one the menu shows (a theme may draw its
// own); a build tree, or a desktop whose theme lacks it, keeps the same
// picture built in. Asking the theme walks every size folder of every icon
// theme for the name, milliseconds the first window would wait for, so the
// windows start with the built-in icon and take the theme's once they are up.
void AdoptThemeIcon() {
  const QIcon themed = QIcon::fromTheme(IconName());
  if (themed.isNull()) return;
  const qint64 previous = CurrentIcon().cacheKey();
  CurrentIcon() = themed;
  QGuiApplication::setWindowIcon(themed);
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->windowIcon().cacheKey() == previous) window->setWindowIcon(themed);
  }
}

}  // namespace

QIcon AppIcon() { return CurrentIcon(); }

void IdentifyToDesktop(const char* program_name, const char* desktop_id) {
  // The application name becomes the class of WM_CLASS on X11, which the
  // desktop entry's StartupWMClass names; Wayland matches the app id, which
  // Qt takes from the desktop file name. Set before the first window maps.
  QCoreApplication::setApplicationName(QString::fromUtf8(program_name));
  QGuiApplication::setDesktopFileName(QString::fromUtf8(desktop_id));
  // The icon has the desktop entry's name; any made for another is dropped.
  const QString name = QString::fromUtf8(desktop_id);
  if (name != IconName()) {
    IconName() = name;
    if (current_icon != nullptr) *current_icon = BuiltInIcon();
  }
  QGuiApplication::setWindowIcon(AppIcon());
  QTimer::singleShot(kThemeIconDelayMs, [] { AdoptThemeIcon(); });
}

}  // namespace platform::qt
