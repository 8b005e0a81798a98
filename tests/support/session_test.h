// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the operation tests: an in-process practice world, the
// program's waits ten times faster, and a session signed in to the world
// with its operations bound to the main window as the program binds them.
// A test sets the world up first (replies, restaurant, friends), then calls
// StartSession(). The first frame the world refuses fails the test with its
// reason and ends the session's requests (see RefusalGuard); a test that
// expects refusals names them with refusals_.Allow().
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/bindings.h"
#include "app/game.h"
#include "app/operations.h"
#include "support/practice_client.h"
#include "support/refusal_guard.h"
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
  void TearDown() override { refusals_.Check(); }

  // Every start of the session returns at once from now on.
  void EndRequests() {
    if (game_) game_->channels.EndAll();
    if (ops_) ops_->End();
  }

  ScopedTimeScale scale_{10};
  PracticeWorld world_;
  std::unique_ptr<app::Game> game_;
  std::unique_ptr<app::Operations> ops_;
  // Declared last: it stops looking before the session goes.
  RefusalGuard refusals_{world_, [this] { EndRequests(); }};
};

}  // namespace test_support
