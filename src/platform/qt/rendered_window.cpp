// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/rendered_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>

#include "platform/qt/control_widgets.h"
#include "platform/qt/list_view.h"

namespace platform::qt {

using platform::Control;
using platform::ControlKind;
using WindowChange = platform::Window::WindowChange;

namespace {
// How soon a vanished notification area is noticed; the probe is cheap.
constexpr int kTrayHostPollMs = 1000;
}  // namespace

void TopLevelWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) view_.OnUserStateChange();
  QWidget::changeEvent(event);
}

void TopLevelWidget::closeEvent(QCloseEvent* event) {
  // The model decides: its close handler may destroy the window, hide it, or
  // refuse. The widget itself never closes on its own.
  event->ignore();
  view_.OnUserClose();
}

void TopLevelWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  view_.OnMoved();
}

void TopLevelWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  view_.OnResized();
}

WindowView::WindowView(platform::Window& model) : model_(model) {}

WindowView::~WindowView() {
  // Widgets emit signals while they are torn down (a tab widget reports a
  // new current page as its pages go): none of that may reach the model.
  detached_ = true;
  // Widgets cannot be deleted once the application object has gone; the
  // program drops its renderings before that, so this only guards misuse.
  if (QCoreApplication::instance() != nullptr) delete top_.data();
}

void WindowView::Build() {
  if (model_.destroyed()) {
    detached_ = true;
    return;
  }
  top_ = new TopLevelWidget(*this);
  top_->setWindowTitle(QString::fromUtf8(model_.title()));
  // Qt sizes the area inside the frame; the window manager adds its own.
  if (model_.resizable) {
    top_->setMinimumSize(model_.inner_width(), model_.inner_height());
  } else {
    top_->setFixedSize(model_.inner_width(), model_.inner_height());
  }
  top_->setWindowIcon(AppIcon());
  seen_centre_count_ = model_.centre_count;
  seen_notify_count_ = model_.tray.notify_count();

  std::vector<QWidget*> direct_children;
  for (Control* control : model_.controls()) {
    QWidget* widget = nullptr;
    if (control->kind() == ControlKind::kTabControl) {
      widget = TabWidgetFor(static_cast<platform::TabControl&>(*control));
    } else if (control->kind() == ControlKind::kListView) {
      widget =
          CreateListWidget(*this, static_cast<platform::ListView&>(*control), ParentFor(*control));
    } else {
      widget = CreateControlWidget(*this, *control, ParentFor(*control));
    }
    widgets_[control->name()] = widget;
    if (widget->parentWidget() == top_) direct_children.push_back(widget);
  }
  // Stacking follows creation order, so a control added after the tab
  // control (the log over the tab area's lower band) lies on top of it even
  // when the tab widget was created early for a page child.
  for (QWidget* widget : direct_children) widget->raise();
  // Each listed control is moved to just after the one before it in the
  // focus chain; the rest keep their order behind them.
  for (std::size_t i = 1; i < model_.tab_order.size(); ++i) {
    QWidget* before = WidgetOf(model_.tab_order[i - 1]->name());
    QWidget* after = WidgetOf(model_.tab_order[i]->name());
    if (before != nullptr && after != nullptr) QWidget::setTabOrder(before, after);
  }

  const std::weak_ptr<WindowView> weak = weak_from_this();
  model_.observer = [weak](platform::Window&, WindowChange change) {
    if (auto view = weak.lock(); view && view->live()) view->OnWindowChange(change);
  };
  model_.tray.observer = [weak](platform::TrayIcon&) {
    if (auto view = weak.lock(); view && view->live()) view->OnTrayChange();
  };

  for (platform::PopupMenu* menu : model_.menus()) BindMenu(*menu);
  if (model_.closes_on_escape) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), top_, nullptr, nullptr,
                                 Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, top_.data(), [this] { OnUserClose(); });
  }

  // A size the model was given before it was rendered.
  ApplySize();
  if (model_.position() != platform::kNormal) ApplyPosition();
  if (model_.tray.visible()) OnTrayChange();
  if (model_.visible()) OnWindowChange(WindowChange::kVisible);
}

