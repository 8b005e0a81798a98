// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/banded_style.h"

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <algorithm>

namespace platform::qt {
namespace {

// The painter hands (n + 32) / 64 > 1 slices of n spans to its pool, that
// is from 96 spans up. In a band of 32 lines a fill gives 32 spans, a
// scroll bar's outlines its width and twice the band at most.
constexpr int kBandLines = 32;

// Paints `draw` (which paints with `painter`, translated into `target`) band
// by band: each band's pixels are copied out of the target, painted in a
// band-sized image with the same translation, and copied back through
// `painter`, so that its own clip (and the region being repainted) still
// decide which pixels change. A style may drop the painter's clip for some
// of its strokes (Fusion's scroll bar does), so a band is bounded by the
// image it is painted in, not by a clip.
template <typename Draw>
void PaintInBands(QPainter* painter, QImage& target, const QRect& area, const Draw& draw) {
  const QTransform to_device = painter->deviceTransform();
  const QPoint offset(qRound(to_device.dx()), qRound(to_device.dy()));
  const QRect device_area = area.translated(offset).intersected(target.rect());
  for (int top = device_area.top(); top <= device_area.bottom(); top += kBandLines) {
    const QRect band_rect(device_area.left(), top, device_area.width(),
                          std::min(kBandLines, device_area.bottom() + 1 - top));
    QImage band = target.copy(band_rect);
    {
      QPainter band_painter(&band);
      band_painter.setTransform(
          QTransform::fromTranslate(offset.x() - band_rect.x(), offset.y() - band_rect.y()));
      band_painter.setRenderHints(painter->renderHints());
      band_painter.setFont(painter->font());
      band_painter.setPen(painter->pen());
      band_painter.setBrush(painter->brush());
      band_painter.setBackground(painter->background());
      band_painter.setBackgroundMode(painter->backgroundMode());
      band_painter.setLayoutDirection(painter->layoutDirection());
      if (painter->hasClipping()) band_painter.setClipRegion(painter->clipRegion());
      draw(&band_painter);
    }
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(band_rect.topLeft() - offset, band);
    painter->restore();
  }
}

class BandedStyle : public QProxyStyle {
 public:
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    QImage* target = Banded(control, option) ? BandableTarget(painter) : nullptr;
    if (target == nullptr) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    PaintInBands(painter, *target, option->rect, [&](QPainter* band_painter) {
      QProxyStyle::drawComplexControl(control, option, band_painter, widget);
    });
  }

 private:
  // A vertical scroll bar longer than a band. Cut across its length it is
  // the same pixels as painted whole; a horizontal one cut across is not
  // (Fusion's outlines come out a shade different at some corners), so it
  // is painted whole.
  static bool Banded(ComplexControl control, const QStyleOptionComplex* option) {
    if (control != CC_ScrollBar || option->rect.height() <= kBandLines) return false;
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    return bar != nullptr && bar->orientation == Qt::Vertical;
  }

  // The image `painter` paints in, when it paints there untransformed but
  // for a whole-pixel translation, opaque and in the default mode, at a
  // scale of 1: then a band painted apart is the same pixels. Otherwise
  // null, and the control is painted whole.
  static QImage* BandableTarget(QPainter* painter) {
    QPaintEngine* engine = painter->paintEngine();
    QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QTransform to_device = painter->deviceTransform();
    if (to_device.type() > QTransform::TxTranslate || to_device.dx() != qRound(to_device.dx()) ||
        to_device.dy() != qRound(to_device.dy()) || image->devicePixelRatio() != 1 ||
        painter->opacity() != 1 ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver) {
      return nullptr;
    }
    return image;
  }
};

}  // namespace

void InstallBandedStyle() { QApplication::setStyle(new BandedStyle); }

}  // namespace platform::qt
