// ladlewise-practice: the program with the practice world inside, for users
// without an account. The game server and the login service run on free
// loopback ports on threads of their own; the program's settings point at
// them. Sign in with the practice account (README, "Practice mode").
//
// SIGINT and SIGTERM close the program's windows as their close boxes
// would, so the program ends the ordinary way (logout request included).
#include <pthread.h>
#include <signal.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "app/application.h"
#include "app/program.h"
#include "ladlewise_sim/practice_world.h"
#include "ladlewise_sim/world_friends.h"
#include "platform/qt/desktop_identity.h"
#include "platform/qt/renderer.h"
#include "platform/qt/runtime.h"
#include "shell/settings.h"

namespace {

// Only ever touched on the GUI thread.
app::Application* running_application = nullptr;

void CloseWindows() {
  app::Application* application = running_application;
  if (application == nullptr) return;
  // An open message box runs a loop of its own, which the windows' end
  // would not leave: it is closed first.
  platform::qt::CloseDialogs();
  if (!application->login_window().destroyed()) {
    application->login_window().RequestClose();
  } else if (application->has_game() && !application->game().window.destroyed()) {
    application->game().window.RequestClose();
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Blocked before any thread starts, so every thread inherits the mask and
  // the signal thread's sigwait is the only place they land.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  platform::qt::Runtime runtime(argc, argv, /*gui=*/true);
  platform::qt::IdentifyToDesktop("ladlewise-practice", LADLEWISE_DESKTOP_ID);
  shell::Settings settings = shell::Settings::Defaults();

  sim::PracticeWorldOptions options;
  options.world.signing_key = settings.signing_key;
  std::unique_ptr<sim::PracticeWorld> world;
  try {
    world = std::make_unique<sim::PracticeWorld>(std::move(options));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ladlewise-practice: cannot start the practice world: %s\n", e.what());
    return 1;
  }
  // A few dozen friends on both sites, replying in several chunks.
  sim::UsePracticeFriends(*world);
  std::printf("practice world: game port %u, web port %u\n", world->game_port(), world->web_port());
  std::fflush(stdout);

  settings.server_host = world->game_host();
  settings.server_port = world->game_port();
  const std::string web = world->web_host();
  settings.login_service_host = web;
  settings.social_site_host = web;
  settings.logout_host = web;
  settings.update_host = web;
  settings.web_site = "http://" + web + "/";

  // Hands each stop signal to the GUI thread; ends with SIGUSR1 from main.
  sigaddset(&stop_signals, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  std::thread signal_thread([&stop_signals] {
    for (;;) {
      int signal_number = 0;
      if (sigwait(&stop_signals, &signal_number) != 0 || signal_number == SIGUSR1) return;
      QMetaObject::invokeMethod(QCoreApplication::instance(), CloseWindows, Qt::QueuedConnection);
    }
  });

  const int code = app::RunProgram(
      runtime, settings, [](app::Application* application) { running_application = application; });

  pthread_kill(signal_thread.native_handle(), SIGUSR1);
  signal_thread.join();
  world->Stop();
  std::fprintf(stderr, "ladlewise-practice: %zu requests, %zu refused frames\n",
               world->log().RequestCount(), world->log().ViolationCount());
  return code;
}
