// SPDX-License-Identifier: GPL-3.0-or-later
// The chart control's widget: a plot drawn with QPainter over whatever room
// it is given. Bars stand side by side in each category's slot against the
// left axis, lines join the slots' centres against the right one; each axis
// is titled with its series' names in their colours, its figures are round
// (steps of 1, 2 or 5 times a power of ten), and a pointer resting on a
// category shows its figures. A figure that is NaN is left out: a line breaks
// there and no bar stands.
//
// Drawn here rather than by Qt Charts: the page needs two small plots, and
// Qt Charts would bring Qt OpenGL and its widgets into the package and into
// every start for them.
#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <vector>

#include "platform/controls.h"
#include "platform/qt/control_binding.h"

namespace platform::qt {

// An axis from 0 to `top` with a figure every `step`.
struct ChartScale {
  double step = 1;
  double top = 1;
};
// The round scale that holds `largest` in at most `most_steps` steps (at
// least one): the step is 1, 2 or 5 times a power of ten, never below 1
// (the figures are counts), and the top the first step at or above
// `largest`.
ChartScale NiceScale(double largest, int most_steps);

// The categories named under the axis: every `step`-th, counted back from
// the last (today), so the names stand evenly and the last always has one.
// The step is the least of 1, 2, 3, 5, 7, 10… that gives each name
// `label_width` of room in slots `slot_width` wide.
std::vector<int> LabelledCategories(int count, double slot_width, double label_width);

// An axis figure: whole numbers, with 万 and 亿 for the large ones
// ("1.5万"), as figures are read in Chinese.
QString AxisFigure(double value);

// The colour of palette place `index`: the Okabe–Ito colours, which readers
// with any common colour-vision deficiency still tell apart.
QColor ChartColour(int index);

QWidget* CreateChartWidget(platform::Chart& chart, WidgetHost& host, QWidget* parent);

// What the pointer at `pos` (in the widget's coordinates) is shown: the
// category's title and each series' figure there; empty off the
// categories or where the category has no figure.
QString ChartTip(QWidget* chart_widget, QPoint pos);

}  // namespace platform::qt
