// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/chart_widget.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <cmath>

namespace platform::qt {

namespace {

using Series = platform::Chart::Series;
using Style = platform::Chart::Style;

QString ToQt(const std::string& text) { return QString::fromUtf8(text); }

// Vertical room per axis figure: a figure every 30 px or more.
constexpr int kPixelsPerStep = 30;
constexpr int kGap = 4;  // between texts and the plot

// NaN and infinity stand for a missing figure. The scales, bars, lines and tips all ask this, so a
// gap in the data never stretches an axis or shows as a number.
bool Shown(double value) { return std::isfinite(value); }

// A negative colour means none was chosen, and the series' place in the chart decides. Callers
// count places over bars and lines together, so a bar at place 0 and a line at place 1 get
// different colours.
QColor ColourOf(const Series& series, int place) {
  return ChartColour(series.colour >= 0 ? series.colour : place);
}

// Where everything stands in a rectangle of the widget's size. Made anew for
// each paint and each tip: a few dozen figures, cheaper than keeping it true.
struct Layout {
  // The order matters: the plot's height sets how many steps fit, the steps set the figures, and
  // the figures' widths set what is left for the plot. With a 15 px font in 150 px, top is 19 and
  // bottom 132, so 113 / 30 gives 3 steps.
  Layout(const platform::Chart& chart, const QRect& bounds, const QFontMetrics& metrics)
      : count(static_cast<int>(chart.categories().size())) {
    double bar_top = 0, line_top = 0;
    for (const Series& s : chart.series()) {
      // Both maxima start at 0 and the axes begin there, so negative values do not extend a scale.
      double& axis_top = s.style == Style::kBars ? bar_top : line_top;
      for (double v : s.values) {
        if (Shown(v)) axis_top = std::max(axis_top, v);
      }
      (s.style == Style::kBars ? has_bars : has_lines) = true;
    }
    const int line = metrics.height();
    // Title row (the chart's title between the axes' titles), the plot,
    // the category names.
    const int top = bounds.top() + line + kGap;
    const int bottom = bounds.bottom() - line - kGap / 2;
    const int steps = std::max(1, (bottom - top) / kPixelsPerStep);
    left = NiceScale(bar_top, steps);
    right = NiceScale(line_top, steps);
    // An axis without a series takes no width, and its figures are not painted either.
    const int left_width = has_bars ? FiguresWidth(left, metrics) : 0;
    const int right_width = has_lines ? FiguresWidth(right, metrics) : 0;
    plot = QRect(QPoint(bounds.left() + left_width + kGap, top),
                 QPoint(bounds.right() - right_width - kGap, bottom));
    slot = count > 0 ? static_cast<double>(plot.width()) / count : 0;
  }

  static int FiguresWidth(const ChartScale& scale, const QFontMetrics& metrics) {
    int widest = 0;
    // Runs over the same figures PaintScales draws, so the width kept matches what is painted. The
    // half step of slack keeps the top figure when repeated adding has drifted slightly past it.
    for (double v = 0; v <= scale.top + scale.step / 2; v += scale.step) {
      widest = std::max(widest, metrics.horizontalAdvance(AxisFigure(v)));
    }
    return widest;
  }

  double Centre(int category) const { return plot.left() + slot * (category + 0.5); }
  // NiceScale never gives a top below 1, so the division holds even for an empty chart. Values
  // outside the scale stop at its ends. With bottom 119, height 100 and top 200, a value of 50
  // stands at 119 - 25 = 94.
  double Y(const ChartScale& scale, double value) const {
    return plot.bottom() - plot.height() * std::clamp(value / scale.top, 0.0, 1.0);
  }
  // The category under x, or -1.
  int CategoryAt(int x) const {
    // A plot with no width has its right edge before its left one, so every x is turned away here
    // and the division below never meets a slot of 0.
    if (count == 0 || x < plot.left() || x > plot.right()) return -1;
    // Cutting off the fraction picks the slot that begins at or before x, the same bounds the
    // hover mark is painted with. The minimum guards the right edge against rounding up to count.
    return std::min(count - 1, static_cast<int>((x - plot.left()) / slot));
  }

