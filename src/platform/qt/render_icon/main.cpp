// SPDX-License-Identifier: GPL-3.0-or-later
// A build step: renders the program's SVG icon at the sizes the windows
// hand the desktop, as raw premultiplied 32-bit ARGB pixels in this
// machine's byte order (Qt's own pixmap format), so that the program needs
// neither an SVG renderer nor an image decoder before its first window is
// up.
//
//   render_icon ICON.svg OUTPUT-FOLDER SIZE...   writes OUTPUT-FOLDER/SIZE.argb
#include <QDir>
#include <QFile>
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
    const QImage image = icon.pixmap(QSize(size, size))
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QFile out(folder.filePath(QStringLiteral("%1.argb").arg(size)));
    const auto bytes = static_cast<qint64>(size) * size * 4;
    if (size <= 0 || image.size() != QSize(size, size) || image.bytesPerLine() != size * 4 ||
        !out.open(QIODevice::WriteOnly) ||
        out.write(reinterpret_cast<const char*>(image.constBits()), bytes) != bytes) {
      std::fprintf(stderr, "render_icon: no %dx%d picture of %s (is Qt's SVG plug-in there?)\n",
                   size, size, argv[1]);
      return 1;
    }
  }
  return 0;
}
