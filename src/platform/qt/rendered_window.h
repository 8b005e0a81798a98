// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt side of a rendered window (internal to the backend and GUI tests).
#pragma once

#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/qt/control_binding.h"
#include "platform/qt/renderer.h"

class QIcon;
class QTimer;
class QTabWidget;

namespace platform::qt {

class WindowView;

// The top-level widget: reports the user's state changes, moves and close
// requests to its view.
class TopLevelWidget : public QWidget {
 public:
  explicit TopLevelWidget(WindowView& view) : view_(view) {}

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  WindowView& view_;
};

class WindowView : public WidgetHost, public std::enable_shared_from_this<WindowView> {
 public:
  explicit WindowView(platform::Window& model);
  ~WindowView();
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;

  // Creates the widget tree and installs the observers (they hold a weak
  // reference, so a model that outlives its rendering notifies nobody).
  void Build();

  bool live() const override { return !detached_; }
  platform::Window& model() { return model_; }

  TopLevelWidget* top() const { return top_.data(); }
  QWidget* WidgetOf(const std::string& name) const;
  QTabWidget* FirstTabWidget() const;
  QSystemTrayIcon* tray_icon() const { return tray_icon_.data(); }

  void Observe(platform::Control& control, ChangeMirror observer) override;
  void AddDetachHook(std::function<void()> hook) override;

  // From the top-level widget.
  void OnUserStateChange();
  void OnUserClose();
  void OnMoved();
  void OnResized();

 private:
  QWidget* ParentFor(const platform::Control& control);
  QTabWidget* TabWidgetFor(platform::TabControl& tab);
  void OnWindowChange(platform::Window::WindowChange change);
  void ApplyPosition();
  void ApplySize();
  void PlaceWidgets();
  void ApplyPlace();
  void Centre();
  void OnTrayChange();
  void WatchTrayHost();
  void SyncPositionFromWidget();
  void Detach();

  platform::Window& model_;
  QPointer<TopLevelWidget> top_;
  std::map<std::string, QWidget*> widgets_;
  std::map<const platform::TabControl*, QTabWidget*> tabs_;
  std::vector<std::function<void()>> detach_hooks_;
  QPointer<QSystemTrayIcon> tray_icon_;
  // Polls the notification area while the icon is shown: Qt reports no
  // change of it.
  QPointer<QTimer> tray_host_watch_;
  bool tray_host_seen_ = false;
  bool detached_ = false;
  bool shown_once_ = false;
  bool sync_posted_ = false;
  bool applying_size_ = false;  // a size of the model's own being applied
  int seen_centre_count_ = 0;
  int seen_notify_count_ = 0;
};

// The windows' and the tray's icon: the menu's picture, built in at every
// size the menu installs.
QIcon AppIcon();

}  // namespace platform::qt
