// SPDX-License-Identifier: GPL-3.0-or-later
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSize>
#include <QString>

#include "platform/qt/desktop_identity.h"
#include "platform/qt/rendered_window.h"

namespace platform::qt {

namespace {

// The icon every window takes. Held on the heap and let go when the
// application goes, not kept in a static: a static would be destroyed only
// after the application, whose pixmaps it holds.
QIcon* current_icon = nullptr;
// The desktop entry's Icon= and file name: the practice program has an icon
// of its own.
QString& IconName() {
  static QString name = QStringLiteral(LADLEWISE_APP_ID);
  return name;
}

// The PNG files rendered from the menu's SVG at build time, read by Qt's own
// PNG reader and by no other: with the format named but detection left on,
// Qt first asks every image plug-in it has (loading each, and libjpeg and Qt
// SVG behind them) whether it reads "png", some 0.6 MB for a picture Qt reads
// itself. The windows keep this picture: asking the icon theme for the same
// one, as installed, would parse every theme's index (hicolor's alone is
// 3800 lines) for about 1 MB of heap at the login window, while a desktop's
// launcher and task bar find the entry's own icon by the window's class and
// app id anyway.
QIcon BuiltInIcon() {
  QIcon icon;
  for (int size : {LADLEWISE_ICON_SIZES}) {
    QImageReader reader(QStringLiteral(":/icons/%1/%2.png").arg(IconName()).arg(size), "png");
    reader.setAutoDetectImageFormat(false);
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
}

}  // namespace platform::qt
