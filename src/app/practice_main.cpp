// ladlewise-practice: the program with the practice world inside, for users
// without an account. The game server and the login service run on free
// loopback ports on threads of their own; the program's settings point at
// them. Sign in with the practice account (README, "Practice mode").
#include <cstdio>
#include <exception>
#include <string>

#include "app/program.h"
#include "app/settings.h"
#include "ladlewise_sim/faults.h"
#include "ladlewise_sim/game_server.h"
#include "ladlewise_sim/reply_table.h"
#include "ladlewise_sim/request_log.h"
#include "ladlewise_sim/world.h"
#include "login_service.h"
#include "platform/qt/runtime.h"

int main(int argc, char** argv) {
  platform::qt::Runtime runtime(argc, argv, /*gui=*/true);
  app::Settings settings = app::Settings::Defaults();

  sim::WorldOptions world_options;
  world_options.signing_key = settings.signing_key;
  sim::World world(world_options);
  sim::ReplyTable replies;
  sim::Faults faults;
  sim::RequestLog log;
  sim::GameServer game_server(world, replies, faults, log);
  sim::LoginService login_service(world);
  try {
    game_server.Start(0);
    login_service.Start(0);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ladlewise-practice: cannot start the practice world: %s\n", e.what());
    return 1;
  }

  settings.server_host = "127.0.0.1";
  settings.server_port = game_server.port();
  const std::string web = login_service.host();
  settings.login_service_host = web;
  settings.social_site_host = web;
  settings.logout_host = web;
  settings.update_host = web;
  settings.web_site = "http://" + web + "/";

  const int code = app::RunProgram(runtime, settings);
  login_service.Stop();
  game_server.Stop();
  std::fprintf(stderr, "ladlewise-practice: %zu requests, %zu refused frames\n",
               log.RequestCount(), log.ViolationCount());
  return code;
}
