// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/control_binding.h"

namespace platform::qt {

// Copies the control's state into the widget once, then follows later changes through one
// observer; geometry is applied only in that first step.
void BindControl(WidgetHost& host, platform::Control& control, QWidget* widget,
                 ChangeMirror mirror) {
  const platform::Geometry& g = control.geometry;
  widget->setGeometry(g.x, g.y, g.width, g.height);
  widget->setEnabled(control.enabled());
  // Only hiding is explicit: a child widget never hidden appears together with its parent.
  if (!control.visible()) widget->setVisible(false);
  // Captures the widget pointer and control reference, so both must outlive any call.
  host.Observe(control, [widget, &control, mirror = std::move(mirror)](platform::Change change,
                                                                       int row, int column) {
    if (change == platform::Change::kEnabled) {
      widget->setEnabled(control.enabled());
    } else if (change == platform::Change::kVisible) {
      widget->setVisible(control.visible());
    } else {
      mirror(change, row, column);
    }
  });
}

}  // namespace platform::qt
