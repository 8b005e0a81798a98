// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QPointer>

#include "platform/qt/renderer.h"

namespace platform::qt {

namespace {

// The Qt menu of one model menu, owned by the model menu's backend slot so
// that it goes away with the model menu.
class MenuHolder {
 public:
  MenuHolder() = default;
  MenuHolder(const MenuHolder&) = delete;
  MenuHolder& operator=(const MenuHolder&) = delete;
  ~MenuHolder() {
    if (!menu_ || QCoreApplication::instance() == nullptr) return;
    // Its actions name the model menu, which is going: none may fire.
    menu_->hide();
    menu_->clear();
    menu_->deleteLater();
  }

  void Show(platform::PopupMenu& model) {
    if (!menu_) menu_ = new QMenu;
    menu_->clear();
    for (std::size_t i = 0; i < model.items.size(); ++i) {
      QAction* action = menu_->addAction(QString::fromUtf8(model.items[i].text));
      QObject::connect(action, &QAction::triggered, menu_, [menu = menu_, &model, i] {
        // Run the item from the event loop, not from inside the menu's own
        // mouse handling: the item pumps events for a second or more, and
        // may pop this very menu up again, which rebuilds its actions.
        QMetaObject::invokeMethod(
            menu, [&model, i] { model.Choose(i); }, Qt::QueuedConnection);
      });
    }
    menu_->popup(QCursor::pos());
  }

 private:
  QPointer<QMenu> menu_;
};

}  // namespace

void BindMenu(platform::PopupMenu& menu) {
  auto holder = std::make_shared<MenuHolder>();
  menu.backend = [holder](platform::PopupMenu& model) { holder->Show(model); };
}

}  // namespace platform::qt
