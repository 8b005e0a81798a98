// SPDX-License-Identifier: GPL-3.0-or-later
// The widgets of the control kinds other than the list view (list_view.h):
// each binds both directions.
#pragma once

#include <QPixmap>
#include <QTabWidget>
#include <QWidget>
#include <string_view>

#include "platform/controls.h"
#include "platform/qt/control_binding.h"

namespace platform::qt {

// Labels, buttons, edit boxes, check boxes, combo boxes, pictures and group
// boxes. List views and tab controls have makers of their own.
QWidget* CreateControlWidget(WidgetHost& host, platform::Control& control, QWidget* parent);
QTabWidget* CreateTabWidget(WidgetHost& host, platform::TabControl& tab, QWidget* parent);

// The picture in `bytes` (PNG, or any format Qt reads), null when they hold
// none.
QPixmap ReadPicture(std::string_view bytes);

}  // namespace platform::qt
