// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/banded_style.h"

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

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

// The last few horizontal scroll bars painted: what they were painted from
// and over, and their pixels. A horizontal bar is painted whole (see
// Banded), but it is mostly repainted unchanged, as the log's is under every
// new line: painted from the same option over the same pixels, it is the
// same pixels, which the painter copies on the GUI thread.
class KeptBars {
 public:
  struct Bar {
    std::string key;
    QImage under;
    QImage pixels;
  };
  const Bar* Find(const std::string& key) const {
    for (const Bar& bar : bars_) {
      if (bar.key == key) return &bar;
    }
    return nullptr;
  }
  void Keep(Bar bar) {
    for (auto it = bars_.begin(); it != bars_.end(); ++it) {
      if (it->key == bar.key) {
        bars_.erase(it);
        break;
      }
    }
    if (bars_.size() == kKept) bars_.erase(bars_.begin());
    bars_.push_back(std::move(bar));
  }

 private:
  static constexpr std::size_t kKept = 8;
  std::vector<Bar> bars_;
};

// What a scroll bar's pixels follow from: the option, the widget (the style
// reads its scroll area's palette) and the image format.
std::string BarKey(const QStyleOptionSlider& bar, const QWidget* widget, QImage::Format format) {
  const QWidget* area =
      widget && widget->parentWidget() ? widget->parentWidget()->parentWidget() : nullptr;
  char key[320];
  std::snprintf(key, sizeof key, "%p %lld %lld %d %dx%d %d %d %d %d %d %d %d %d %d %d %d %d",
                static_cast<const void*>(widget), static_cast<long long>(bar.palette.cacheKey()),
                area ? static_cast<long long>(area->palette().cacheKey()) : 0LL,
                static_cast<int>(format), bar.rect.width(), bar.rect.height(),
                static_cast<int>(bar.orientation), bar.minimum, bar.maximum, bar.sliderPosition,
                bar.sliderValue, bar.singleStep, bar.pageStep, bar.upsideDown ? 1 : 0,
                static_cast<int>(bar.state), static_cast<int>(bar.subControls),
                static_cast<int>(bar.activeSubControls), static_cast<int>(bar.direction));
  return key;
}

class BandedStyle : public QProxyStyle {
 public:
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    const auto* bar =
        control == CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider*>(option) : nullptr;
    QImage* target = bar != nullptr ? BandableTarget(painter) : nullptr;
    if (target != nullptr && Banded(*bar)) {
      PaintInBands(painter, *target, option->rect, [&](QPainter* band_painter) {
        QProxyStyle::drawComplexControl(control, option, band_painter, widget);
      });
      return;
    }
    if (target != nullptr && option->rect.width() > kBandLines &&
        PaintKept(*bar, painter, *target, widget)) {
      return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }

 private:
  // A vertical scroll bar longer than a band. Cut across its length it is
  // the same pixels as painted whole; a horizontal one cut across is not
  // (Fusion's outlines come out a shade different at some corners).
  static bool Banded(const QStyleOptionSlider& bar) {
    return bar.orientation == Qt::Vertical && bar.rect.height() > kBandLines;
  }

  // Paints `bar` as it was painted last from the same option over the same
  // pixels, or paints it and keeps it. False when the repaint does not
  // cover the whole bar (what lies outside the region being repainted is
  // not what it is painted over): then it is painted as it is.
  bool PaintKept(const QStyleOptionSlider& bar, QPainter* painter, QImage& target,
                 const QWidget* widget) const {
    const QTransform to_device = painter->deviceTransform();
    const QRect device_rect = bar.rect.translated(qRound(to_device.dx()), qRound(to_device.dy()));
    const QRegion repainted = painter->paintEngine()->systemClip();
    if (painter->hasClipping() || !target.rect().contains(device_rect) ||
        (!repainted.isEmpty() && !(QRegion(device_rect) - repainted).isEmpty())) {
      return false;
    }
    KeptBars::Bar now{BarKey(bar, widget, target.format()), target.copy(device_rect), QImage()};
    if (const KeptBars::Bar* kept = kept_.Find(now.key); kept && kept->under == now.under) {
      painter->save();
      painter->setCompositionMode(QPainter::CompositionMode_Source);
      painter->drawImage(bar.rect.topLeft(), kept->pixels);
      painter->restore();
      return true;
    }
    QProxyStyle::drawComplexControl(CC_ScrollBar, &bar, painter, widget);
    now.pixels = target.copy(device_rect);
    kept_.Keep(std::move(now));
    return true;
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
  mutable KeptBars kept_;
};

}  // namespace

void InstallBandedStyle() { QApplication::setStyle(new BandedStyle); }

}  // namespace platform::qt