void WindowView::Observe(Control& control, ChangeMirror observer) {
  const std::weak_ptr<WindowView> weak = weak_from_this();
  control.observer = [weak, observer = std::move(observer)](Control&, platform::Change change,
                                                            int row, int column) {
    if (auto view = weak.lock(); view && view->live()) observer(change, row, column);
  };
}

void WindowView::AddDetachHook(std::function<void()> hook) {
  detach_hooks_.push_back(std::move(hook));
}

QWidget* WindowView::WidgetOf(const std::string& name) const {
  auto it = widgets_.find(name);
  return it == widgets_.end() ? nullptr : it->second;
}

QTabWidget* WindowView::FirstTabWidget() const {
  for (const Control* control : model_.controls()) {
    if (control->kind() != ControlKind::kTabControl) continue;
    auto it = tabs_.find(static_cast<const platform::TabControl*>(control));
    if (it != tabs_.end()) return it->second;
  }
  return nullptr;
}

QWidget* WindowView::ParentFor(const Control& control) {
  if (control.tab != nullptr) {
    QTabWidget* tabs = TabWidgetFor(*control.tab);
    if (control.page >= 0 && control.page < tabs->count()) return tabs->widget(control.page);
  }
  return top_;
}

QTabWidget* WindowView::TabWidgetFor(platform::TabControl& tab) {
  auto it = tabs_.find(&tab);
  if (it != tabs_.end()) return it->second;
  QTabWidget* widget = CreateTabWidget(*this, tab, ParentFor(tab));
  tabs_[&tab] = widget;
  return widget;
}

void WindowView::OnWindowChange(WindowChange change) {
  switch (change) {
    case WindowChange::kVisible:
      if (!model_.visible()) {
        top_->hide();
        break;
      }
      // Modality can only change while the window is hidden; RunModal()
      // marks the model modal just before it shows the window.
      if (!top_->isVisible()) {
        top_->setWindowModality(model_.modal() ? Qt::ApplicationModal : Qt::NonModal);
      }
      // A new window opens in the middle of the screen; later showings keep
      // wherever the user or a centring left it.
      if (!shown_once_) {
        shown_once_ = true;
        if (model_.placed()) {
          ApplyPlace();
        } else {
          Centre();
        }
      }
      top_->show();
      break;
    case WindowChange::kTitle:
      top_->setWindowTitle(QString::fromUtf8(model_.title()));
      break;
    case WindowChange::kPosition:
      ApplyPosition();
      break;
    case WindowChange::kSize:
      ApplySize();
      break;
    case WindowChange::kDestroyed:
      Detach();
      break;
    case WindowChange::kPlace:
      // Before the first showing the place waits for it.
      if (shown_once_) ApplyPlace();
      break;
  }
}

void WindowView::ApplyPlace() {
  // A place saved on a screen that is gone (a monitor unplugged, a smaller
  // resolution) would open the window where nobody sees it: unless enough
  // of it to grab lies on some screen, it opens in the middle instead.
  const QRect wanted(model_.screen_x, model_.screen_y, top_->frameGeometry().width(),
                     top_->frameGeometry().height());
  bool seen = false;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect common = screen->availableGeometry().intersected(wanted);
    if (common.width() >= 64 && common.height() >= 32) seen = true;
  }
  if (!seen) {
    Centre();
    return;
  }
  top_->move(model_.screen_x, model_.screen_y);
}

void WindowView::ApplyPosition() {
  // "Centred" reads back as normal, so a centring shows only as a new count.
  const bool centre = model_.centre_count != seen_centre_count_;
  seen_centre_count_ = model_.centre_count;
  Qt::WindowStates state = top_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (!centre && model_.position() == platform::kMinimised) state |= Qt::WindowMinimized;
  if (!centre && model_.position() == platform::kMaximised) state |= Qt::WindowMaximized;
  if (state != top_->windowState()) top_->setWindowState(state);
  if (centre) Centre();
}

