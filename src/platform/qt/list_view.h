// SPDX-License-Identifier: GPL-3.0-or-later
// The widget of a report-view list (list_view.cpp).
#pragma once

#include <QWidget>

#include "platform/controls.h"
#include "platform/qt/control_binding.h"

namespace platform::qt {

QWidget* CreateListWidget(WidgetHost& host, platform::ListView& list, QWidget* parent);

}  // namespace platform::qt
