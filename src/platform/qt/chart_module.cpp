// SPDX-License-Identifier: GPL-3.0-or-later
// The chart module: the chart control as a Qt Charts view, bars on the left
// axis, lines on the right one, over the control's categories. Charts take
// no input. Built as ladlewise-chart.so and loaded by chart_widget.cpp.
#include "platform/qt/chart_module.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

namespace platform::qt {

namespace {

QString ToQt(const std::string& text) { return QString::fromUtf8(text); }

// The axis' top: the largest value, at least 1 so an empty chart has a scale.
double Top(double largest) { return std::max(1.0, largest * 1.1); }

// Small text: two dozen categories and two value axes share a strip of a
// page about 150 px high.
QFont Small(const QFont& base, qreal points) {
  QFont font(base);
  font.setPointSizeF(points);
  return font;
}

void Style(QAbstractAxis* axis, const QFont& base) {
  axis->setLabelsFont(Small(base, 6));
  axis->setGridLineVisible(axis->orientation() == Qt::Vertical &&
                           axis->alignment() == Qt::AlignLeft);
}

// A value axis on `side` from 0 to above `largest`, labelled in whole
// numbers: the bars' counts on the left, the lines' on the right.
QValueAxis* AddCountAxis(QChart* view, double largest, Qt::Alignment side) {
  auto* axis = new QValueAxis;
  axis->setRange(0, Top(largest));
  axis->setLabelFormat("%d");
  axis->setTickCount(3);
  view->addAxis(axis, side);
  Style(axis, view->font());
  return axis;
}

// Rebuilds the whole chart from the model. A few dozen points at most, so
// building anew is cheaper to reason about than patching series in place.
void Fill(QChart* view, const platform::Chart& chart) {
  view->removeAllSeries();
  for (QAbstractAxis* axis : view->axes()) {
    view->removeAxis(axis);
    delete axis;
  }
  view->setTitle(ToQt(chart.text()));

  // One name under each category, or, with a step, a value axis that names
  // every step-th place (a month of days does not fit a name under each).
  const std::vector<std::string>& names = chart.categories();
  const int count = static_cast<int>(names.size());
  QAbstractAxis* x = nullptr;
  if (chart.label_step <= 1) {
    auto* axis = new QBarCategoryAxis;
    for (const std::string& name : names) axis->append(ToQt(name));
    x = axis;
  } else {
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setRange(-0.5, std::max(0, count - 1) + 0.5);
    for (int i = 0; i < count; ++i) {
      if (i % chart.label_step == 0 || i == count - 1) {
        axis->append(ToQt(names[static_cast<std::size_t>(i)]), i);
      }
    }
    x = axis;
  }
  view->addAxis(x, Qt::AlignBottom);
  Style(x, view->font());

  auto* bars = new QBarSeries;
  double bar_top = 0, line_top = 0;
  std::vector<QLineSeries*> lines;
  for (const platform::Chart::Series& series : chart.series()) {
    if (series.style == platform::Chart::Style::kBars) {
      auto* set = new QBarSet(ToQt(series.name));
      for (double v : series.values) {
        *set << v;
        bar_top = std::max(bar_top, v);
      }
      bars->append(set);
    } else {
      auto* line = new QLineSeries;
      line->setName(ToQt(series.name));
      for (std::size_t i = 0; i < series.values.size(); ++i) {
        line->append(static_cast<double>(i), series.values[i]);
        line_top = std::max(line_top, series.values[i]);
      }
      lines.push_back(line);
    }
  }

  QValueAxis* left = AddCountAxis(view, bar_top, Qt::AlignLeft);
  view->addSeries(bars);
  bars->attachAxis(x);
  bars->attachAxis(left);
  if (!lines.empty()) {
    QValueAxis* right = AddCountAxis(view, line_top, Qt::AlignRight);
    for (QLineSeries* line : lines) {
      view->addSeries(line);
      line->attachAxis(x);
      line->attachAxis(right);
    }
  }
}

QWidget* Create(QWidget* parent) {
  auto* model = new QChart;
  model->legend()->setAlignment(Qt::AlignRight);
  model->legend()->setFont(Small(model->font(), 8));
  model->setTitleFont(Small(model->font(), 8));
  model->setMargins(QMargins(0, 0, 0, 0));
  model->layout()->setContentsMargins(0, 0, 0, 0);
  model->setBackgroundRoundness(0);
  auto* widget = new QChartView(model, parent);  // takes the chart over
  widget->setRenderHint(QPainter::Antialiasing);
  return widget;
}

void FillView(QWidget* view, const platform::Chart& chart) {
  if (auto* chart_view = qobject_cast<QChartView*>(view)) Fill(chart_view->chart(), chart);
}

constexpr ChartRenderer kRenderer{Create, FillView};

}  // namespace

}  // namespace platform::qt

extern "C" __attribute__((visibility("default"))) const platform::qt::ChartRenderer*
ladlewise_chart_renderer(int version) {
  return version == platform::qt::kChartModuleVersion ? &platform::qt::kRenderer : nullptr;
}
