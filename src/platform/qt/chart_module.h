// SPDX-License-Identifier: GPL-3.0-or-later
// What the chart module (ladlewise-chart.so, the Qt Charts view of the chart
// control) offers the program. Qt Charts brings Qt OpenGL and its widgets
// along, a megabyte of pages and relocations every start would pay for a
// chart that only the 统计 page shows: the program loads the module when
// the first chart is shown (chart_widget.h), never at start.
#pragma once

#include <QWidget>

#include "platform/controls.h"

namespace platform::qt {

// Raised whenever the two sides' view of this table changes, so that a
// module left from another build is refused rather than called wrongly.
inline constexpr int kChartModuleVersion = 1;

struct ChartRenderer {
  // A chart view without data, a child of `parent`.
  QWidget* (*create)(QWidget* parent);
  // Rebuilds what `view` (made by create) shows from `chart`.
  void (*fill)(QWidget* view, const platform::Chart& chart);
};

// The module's one entry point: its renderer when `version` is the one it
// was built for, else null.
inline constexpr char kChartModuleEntry[] = "ladlewise_chart_renderer";
using ChartModuleEntry = const ChartRenderer* (*)(int version);

}  // namespace platform::qt
