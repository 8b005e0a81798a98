// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/notifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include "platform/desktop_notice.h"

namespace platform::qt {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
}  // namespace

bool SendDesktopNotice(const std::string& title, const std::string& text) {
  // The bus is connected at the first notification, not at start: most
  // runs have a tray and never need it.
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusConnectionInterface* names = bus.interface();
  if (names == nullptr) return false;
  // A question to the bus daemon, which answers at once; the service itself
  // may be started by the bus on the first call.
  if (!names->isServiceRegistered(kService).value() &&
      !names->activatableServiceNames().value().contains(kService)) {
    return false;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, "Notify");
  const QString app = QStringLiteral(LADLEWISE_APP_ID);
  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), app);
  // app_name, replaces_id, app_icon, summary, body, actions, hints,
  // expire_timeout (-1: as the desktop likes).
  call << QStringLiteral("Ladlewise") << 0u << app << QString::fromStdString(title)
       << QString::fromStdString(text) << QStringList() << hints << -1;
  return bus.send(call);
}

void InstallDesktopNotices() { platform::SetDesktopNoticeSender(SendDesktopNotice); }

}  // namespace platform::qt
