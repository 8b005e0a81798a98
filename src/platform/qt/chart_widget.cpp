#include "platform/qt/chart_widget.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

namespace platform::qt {

namespace {

QString ToQt(const std::string& text) { return QString::fromUtf8(text); }

// The axis' top: the largest value, at least 1 so an empty chart has a scale.
double Top(double largest) { return std::max(1.0, largest * 1.1); }

// Rebuilds the whole chart from the model. A few dozen points at most, so
// building anew is cheaper to reason about than patching series in place.
void Fill(QChart* view, const platform::Chart& chart) {
  view->removeAllSeries();
  for (QAbstractAxis* axis : view->axes()) {
    view->removeAxis(axis);
    delete axis;
  }
  view->setTitle(ToQt(chart.text()));

  QStringList categories;
  for (const std::string& c : chart.categories()) categories << ToQt(c);
  auto* x = new QBarCategoryAxis;
  x->append(categories);
  view->addAxis(x, Qt::AlignBottom);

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

  auto* left = new QValueAxis;
  left->setRange(0, Top(bar_top));
  left->setLabelFormat("%d");
  view->addAxis(left, Qt::AlignLeft);
  view->addSeries(bars);
  bars->attachAxis(x);
  bars->attachAxis(left);
  if (!lines.empty()) {
    auto* right = new QValueAxis;
    right->setRange(0, Top(line_top));
    right->setLabelFormat("%d");
    view->addAxis(right, Qt::AlignRight);
    for (QLineSeries* line : lines) {
      view->addSeries(line);
      line->attachAxis(x);
      line->attachAxis(right);
    }
  }
}

}  // namespace

QWidget* CreateChartWidget(platform::Chart& chart, WidgetHost& host, QWidget* parent) {
  auto* model = new QChart;
  model->legend()->setAlignment(Qt::AlignBottom);
  model->setMargins(QMargins(2, 2, 2, 2));
  auto* widget = new QChartView(model, parent);  // takes the chart over
  widget->setRenderHint(QPainter::Antialiasing);
  Fill(model, chart);
  BindControl(host, chart, widget, [model, &chart](Change change, int, int) {
    if (change == Change::kSeries || change == Change::kText) Fill(model, chart);
  });
  return widget;
}

}  // namespace platform::qt
