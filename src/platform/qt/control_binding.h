// SPDX-License-Identifier: GPL-3.0-or-later
// What a control's widget needs of the window that shows it, and the part of
// every binding that is the same for all kinds. The widget makers
// (control_widgets.cpp, list_view.cpp) see the window only through
// WidgetHost, so the window view calls them and never the other way round.
#pragma once

#include <QWidget>
#include <functional>

#include "platform/controls.h"

namespace platform::qt {

using ChangeMirror = std::function<void(platform::Change, int row, int column)>;

class WidgetHost {
 public:
  // False once the model window has been destroyed: from then on nothing
  // may reach the model, which its owner may already have deleted.
  virtual bool live() const = 0;
  // Installs `observer` on `control`, called only while the host exists
  // and the model is live.
  virtual void Observe(platform::Control& control, ChangeMirror observer) = 0;
  // Runs when the model window is destroyed, before its widgets go.
  virtual void AddDetachHook(std::function<void()> hook) = 0;

 protected:
  ~WidgetHost() = default;
};

// Places the widget at the control's geometry, mirrors enabled and visible,
// and hands every other change to `mirror`.
void BindControl(WidgetHost& host, platform::Control& control, QWidget* widget,
                 ChangeMirror mirror);

// Calls a slot through a copy: a handler may rebind its own slot, and runs
// nested waits during which anything else may happen.
inline void RunSlot(const std::function<void()>& slot) {
  const auto copy = slot;
  if (copy) copy();
}

}  // namespace platform::qt
