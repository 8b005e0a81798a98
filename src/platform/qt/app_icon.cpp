#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include "platform/qt/rendered_window.h"

namespace platform::qt {

namespace {

// A white ladle on an orange disc, drawn on a 32-unit grid.
QPixmap DrawLadle(int size) {
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 32.0, size / 32.0);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xD9, 0x5F, 0x1A));
  painter.drawEllipse(QRectF(1, 1, 30, 30));
  const QColor white(0xFA, 0xFA, 0xFA);
  painter.setPen(QPen(white, 3.2, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(24, 6), QPointF(16, 17));
  painter.setPen(Qt::NoPen);
  painter.setBrush(white);
  // The bowl: the lower half of an ellipse (angles in 1/16 degree,
  // counter-clockwise from three o'clock).
  painter.drawChord(QRectF(7, 10, 18, 16), 180 * 16, 180 * 16);
  return picture;
}

}  // namespace

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(DrawLadle(size));
  return icon;
}

}  // namespace platform::qt
