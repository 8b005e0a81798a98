// SPDX-License-Identifier: GPL-3.0-or-later
// The chart control as a Qt Charts view: bars on the left axis, lines on the
// right one, over the control's categories. Charts take no input.
#pragma once

#include <QWidget>

#include "platform/controls.h"
#include "platform/qt/control_binding.h"

namespace platform::qt {

QWidget* CreateChartWidget(platform::Chart& chart, WidgetHost& host, QWidget* parent);

}  // namespace platform::qt
