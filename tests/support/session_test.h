// The fixture of the operation tests: an in-process practice world, the
// program's waits ten times faster, and a session signed in to the world
// with its operations bound to the main window as the program binds them.
// A test sets the world up first (replies, restaurant, friends), then calls
// StartSession(). Every frame the client sent must have passed the world's
// checks.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/bindings.h"
#include "app/game.h"
#include "app/operations.h"
#include "support/practice_client.h"
#include "support/time_scale.h"

namespace test_support {

class SessionTest : public testing::Test {
 protected:
  // `random` draws the friend scan's pauses.
  void StartSession(automation::RandomSource random = automation::SystemRandom()) {
    game_ = SignedInGame(world_);
    ops_ = std::make_unique<app::Operations>(*game_, std::move(random));
    app::BindMainWindow(*game_, *ops_);
  }
  void TearDown() override { ExpectNoViolations(world_); }

  ScopedTimeScale scale_{10};
  PracticeWorld world_;
  std::unique_ptr<app::Game> game_;
  std::unique_ptr<app::Operations> ops_;
};

}  // namespace test_support