  int count;
  bool has_bars = false, has_lines = false;
  ChartScale left, right;
  QRect plot;
  double slot = 0;
};

// The chart's view keeps no copy of the figures, only which slot is hovered. Each paint, tip and
// mouse move builds a Layout from the model and the current size, so a change of data or size
// needs a repaint and nothing else.
class ChartView : public QWidget {
 public:
  ChartView(platform::Chart& chart, WidgetHost& host, QWidget* parent)
      : QWidget(parent), chart_(chart), host_(host) {
    setMouseTracking(true);  // the slot under the pointer is marked
    // Qt then does not clear the widget first, so paintEvent must cover the whole rectangle
    // itself, which it does before any of its early returns.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Refill();
  }

  void Refill() {
    // The old index may name another category, or none, in the new data. The mark comes back with
    // the next mouse move.
    hovered_ = -1;
    // The title is painted; named, it is also what a screen reader says.
    setAccessibleName(ToQt(chart_.text()));
    update();
  }

  // Builds one line per series that has a figure in the slot, each starting with a line break, so
  // that the category's title can be put in front. A series with a gap there is left out.
  QString TipAt(QPoint pos) const {
    if (!host_.live()) return {};
    const Layout layout(chart_, rect(), fontMetrics());
    if (!layout.plot.contains(pos)) return {};
    const int category = layout.CategoryAt(pos.x());
    if (category < 0) return {};
    QString tip;
    for (const Series& s : chart_.series()) {
      const auto i = static_cast<std::size_t>(category);
      // A series may hold fewer values than there are categories, so the index is checked before
      // the value is read.
      if (i >= s.values.size() || !Shown(s.values[i])) continue;
      tip += QStringLiteral("\n%1：%2").arg(ToQt(s.name), QString::number(s.values[i], 'f', 0));
    }
    // A slot without a single figure gives no tip, even when it has a title.
    if (tip.isEmpty()) return {};
    const std::vector<std::string>& titles = chart_.titles();
    const auto c = static_cast<std::size_t>(category);
    return (c < titles.size() ? ToQt(titles[c]) : QString()) + tip;
  }

