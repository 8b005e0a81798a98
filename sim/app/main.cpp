// SPDX-License-Identifier: GPL-3.0-or-later
// ladlewise-sim: the practice world as a server process.
//
//   ladlewise-sim [--game-port N] [--web-port N] [--signing-key KEY]
//                 [--seed S] [--qq N] [--password P] [--second-qq N]
//                 [--second-password P] [--version-text T]
//                 [--session-lifetime SECONDS] [--scenario] [--until-stdin-closes]
//   ladlewise-sim --help | --version
//
// Prints "game port N" and then "web port N" once both listen, then serves
// until SIGINT or SIGTERM (or, with --until-stdin-closes, until stdin
// closes).

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "ladlewise_sim/practice_world.h"
#include "ladlewise_sim/world_friends.h"
#include "ladlewise_sim/world_scenario.h"

namespace {

// The stream is a parameter because the same text serves two outcomes: --help prints it on stdout
// and exits 0, an unknown option prints it on stderr and exits 2.
void Usage(FILE* out) {
  std::fputs(
      "usage: ladlewise-sim [--game-port N] [--web-port N] [--signing-key KEY]\n"
      "                     [--seed S] [--qq N] [--password P] [--second-qq N]\n"
      "                     [--second-password P] [--version-text T]\n"
      "                     [--session-lifetime SECONDS] [--scenario] [--until-stdin-closes]\n"
      "  --game-port N         game server port on 127.0.0.1 (default 443; 0 = any free port)\n"
      "  --web-port N          login service, social site and update endpoint on 127.0.0.1\n"
      "                        (default 80; 0 = any free port)\n"
      "  --signing-key KEY     request signing key (default ladlewise-practice-signing-key-1)\n"
      "  --seed S              seed of the world (default 1)\n"
      "  --qq N                the practice account's QQ number (default 123456789)\n"
      "  --password P          the player's password at the login service (default practice)\n"
      "  --second-qq N         the second practice account's QQ number, 0 for none\n"
      "                        (default 987654321)\n"
      "  --second-password P   the second account's password (default practice2)\n"
      "  --version-text T      the body of /ver5.txt (default 5)\n"
      "  --session-lifetime S  seconds a session key lives after its sign-in; frames with a\n"
      "                        key past it get no reply (default 0: for ever)\n"
      "  --scenario            a world in which one round of the game touches every request\n"
      "  --until-stdin-closes  also stop when stdin reaches end of file\n"
      "  --help, -h            show this help and exit\n"
      "  --version             show the version and exit\n",
      out);
}

// Accepts a whole decimal number from 0 to max. "80x" fails because end stops at the x, and an
// empty string fails because end never moves. The sign is tested because strtoull negates instead
// of refusing: "-1" would come back as the largest unsigned value and pass a max of ~0ULL. out is
// written even when the result is false, so callers must not use it then.
bool ParseNumber(const char* text, unsigned long long max, unsigned long long& out) {
  char* end = nullptr;
  // strtoull sets errno on overflow but never clears it, so an old error would otherwise make a
  // good number fail.
  errno = 0;
  out = std::strtoull(text, &end, 10);
  return errno == 0 && end != text && *end == '\0' && out <= max && text[0] != '-';
}

}  // namespace

