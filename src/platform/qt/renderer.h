// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt renderer of the control model. A rendered window mirrors one model
// window as a tree of widgets: it observes the model (text, enabled, visible,
// checked, items, current, image, rows, title, position, tray icon) and
// forwards the user's input to the model's slots. This header is free of Qt
// types so that the program entry can render its windows without Qt.
//
// Lifetime: the model window must outlive its rendering, or be Destroy()ed
// before it goes away; after Destroy() the rendering never touches the model
// again and deletes its widgets once the event loop is back at the level the
// Destroy() ran from (it may run inside a click handler of that very window).
#pragma once

#include <memory>
#include <string>

#include "platform/controls.h"

namespace platform::qt {

class WindowView;  // the Qt side, in rendered_window.h

// Owns the widget tree of one model window. Destroy the rendering outside
// the window's own event handlers (Window::Destroy() is the way out from
// inside them).
class RenderedWindow {
 public:
  explicit RenderedWindow(std::shared_ptr<WindowView> view);
  ~RenderedWindow();
  RenderedWindow(const RenderedWindow&) = delete;
  RenderedWindow& operator=(const RenderedWindow&) = delete;

  WindowView& view() const { return *view_; }

 private:
  std::shared_ptr<WindowView> view_;
};

// Builds the widgets of `window` and starts mirroring it, and binds the
// window's menus (Window::AddMenu). The widgets are shown when the model is
// (Window::Show()); a window run by RunModal() is application-modal.
std::unique_ptr<RenderedWindow> Render(platform::Window& window);

// Saves a PNG of the window; with `page` >= 0, of the window with that page
// of its (first) tab control in front, leaving the shown page as it was.
// False when nothing could be grabbed or written.
bool SaveScreenshot(RenderedWindow& window, const std::string& path, int page = -1);

// Shows the menu at the pointer when the logic calls PopupMenu::Popup(), and
// runs the chosen item's slot. The Qt menu lives as long as the model menu.
// Render() does it for the menus a window lists; this is for any other.
void BindMenu(platform::PopupMenu& menu);

// Installs a MessageBoxAnswerer that shows real message boxes (OK, or
// Yes/No), modal, over the active window.
void InstallDialogAnswerer();

// Closes every message box open right now, as its close box would (a
// question answers No). For a stop signal: the program can only end once
// the boxes' nested loops have returned.
void CloseDialogs();

}  // namespace platform::qt