 protected:
  // Tool tips are worked out at the moment they are asked for, because their text depends on the
  // slot under the pointer. Where there is nothing to say, a tip left from another slot is hidden.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(event);
      const QString tip = TipAt(help->pos());
      if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
      } else {
        QToolTip::showText(help->globalPos(), tip, this);
      }
      return true;
    }
    return QWidget::event(event);
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    const Layout layout(chart_, rect(), fontMetrics());
    const QPoint at = event->position().toPoint();
    const int hovered = layout.plot.contains(at) ? layout.CategoryAt(at.x()) : -1;
    // Moves within one slot cause no repaint; only crossing into another slot, or out of the plot,
    // does.
    if (hovered != hovered_) {
      hovered_ = hovered;
      update();
    }
    QWidget::mouseMoveEvent(event);
  }

  void leaveEvent(QEvent* event) override {
    if (hovered_ >= 0) {
      hovered_ = -1;
      update();
    }
    QWidget::leaveEvent(event);
  }

  // Later steps paint over earlier ones: the hover mark lies lowest, the bars cover the grid, and
  // the lines with their dots come last so that no bar hides them.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    if (!host_.live()) return;  // the model may be gone: nothing to read
    const QFontMetrics metrics = fontMetrics();
    const Layout layout(chart_, rect(), metrics);
    if (layout.plot.width() <= 0 || layout.plot.height() <= 0) return;
    const QColor text = palette().text().color();
    const QColor grid = palette().mid().color();

    if (hovered_ >= 0) {
      QColor mark = palette().highlight().color();
      mark.setAlpha(40);
      p.fillRect(QRectF(layout.plot.left() + layout.slot * hovered_, layout.plot.top(),
                        layout.slot, layout.plot.height()),
                 mark);
    }
    PaintScales(p, layout, metrics, text, grid);
    PaintTitles(p, layout, metrics, text);
    PaintCategories(p, layout, metrics, text);
    PaintBars(p, layout);
    PaintLines(p, layout);
  }

 private:
  void PaintScales(QPainter& p, const Layout& l, const QFontMetrics& metrics, const QColor& text,
                   const QColor& grid) {
    // The grid follows the bars' axis; the lines' figures stand on the
    // same heights when both have as many steps, else at their own.
    const ChartScale& main = l.has_bars ? l.left : l.right;
    p.setPen(QPen(grid, 0, Qt::DotLine));
    // Starts one step up, since the solid base line drawn below stands at 0.
    for (double v = main.step; v <= main.top + main.step / 2; v += main.step) {
      const int y = static_cast<int>(std::lround(l.Y(main, v)));
      p.drawLine(l.plot.left(), y, l.plot.right(), y);
    }
    p.setPen(text);
    p.drawLine(l.plot.bottomLeft(), l.plot.bottomRight());
    // Text is placed by its baseline, so half the ascent lower centres a figure on its height.
    const int half = metrics.ascent() / 2;
    auto figures = [&](const ChartScale& scale, bool on_left) {
      for (double v = 0; v <= scale.top + scale.step / 2; v += scale.step) {
        const int y = static_cast<int>(std::lround(l.Y(scale, v)));
        const QString figure = AxisFigure(v);
        // Figures on the left end at a common edge beside the plot; those on the right begin at
        // one.
        const int x = on_left ? l.plot.left() - kGap - metrics.horizontalAdvance(figure)
                              : l.plot.right() + kGap;
        p.drawText(x, y + half, figure);
      }
    };
    if (l.has_bars) figures(l.left, true);
    if (l.has_lines) figures(l.right, false);
  }

  // Above each axis its series' names, each in its colour after a swatch,
  // and the chart's title between them.
  void PaintTitles(QPainter& p, const Layout& l, const QFontMetrics& metrics, const QColor& text) {
    const int base = metrics.ascent();
    const int swatch = metrics.ascent() - 2;
    // Measures the row that draw paints, so both must add the same swatch, gaps and name width.
    // The result right-aligns the lines' names and keeps the title clear of them.
    auto names = [&](Style style) {
      int width = 0;
      for (const Series& s : chart_.series()) {
        if (s.style == style) width += swatch + 2 + metrics.horizontalAdvance(ToQt(s.name)) + 6;
      }
      return width;
    };
    auto draw = [&](Style style, int x) {
      int place = 0;
      for (const Series& s : chart_.series()) {
        if (s.style == style) {
          const QColor colour = ColourOf(s, place);
          if (style == Style::kBars) {
            p.fillRect(x, base - swatch + 1, swatch, swatch, colour);
          } else {
            p.setPen(QPen(colour, 2));
            p.drawLine(x, base - swatch / 2, x + swatch, base - swatch / 2);
          }
          x += swatch + 2;
          p.setPen(colour.darker(130));
          const QString name = ToQt(s.name);
          p.drawText(x, base, name);
          x += metrics.horizontalAdvance(name) + 6;
        }
        // Counts the series of the other style too, as PaintBars and PaintLines do; otherwise a
        // name and its figures would differ in colour.
        ++place;
      }
    };
    const int bars_width = names(Style::kBars);
    const int lines_width = names(Style::kLine);
    if (l.has_bars) draw(Style::kBars, 0);
    if (l.has_lines) draw(Style::kLine, width() - lines_width);
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(text);
    const QString title = ToQt(chart_.text());
    const int title_width = QFontMetrics(bold).horizontalAdvance(title);
    // Centred on the widget, then pushed clear of the names. With width 400, title 100, bar names
    // 160 and line names 120, the centred 150 becomes 160, within 160 to 180. The inner maximum
    // keeps the upper bound from falling below the lower one, which std::clamp requires.
    const int centre = std::clamp((width() - title_width) / 2, bars_width,
                                  std::max(bars_width, width() - lines_width - title_width));
    p.drawText(centre, base, title);
    // The category names are measured in the widget's own font, so the bold one must not stay set.
    p.setFont(font());
  }

  void PaintCategories(QPainter& p, const Layout& l, const QFontMetrics& metrics,
                       const QColor& text) {
    const std::vector<std::string>& names = chart_.categories();
    int widest = 0;
    // Measures every name, as which ones will be shown depends on the widest.
    for (const std::string& name : names) widest = std::max(widest, metrics.horizontalAdvance(ToQt(name)));
    p.setPen(text);
    const int y = l.plot.bottom() + kGap / 2 + metrics.ascent();
    for (int i : LabelledCategories(l.count, l.slot, widest + 6)) {
      const QString name = ToQt(names[static_cast<std::size_t>(i)]);
      const int w = metrics.horizontalAdvance(name);
      // A name at either end is moved inwards to stay in the widget, while its tick stays at the
      // slot's centre.
      const int x = std::clamp(static_cast<int>(std::lround(l.Centre(i) - w / 2.0)), 0, width() - w);
      p.drawText(x, y, name);
      p.drawLine(QPointF(l.Centre(i), l.plot.bottom()), QPointF(l.Centre(i), l.plot.bottom() + 2));
    }
  }

  void PaintBars(QPainter& p, const Layout& l) {
    std::vector<std::pair<const Series*, QColor>> bars;
    int place = 0;
    for (const Series& s : chart_.series()) {
      if (s.style == Style::kBars) bars.emplace_back(&s, ColourOf(s, place));
      ++place;
    }
    if (bars.empty()) return;
    // The bars of a slot fill four fifths of it, side by side.
    const double each = l.slot * 0.8 / static_cast<double>(bars.size());
    for (int i = 0; i < l.count; ++i) {
      // With a slot of 30 and two series, each bar has 12 px and the first starts 12 left of the
      // centre. It is filled 11 wide, leaving a pixel between neighbours.
      double x = l.Centre(i) - l.slot * 0.4;
      for (const auto& [series, colour] : bars) {
        const auto at = static_cast<std::size_t>(i);
        if (at < series->values.size() && Shown(series->values[at]) && series->values[at] > 0) {
          const double y = l.Y(l.left, series->values[at]);
          p.fillRect(QRectF(x, y, std::max(1.0, each - 1), l.plot.bottom() - y), colour);
        }
        // Advances even when no bar was drawn, so a series keeps its position within every slot.
        x += each;
      }
    }
  }

  void PaintLines(QPainter& p, const Layout& l) {
    p.setRenderHint(QPainter::Antialiasing);
    int place = 0;
    for (const Series& s : chart_.series()) {
      // Taken before the style test, so that skipped bar series still count towards the place.
      const int mine = place++;
      if (s.style != Style::kLine) continue;
      const QColor colour = ColourOf(s, mine);
      QPainterPath path;
      // False when the next point must start a new stretch. For 3, missing, 5, 6 the path joins
      // only 5 and 6, and the 3 still shows as a dot.
      bool open = false;
      std::vector<QPointF> points;
      for (int i = 0; i < l.count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (at >= s.values.size() || !Shown(s.values[at])) {
          open = false;  // the line breaks at a missing figure
          continue;
        }
        const QPointF point(l.Centre(i), l.Y(l.right, s.values[at]));
        if (open) {
          path.lineTo(point);
        } else {
          path.moveTo(point);
        }
        open = true;
        points.push_back(point);
      }
      p.setPen(QPen(colour, 2));
      // The dots of the series before left a brush set, which would fill the area under this path.
      p.setBrush(Qt::NoBrush);
      p.drawPath(path);
      p.setPen(QPen(palette().base().color(), 1));
      p.setBrush(colour);
      for (const QPointF& point : points) p.drawEllipse(point, 3, 3);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
  }

  platform::Chart& chart_;
  WidgetHost& host_;
  int hovered_ = -1;
};

}  // namespace

