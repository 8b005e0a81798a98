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
#include "platform/qt/renderer.h"

class QIcon;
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

 private:
  WindowView& view_;
};

class WindowView : public std::enable_shared_from_this<WindowView> {
 public:
  explicit WindowView(platform::Window& model);
  ~WindowView();
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;

  // Creates the widget tree and installs the observers (they hold a weak
  // reference, so a model that outlives its rendering notifies nobody).
  void Build();

  // False once the model window has been destroyed: from then on nothing
  // may reach the model, which its owner may already have deleted.
  bool live() const { return !detached_; }
  platform::Window& model() { return model_; }

  TopLevelWidget* top() const { return top_.data(); }
  QWidget* WidgetOf(const std::string& name) const;
  QTabWidget* FirstTabWidget() const;
  QSystemTrayIcon* tray_icon() const { return tray_icon_.data(); }

  // Installs `observer` on `control`, called only while this view exists
  // and the model is live.
  void Observe(platform::Control& control,
               std::function<void(platform::Change, int row, int column)> observer);
  // Runs when the model window is destroyed, before its widgets go.
  void AddDetachHook(std::function<void()> hook);

  // From the top-level widget.
  void OnUserStateChange();
  void OnUserClose();
  void OnMoved();

 private:
  QWidget* ParentFor(const platform::Control& control);
  QTabWidget* TabWidgetFor(platform::TabControl& tab);
  void OnWindowChange(platform::Window::WindowChange change);
  void ApplyPosition();
  void Centre();
  void OnTrayChange();
  void SyncPositionFromWidget();
  void Detach();

  platform::Window& model_;
  QPointer<TopLevelWidget> top_;
  std::map<std::string, QWidget*> widgets_;
  std::map<const platform::TabControl*, QTabWidget*> tabs_;
  std::vector<std::function<void()>> detach_hooks_;
  QPointer<QSystemTrayIcon> tray_icon_;
  bool detached_ = false;
  bool shown_once_ = false;
  bool sync_posted_ = false;
  int seen_centre_count_ = 0;
  int seen_notify_count_ = 0;
};

// Places the widget at the control's geometry, mirrors enabled and visible,
// and hands every other change to `mirror`.
void BindControl(WindowView& view, platform::Control& control, QWidget* widget,
                 std::function<void(platform::Change, int row, int column)> mirror);

// One widget per control kind; each binds both directions (control_widgets.cpp,
// list_view.cpp).
QWidget* CreateControlWidget(WindowView& view, platform::Control& control, QWidget* parent);
QWidget* CreateListWidget(WindowView& view, platform::ListView& list, QWidget* parent);
QTabWidget* CreateTabWidget(WindowView& view, platform::TabControl& tab, QWidget* parent);

// The windows' and the tray's icon, drawn in code: a ladle in a disc.
QIcon AppIcon();

}  // namespace platform::qt
