// The client as a sign-in leaves it, pointed at an in-process practice
// world: settings on the world's port, the session's QQ number and key, and
// the dish table built.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game.h"
#include "ladlewise_sim/test_world.h"
#include "restaurant/dish_table.h"

namespace test_support {

inline constexpr char kSessionKey[] = "@AbCdEfGhI";

inline std::unique_ptr<app::Game> SignedInGame(sim::TestWorld& world) {
  shell::Settings settings = shell::Settings::Defaults();
  settings.server_port = world.port();
  auto game = std::make_unique<app::Game>(settings);
  game->session.server_host = "127.0.0.1";
  game->session.我的求求 = std::to_string(sim::kDefaultPlayerQq);
  game->session.加密 = kSessionKey;
  restaurant::BuildDishTable(game->session);
  return game;
}

// Every frame the client sent passed the practice world's checker.
inline void ExpectNoViolations(sim::TestWorld& world) {
  for (const auto& v : world.log().Violations()) ADD_FAILURE() << "violation: " << v.reason;
}

}  // namespace test_support
