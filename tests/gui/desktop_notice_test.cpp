// SPDX-License-Identifier: GPL-3.0-or-later
// On a desktop without a tray, the outage and the new sign-in reach the
// session bus's notification service: a private bus (dbus-daemon) with a
// notification service of the test's own on it, the program's real sender,
// and an outage of the practice world. The test runs itself again as a
// child whose session bus is the private one (the bus is chosen once per
// process, from the environment).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ladlewise_sim/world_restaurant.h"
#include "platform/controls.h"
#include "platform/desktop_notice.h"
#include "platform/pump.h"
#include "shell/connection_status.h"
#include "support/child_process.h"
#include "support/session_test.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

constexpr char kInPrivateBus[] = "LADLEWISE_TEST_IN_PRIVATE_BUS";
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// The desktop's notification service, as far as Notify goes.
class FakeNotifications : public QDBusVirtualObject {
 public:
  struct Shown {
    std::string app, summary, body;
  };
  std::vector<Shown> shown;

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != kService || message.member() != QStringLiteral("Notify")) {
      return false;
    }
    const QList<QVariant> a = message.arguments();
    if (a.size() != 8) return false;
    shown.push_back({a[0].toString().toStdString(), a[3].toString().toStdString(),
                     a[4].toString().toStdString()});
    connection.send(message.createReply(QVariant::fromValue(static_cast<uint>(shown.size()))));
    return true;
  }
};

// A private session bus for the child; stopped with the test.
class PrivateBus {
 public:
  PrivateBus() {
    FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    if (out == nullptr) return;
    char line[512];
    if (fgets(line, sizeof line, out)) address_ = line;
    if (fgets(line, sizeof line, out)) pid_ = std::atoi(line);
    pclose(out);
    while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) {
      address_.pop_back();
    }
  }
  ~PrivateBus() {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }
  const std::string& address() const { return address_; }

 private:
  std::string address_;
  int pid_ = 0;
};

class DesktopNoticeTest : public test_support::SessionTest {};

TEST_F(DesktopNoticeTest, WithoutATrayTheOutageAndTheNewSignInAreNotifiedOncePerOutage) {
  if (std::getenv(kInPrivateBus) == nullptr) {
    if (system("command -v dbus-daemon > /dev/null") != 0) {
      GTEST_SKIP() << "no dbus-daemon on this machine";
    }
    PrivateBus bus;
    ASSERT_FALSE(bus.address().empty());
    test_support::TempDir temp;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    test_support::Child child(
        {self, "--gtest_filter=DesktopNoticeTest.*"},
        {std::string(kInPrivateBus) + "=1", "DBUS_SESSION_BUS_ADDRESS=" + bus.address()},
        temp / "child.err");
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.Wait(120s), std::optional<int>(0)) << child.Stderr();
    return;
  }

  // In the child, on the private bus.
  const auto probe = platform::SetTrayHostProbe([] { return false; });  // no tray host
  EXPECT_FALSE(platform::ShowDesktopNotice("Ladlewise", "before the service"))
      << "no service on the bus yet";
  QDBusConnection service = QDBusConnection::connectToBus(
      QString::fromLocal8Bit(std::getenv("DBUS_SESSION_BUS_ADDRESS")), QStringLiteral("fake"));
  ASSERT_TRUE(service.isConnected());
  FakeNotifications notifications;
  ASSERT_TRUE(service.registerVirtualObject(kPath, &notifications));
  ASSERT_TRUE(service.registerService(kService));

  sim::InstallRestaurant(world_.replies(), sim::RestaurantState{});
  StartSession();
  // Two outages of the refresh: many failed attempts each.
  for (int outage = 1; outage <= 2; ++outage) {
    SCOPED_TRACE(outage);
    world_.SetFault(sim::RequestKind::k刷自己, sim::Fault::NoReply());
    platform::Timer director("director");
    director.on_tick = [&] {
      if (game_->channels.刷自己.failed_attempts() >= 8) world_.faults().ClearAll();
    };
    director.SetPeriod(200);
    game_->window.按钮2.Click();  // returns once the refresh has its reply
    director.SetPeriod(0);
    EXPECT_FALSE(game_->connection.interrupted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<int>(notifications.shown.size()) >= outage; },
                                5000));
    QTest::qWait(200);  // a second one would have come by now
    ASSERT_EQ(notifications.shown.size(), static_cast<size_t>(outage)) << "one per outage";
    EXPECT_EQ(notifications.shown.back().app, "Ladlewise");
    EXPECT_EQ(notifications.shown.back().summary, shell::kNotificationTitle);
    EXPECT_EQ(notifications.shown.back().body, shell::kNotificationText);
  }

  // The new sign-in: the state asks for it after two minutes of real
  // failures (told here as the channels would tell them).
  shell::ConnectionState& state = game_->connection;
  const uint64_t now = platform::TickCount();
  for (int n = 1; n <= 50; ++n) {
    state.AttemptFailed({"刷自己", n, n * 3000, now + n * 3000, 3000}, now + n * 3000 + 3000);
  }
  ASSERT_EQ(state.state(), shell::ConnectionState::State::kAskingSignIn);
  ASSERT_TRUE(QTest::qWaitFor([&] { return notifications.shown.size() == 4; }, 5000));
  EXPECT_EQ(notifications.shown[2].body, shell::kNotificationText) << "the third outage";
  EXPECT_EQ(notifications.shown[3].body, shell::kSignInNotificationText);

  EndRequests();
  platform::SetTrayHostProbe(probe);
}

}  // namespace
