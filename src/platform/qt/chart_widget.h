// SPDX-License-Identifier: GPL-3.0-or-later
// The chart control's widget. It stands empty until it is first shown, then
// loads the chart module (chart_module.h) and holds the chart view it makes;
// a module that cannot be loaded leaves a line saying so in its place, and
// the rest of the page works as before.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/qt/chart_module.h"
#include "platform/qt/control_binding.h"

namespace platform::qt {

struct LoadedChartModule {
  const ChartRenderer* renderer = nullptr;  // null: none could be loaded
  std::string problem;                      // why not, for the user
};

// The chart module's places, in order: where an install puts it relative to
// the program's folder (an install under any prefix, an unpacked package),
// then, for a program inside the build tree, where the build made it.
// Fixed at build time; nothing from outside the program names the module.
std::vector<std::string> ChartModulePaths(const std::string& program_folder);

// Loads the first of `paths` that opens and offers this build's renderer.
// A loaded module stays for the life of the process.
LoadedChartModule LoadChartModule(const std::vector<std::string>& paths);

// The module of this process: loaded from ChartModulePaths on the first
// call, the same answer after.
const LoadedChartModule& ProcessChartModule();

using ChartModuleSource = std::function<const LoadedChartModule&()>;

QWidget* CreateChartWidget(platform::Chart& chart, WidgetHost& host, QWidget* parent,
                           ChartModuleSource module = ProcessChartModule);

// The widget that stands for the chart once it has been shown: the module's
// chart view, or the line naming the problem. Null before the first show.
QWidget* ShownChart(QWidget* chart_widget);

}  // namespace platform::qt
