// SPDX-License-Identifier: GPL-3.0-or-later
// The practice world in-process for tests — the game server and the login
// service on ephemeral loopback ports, sharing one World — and a client as a
// real sign-in leaves it: settings pointing at the world, the session's QQ
// number and the session key the login service issued, the dish table built.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/game.h"
#include "ladlewise_sim/practice_world.h"
#include "shell/settings.h"

namespace test_support {

// The practice world as the programs assemble it, on ephemeral ports; the
// login service issues the sessions the game server then insists on.
class PracticeWorld : public sim::PracticeWorld {
 public:
  using sim::PracticeWorld::PracticeWorld;

  // Settings that point every host at this world; use.edb in `data_dir`.
  shell::Settings SettingsFor(const std::string& data_dir = "");
};

// Signs the world's player in over HTTP as the login window does (captcha
// picture, its code, the digests, the sign-in request) and returns the
// session key from the "skey" cookie; "" when the sign-in failed.
std::string SignIn(PracticeWorld& world, const std::string& password = sim::kPracticePassword);

// A fresh session signed in to `world`.
std::unique_ptr<app::Game> SignedInGame(PracticeWorld& world);

// Every frame the client sent passed the practice world's checker.
void ExpectNoViolations(sim::GameWorld& world);

}  // namespace test_support