void WindowView::ApplySize() {
  if (!model_.resizable) return;
  applying_size_ = true;
  top_->resize(model_.shown_width() - platform::kFrameWidth,
               model_.shown_height() - platform::kFrameHeight);
  applying_size_ = false;
  PlaceWidgets();
}

void WindowView::PlaceWidgets() {
  for (Control* control : model_.controls()) {
    QWidget* widget = WidgetOf(control->name());
    if (widget == nullptr) continue;
    const platform::Geometry g = model_.PlaceOf(*control);
    widget->setGeometry(g.x, g.y, g.width, g.height);
  }
}

void WindowView::Centre() {
  QScreen* screen = top_->screen() ? top_->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QSize frame = top_->frameGeometry().size();
  const int x = area.x() + (area.width() - frame.width()) / 2 + model_.place_offset;
  const int y = area.y() + (area.height() - frame.height()) / 2 + model_.place_offset;
  top_->move(x, y);
  model_.screen_x = x;
  model_.screen_y = y;
}

void WindowView::OnTrayChange() {
  const platform::TrayIcon& tray = model_.tray;
  if (!tray.visible()) {
    if (tray_icon_) tray_icon_->hide();
    if (tray_host_watch_) tray_host_watch_->stop();
    return;
  }
  if (!tray_icon_) {
    // One icon per window, made on first use and updated in place after.
    tray_icon_ = new QSystemTrayIcon(top_);
    QObject::connect(tray_icon_.data(), &QSystemTrayIcon::activated, tray_icon_.data(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                       int code = 0;
                       if (reason == QSystemTrayIcon::Trigger) code = 1;
                       if (reason == QSystemTrayIcon::DoubleClick) code = 2;
                       if (reason == QSystemTrayIcon::Context) code = 3;
                       if (code == 0 || !live()) return;
                       // A copy: the handler may rebind the slot while it runs.
                       const auto on_event = model_.tray.on_event;
                       if (on_event) on_event(code);
                     });
    if (platform::PopupMenu* model_menu = tray.menu) {
      // The desktop shows this menu on the icon's right click (a
      // StatusNotifier host asks for it over D-Bus; no click reaches us).
      auto* menu = new QMenu(top_);
      for (std::size_t i = 0; i < model_menu->items.size(); ++i) {
        QAction* action = menu->addAction(QString::fromUtf8(model_menu->items[i].text));
        QObject::connect(action, &QAction::triggered, menu, [this, menu, model_menu, i] {
          // From the event loop, not inside the menu's own mouse handling:
          // the item may run a message box's loop of its own.
          QMetaObject::invokeMethod(
              menu, [this, model_menu, i] {
                if (live()) model_menu->Choose(i);
              },
              Qt::QueuedConnection);
        });
      }
      tray_icon_->setContextMenu(menu);
    }
  }
  tray_icon_->setIcon(top_->windowIcon());
  tray_icon_->setToolTip(QString::fromUtf8(tray.tip()));
  // Where the platform has no notification area (the offscreen platform)
  // Qt keeps the icon's state without showing anything.
  tray_icon_->show();
  if (tray.notify_count() != seen_notify_count_) {
    seen_notify_count_ = tray.notify_count();
    if (QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages()) {
      tray_icon_->showMessage(QString::fromUtf8(tray.notice_title()),
                              QString::fromUtf8(tray.notice_text()));
    }
  }
  WatchTrayHost();
}