// Exit status: 2 for a bad command line, 1 when the world cannot be set up, 0 after a stop signal
// or --help or --version.
int main(int argc, char** argv) {
  unsigned long long game_port = 443;
  unsigned long long web_port = 80;
  sim::PracticeWorldOptions options;
  // References into options, so what the loop stores through them travels along when options is
  // moved into the world. They are not for use after that move.
  sim::WorldOptions& world_options = options.world;
  sim::LoginServiceOptions& login_options = options.login;
  bool until_stdin_closes = false;
  bool scenario = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Advances i past the value so the loop does not read it as an option. The next argument is
    // taken whatever it looks like: "--password --scenario" sets the password to "--scenario" and
    // leaves the scenario off.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "ladlewise-sim: %s needs a value\n", arg.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    unsigned long long number = 0;
    if (arg == "--game-port") {
      // The bound of 65535 keeps the later cast to uint16_t lossless; 0 passes and asks for any
      // free port.
      if (!ParseNumber(value(), 65535, game_port)) {
        std::fprintf(stderr, "ladlewise-sim: bad --game-port\n");
        return 2;
      }
    } else if (arg == "--web-port") {
      if (!ParseNumber(value(), 65535, web_port)) {
        std::fprintf(stderr, "ladlewise-sim: bad --web-port\n");
        return 2;
      }
    } else if (arg == "--scenario") {
      scenario = true;
    } else if (arg == "--password") {
      login_options.password = value();
    } else if (arg == "--version-text") {
      login_options.version_text = value();
    } else if (arg == "--signing-key") {
      world_options.signing_key = value();
    } else if (arg == "--seed") {
      if (!ParseNumber(value(), ~0ULL, number)) {
        std::fprintf(stderr, "ladlewise-sim: bad --seed\n");
        return 2;
      }
      world_options.seed = number;
    } else if (arg == "--qq") {
      // The bound is the largest uint32_t, the width of the QQ number in a frame header. Zero is
      // refused here but allowed for --second-qq, where it means no second account.
      if (!ParseNumber(value(), 0xFFFFFFFFULL, number) || number == 0) {
        std::fprintf(stderr, "ladlewise-sim: bad --qq\n");
        return 2;
      }
      world_options.player_qq = static_cast<uint32_t>(number);
    } else if (arg == "--second-qq") {
      if (!ParseNumber(value(), 0xFFFFFFFFULL, number)) {
        std::fprintf(stderr, "ladlewise-sim: bad --second-qq\n");
        return 2;
      }
      world_options.second_player_qq = static_cast<uint32_t>(number);
    } else if (arg == "--second-password") {
      login_options.second_password = value();
    } else if (arg == "--session-lifetime") {
      if (!ParseNumber(value(), 0x7FFFFFFFULL, number)) {
        std::fprintf(stderr, "ladlewise-sim: bad --session-lifetime\n");
        return 2;
      }
      world_options.session_lifetime_s = static_cast<int64_t>(number);
    } else if (arg == "--until-stdin-closes") {
      until_stdin_closes = true;
    } else if (arg == "--help" || arg == "-h") {
      // Takes effect as soon as the loop reaches it: a bad option earlier on the line still ends
      // with 2, and later ones are never looked at.
      Usage(stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("ladlewise-sim %s\n", LADLEWISE_VERSION);
      return 0;
    } else {
      std::fprintf(stderr, "ladlewise-sim: unknown option %s\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
  }

  // Block the stop signals before any thread starts, so every thread
  // inherits the mask and sigwait below is the only place they land.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  options.game_port = static_cast<uint16_t>(game_port);
  options.web_port = static_cast<uint16_t>(web_port);
  std::unique_ptr<sim::PracticeWorld> world;
  try {
    world = std::make_unique<sim::PracticeWorld>(std::move(options));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ladlewise-sim: cannot listen (game port %llu, web port %llu): %s\n",
                 game_port, web_port, e.what());
    return 1;
  }
  // A few dozen friends on both sites, replying in several chunks.
  if (scenario) {
    sim::UseScenarioWorld(*world);
  } else {
    sim::UsePracticeFriends(*world);
  }
  // Asks the world for the ports, since a requested 0 has become a real number by now. The friends
  // are already in place, so a program that waits for these lines finds the world filled.
  std::printf("game port %u\nweb port %u\n", world->game_port(), world->web_port());
  // Into a pipe stdout is fully buffered, and without the flush a waiting parent would not see the
  // ports while the server runs.
  std::fflush(stdout);

  if (until_stdin_closes) {
    // Detached because read may block for as long as the process lives, so a join could hold up
    // the exit after an ordinary signal. Input is discarded; end of file and a read error both end
    // the loop.
    std::thread([] {
      char buf[256];
      while (read(STDIN_FILENO, buf, sizeof buf) > 0) {
      }
      // Takes the same way out as an outside SIGTERM. As the signal is blocked in every thread, it
      // stays pending if main has not reached sigwait yet.
      kill(getpid(), SIGTERM);
    }).detach();
  }
  int signal_number = 0;
  sigwait(&stop_signals, &signal_number);
  world->Stop();
  const sim::RequestLog& log = world->log();
  // The summary goes to stderr, which leaves stdout with just the two port lines. Violations are
  // listed but do not change the exit status.
  std::fprintf(stderr, "ladlewise-sim: %zu requests, %zu violations, %d logouts\n",
               log.RequestCount(), log.ViolationCount(), world->login().logout_requests());
  for (const sim::Violation& v : log.Violations()) {
    std::fprintf(stderr, "ladlewise-sim: violation: %s\n", v.reason.c_str());
  }
  return 0;
}