// Picks the smallest step of 1, 2, 5 or 10 times a power of ten that reaches `largest` within
// `most_steps`, then rounds the top up to a whole step. For 230 in 4 steps, rough is 57.5 and
// power 10; 50 reaches only 200, so the step is 100 and the top 300.
ChartScale NiceScale(double largest, int most_steps) {
  most_steps = std::max(1, most_steps);
  if (!std::isfinite(largest) || largest <= 0) return {1, 1};
  const double rough = largest / most_steps;
  double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power;
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    step = factor * power;
    if (step * most_steps >= largest) break;
  }
  // Axis figures below ten thousand are printed without decimals, so a smaller step would repeat
  // the same figure.
  step = std::max(1.0, step);
  return {step, std::ceil(largest / step) * step};
}

// Takes the first step whose slots together are as wide as a label, or 100 if none is. With 30
// slots of 20 px and labels of 50, that is 3, since 2 gives only 40.
std::vector<int> LabelledCategories(int count, double slot_width, double label_width) {
  std::vector<int> shown;
  if (count <= 0) return shown;
  int step = 1;
  for (int candidate : {1, 2, 3, 5, 7, 10, 15, 20, 30, 50, 100}) {
    step = candidate;
    if (slot_width * candidate >= label_width) break;
  }
  // Counts back from the end so the last category is always named, and inserts in front to keep
  // the order ascending: 2, 5, up to 29 in that example.
  for (int i = count - 1; i >= 0; i -= step) shown.insert(shown.begin(), i);
  return shown;
}

