// SPDX-License-Identifier: GPL-3.0-or-later
// ladlewise-practice: the program with the practice world inside, for users
// without an account. The game server and the login service run on free
// loopback ports on threads of their own; the program's settings point at
// them. Sign in with the practice account (README, "Practice mode").
//
// SIGINT and SIGTERM close the program's windows as their close boxes
// would, so the program ends the ordinary way (logout request included).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/program.h"
#include "platform/no_dump.h"
#include "ladlewise_sim/practice_world.h"
#include "ladlewise_sim/world_friends.h"
#include "login/accounts_folder.h"
#include "platform/qt/desktop_identity.h"
#include "platform/qt/renderer.h"
#include "platform/qt/runtime.h"
#include "platform/qt/stop_signals.h"
#include "shell/account_settings.h"
#include "shell/log_file.h"
#include "shell/settings.h"

namespace {
// The folder name of practice mode's data and state folders.
constexpr char kPracticeFolderName[] = "ladlewise-practice";
}  // namespace

int main(int argc, char** argv) {
  // --help and --version answer without a display, and before the practice
  // world starts: before Qt is touched.
  if (int code = 0; app::AnswerCommandLine(app::CommandLineProgram::kPractice, argc, argv, code)) {
    return code;
  }
  // Before anything holds a secret: no core dump, no debugger attaching.
  platform::MakeProcessUndumpable();
  // Before the runtime and the practice world: no thread may start with the
  // signals unblocked.
  platform::qt::StopSignals stop_signals;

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
  // Practice keeps its saved accounts and its logs apart from the real
  // program's, so that the real login never lists the practice account.
  settings.data_dir =
      login::UserDataFolder(login::CurrentAccountsFolderFacts(), kPracticeFolderName);
  std::error_code ignored;
  if (std::filesystem::create_directories(settings.data_dir, ignored)) {
    std::filesystem::permissions(settings.data_dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ignored);
  }

  app::ProgramOptions program;
  program.stop_signals = &stop_signals;
  program.log_folder = shell::LogFile::DefaultFolder(kPracticeFolderName);
  program.settings_folder = shell::DefaultAccountSettingsFolder(kPracticeFolderName);
  // The slots are shared with the real program's instances: a practice
  // window beside a real one opens off it too.
  // Every window says it is the practice world's, beside a real one.
  program.title_mark = "练习";
  const int code = app::RunProgram(runtime, settings, {}, program);

  world->Stop();
  std::fprintf(stderr, "ladlewise-practice: %zu requests, %zu refused frames\n",
               world->log().RequestCount(), world->log().ViolationCount());
  return code;
}