void WindowView::WatchTrayHost() {
  tray_host_seen_ = platform::TrayHostAvailable();
  if (!tray_host_watch_) {
    tray_host_watch_ = new QTimer(top_);
    tray_host_watch_->setInterval(kTrayHostPollMs);
    QObject::connect(tray_host_watch_.data(), &QTimer::timeout, tray_host_watch_.data(), [this] {
      if (!live()) return;
      const bool available = platform::TrayHostAvailable();
      const bool lost = tray_host_seen_ && !available;
      tray_host_seen_ = available;
      // A copy: the handler may rebind the slot while it runs.
      const auto on_host_lost = model_.tray.on_host_lost;
      if (lost && on_host_lost) on_host_lost();
    });
  }
  if (!tray_host_watch_->isActive()) tray_host_watch_->start();
}

void WindowView::OnUserStateChange() {
  if (!live() || sync_posted_) return;
  // Read the state once the user's action has finished: showMinimized()
  // changes the state and only then makes the window visible, which would
  // undo a hide done by the position handler (minimise to tray) at once.
  sync_posted_ = true;
  QMetaObject::invokeMethod(
      top_.data(),
      [this] {
        sync_posted_ = false;
        SyncPositionFromWidget();
      },
      Qt::QueuedConnection);
}

void WindowView::SyncPositionFromWidget() {
  if (!live()) return;
  const Qt::WindowStates state = top_->windowState();
  int position = platform::kNormal;
  if (state & Qt::WindowMinimized) {
    position = platform::kMinimised;
  } else if (state & Qt::WindowMaximized) {
    position = platform::kMaximised;
  }
  // The model's own writes have already been applied to the widget, so only
  // the user's changes differ here.
  if (position != model_.position()) model_.SetPosition(position);
}

void WindowView::OnUserClose() {
  if (live()) model_.RequestClose();
}

void WindowView::OnMoved() {
  if (!live()) return;
  model_.screen_x = top_->x();
  model_.screen_y = top_->y();
  // A copy: the handler may rebind the slot while it runs.
  const auto on_moved = model_.on_moved;
  if (on_moved) on_moved();
}

void WindowView::OnResized() {
  if (!live() || !model_.resizable || applying_size_) return;
  // The user's size: the model takes it, its change places the controls
  // (ApplySize), then on_resized hears of it.
  model_.Resize(top_->width() + platform::kFrameWidth, top_->height() + platform::kFrameHeight);
}

void WindowView::Detach() {
  detached_ = true;
  for (auto& hook : detach_hooks_) hook();
  detach_hooks_.clear();
  for (Control* control : model_.controls()) control->observer = nullptr;
  model_.tray.observer = nullptr;
  // model_.observer is running right now (it reported the destruction); it
  // stays and ignores everything from here on.
  if (tray_icon_) tray_icon_->hide();
  if (tray_host_watch_) tray_host_watch_->stop();
  if (top_) {
    top_->hide();
    // Destroy may run inside a handler of one of these very widgets; the
    // deferred delete waits until that handler has returned.
    top_->deleteLater();
  }
}

RenderedWindow::RenderedWindow(std::shared_ptr<WindowView> view) : view_(std::move(view)) {}

RenderedWindow::~RenderedWindow() = default;

std::unique_ptr<RenderedWindow> Render(platform::Window& window) {
  auto view = std::make_shared<WindowView>(window);
  view->Build();
  return std::make_unique<RenderedWindow>(std::move(view));
}

bool SaveScreenshot(RenderedWindow& window, const std::string& path, int page) {
  QWidget* top = window.view().top();
  if (top == nullptr) return false;
  QTabWidget* tabs = page >= 0 ? window.view().FirstTabWidget() : nullptr;
  if (page >= 0 && (tabs == nullptr || page >= tabs->count())) return false;
  const int shown = tabs != nullptr ? tabs->currentIndex() : -1;
  // Switch pages for the picture only: the model's current page stays.
  auto show_page = [tabs](int index) {
    if (tabs == nullptr) return;
    const QSignalBlocker blocker(tabs);
    tabs->setCurrentIndex(index);
  };
  show_page(page);
  const QPixmap picture = top->grab();
  show_page(shown);
  return !picture.isNull() && picture.save(QString::fromUtf8(path), "PNG");
}

}  // namespace platform::qt