// Shortens large figures with one decimal at most: 15000 becomes 1.5万 and 20000 becomes 2万. The
// larger unit is tested first, because its values pass the second test as well.
QString AxisFigure(double value) {
  auto trimmed = [](double v, const QString& unit) {
    QString text = QString::number(v, 'f', 1);
    if (text.endsWith(QStringLiteral(".0"))) text.chop(2);
    return text + unit;
  };
  if (std::fabs(value) >= 1e8) return trimmed(value / 1e8, QStringLiteral("亿"));
  if (std::fabs(value) >= 1e4) return trimmed(value / 1e4, QStringLiteral("万"));
  return QString::number(value, 'f', 0);
}

QColor ChartColour(int index) {
  // Blue, orange, bluish green, vermillion, reddish purple, sky blue,
  // yellow, black: the first ones are the most apart.
  static constexpr std::array<QRgb, 8> kColours = {0x0072B2, 0xE69F00, 0x009E73, 0xD55E00,
                                                   0xCC79A7, 0x56B4E9, 0xF0E442, 0x000000};
  // Indexes past the last colour start over, so 8 gives blue again, and negative ones count as 0.
  // fromRgb ignores the alpha byte, which these values leave at 0, and gives opaque colours.
  return QColor::fromRgb(kColours[static_cast<std::size_t>(std::max(0, index)) % kColours.size()]);
}

QWidget* CreateChartWidget(platform::Chart& chart, WidgetHost& host, QWidget* parent) {
  auto* widget = new ChartView(chart, host, parent);
  // Only new series or a new title need a refill here; other changes are passed over.
  BindControl(host, chart, widget, [widget](Change change, int, int) {
    if (change == Change::kSeries || change == Change::kText) widget->Refill();
  });
  return widget;
}

QString ChartTip(QWidget* chart_widget, QPoint pos) {
  // A null pointer or a widget of another class gives an empty tip.
  auto* view = dynamic_cast<ChartView*>(chart_widget);
  return view != nullptr ? view->TipAt(pos) : QString();
}

}  // namespace platform::qt
