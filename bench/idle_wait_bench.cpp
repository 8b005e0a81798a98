// SPDX-License-Identifier: GPL-3.0-or-later
// The wait of a request against a silent server must block, not spin:
// one 2000 ms wait of StartRequest, with the CPU time it costs.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/game.h"
#include "ladlewise_sim/test_world.h"
#include "platform/pump.h"
#include "platform/qt/runtime.h"
#include "support/practice_client.h"

namespace {
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
  platform::qt::Runtime runtime(argc, argv, /*gui=*/false);
  test_support::PracticeWorld world;
  const std::unique_ptr<app::Game> signed_in = test_support::SignedInGame(world);
  app::Game& game = *signed_in;
  auto& channel = game.channels.刷自己;
  channel.build_body = [&] { return R"({"id":1,"cid":1,"qq":")" + game.session.我的求求 + "\"}"; };

  // A first, answered request warms the socket and the event loop up, so
  // that their one-off set-up is not counted as waiting.
  world.SetFault(sim::RequestKind::k刷自己, sim::Fault::None());
  channel.StartRequest();
  platform::PumpWait(300000);
  world.SetFault(sim::RequestKind::k刷自己, sim::Fault::NoReply());

  // Shortly before the limit the flag is set to a third value, so the
  // start ends after this one attempt instead of retrying.
  platform::Timer stop("stop");
  stop.on_tick = [&] {
    stop.SetPeriod(0);
    game.session.刷自己超时 = "结束";
  };
  stop.SetPeriod(1950);

  const double cpu_before = CpuSeconds();
  const auto wall_before = std::chrono::steady_clock::now();
  channel.StartRequest();
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
  const double cpu = CpuSeconds() - cpu_before;

  std::printf("wait: %.0f ms wall, %.2f ms cpu (GUI thread), %d attempt(s)\n", wall * 1000,
              cpu * 1000, channel.attempts() - 1);
  std::printf("idle wait: cpu %.2f%% of wall\n", 100.0 * cpu / wall);
  return cpu / wall <= 0.01 ? 0 : 1;
}
