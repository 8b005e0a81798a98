// SPDX-License-Identifier: GPL-3.0-or-later
// A build step: renders the program's SVG icon as PNG files of the sizes
// the windows hand the desktop, so that the program itself needs no SVG
// renderer before its first window is up.
//
//   render_icon ICON.svg OUTPUT-FOLDER SIZE...   writes OUTPUT-FOLDER/SIZE.png
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: render_icon ICON.svg OUTPUT-FOLDER SIZE...\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  const QIcon icon(QString::fromLocal8Bit(argv[1]));
  const QDir folder(QString::fromLocal8Bit(argv[2]));
  for (int i = 3; i < argc; ++i) {
    const int size = QString::fromLocal8Bit(argv[i]).toInt();
    const QImage image = icon.pixmap(QSize(size, size)).toImage();
    const QString path = folder.filePath(QStringLiteral("%1.png").arg(size));
    if (size <= 0 || image.size() != QSize(size, size) || !image.save(path, "PNG")) {
      std::fprintf(stderr, "render_icon: no %dx%d picture of %s (is Qt's SVG plug-in there?)\n",
                   size, size, argv[1]);
      return 1;
    }
  }
  return 0;
}
