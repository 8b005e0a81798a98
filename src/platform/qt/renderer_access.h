// SPDX-License-Identifier: GPL-3.0-or-later
// Access to the widgets of a rendered window, for GUI tests: they click and
// type on the real widgets and read what the user would see.
#pragma once

#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QWidget>
#include <string>

#include "platform/qt/rendered_window.h"
#include "platform/qt/renderer.h"

namespace platform::qt {

inline QWidget* TopWidget(RenderedWindow& window) { return window.view().top(); }

// The widget of the control named `name` (a QLabel, QPushButton, QLineEdit,
// QCheckBox, QComboBox, QGroupBox, QTableView or QTabWidget), or null.
template <typename T = QWidget>
T* WidgetOf(RenderedWindow& window, const std::string& name) {
  return qobject_cast<T*>(window.view().WidgetOf(name));
}

// The window's notification-area icon; null until the model first shows it.
inline QSystemTrayIcon* TrayIconOf(RenderedWindow& window) { return window.view().tray_icon(); }

}  // namespace platform::qt
