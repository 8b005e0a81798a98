// SPDX-License-Identifier: GPL-3.0-or-later
// The upkeep after every complete own refresh: cleans the own restaurant's
// garbage, tops up the ingredients, replenishes and dismisses staff. The
// decisions are restaurant/upkeep_decisions.h's; the operations are the
// program's own, held here, so a reader follows one refresh from
// OwnRefresh::Show (whose automatic actions app::Operations sets to Run) to
// every action it starts. Each operation returns once its reply has been
// handled.
//
// Re-entrancy: a top-up that succeeds starts a refresh whose reply runs a
// whole upkeep of its own, nested inside this one's top-up, before this
// one goes on to the staff. That nested refresh rebuilds the staff list, so
// the staff loop reads each row when it comes to it and skips a row the
// list no longer has. The chain of top-ups and the refreshes they start is
// bounded: a refresh started by a top-up does not top up a dish its chain
// has topped up already, and a chain tops up at most one dish per slot. The
// chain comes with the refresh's reply (restaurant::TopUpChain), so this
// holds also when that reply completes after the upkeep that topped up.
// The rebuilt list still shows a member the nested upkeep has just
// dismissed (the list changes only with a refresh), so the members
// dismissed in one chain of nested upkeeps are remembered until the chain
// ends: the server refuses a second dismissal, and a start would retry it
// without end.
#pragma once

#include <set>
#include <string>

#include "friends/cleaning.h"
#include "restaurant/add_ingredients.h"
#include "restaurant/own_refresh.h"
#include "shell/context.h"
#include "staff/staff_work.h"

namespace automation {

class Upkeep {
 public:
  Upkeep(shell::Context shell, friends::Cleaning& cleaning, restaurant::AddIngredients& top_up,
         staff::StaffAction& replenishment, staff::StaffAction& dismissal);
  Upkeep(const Upkeep&) = delete;
  Upkeep& operator=(const Upkeep&) = delete;

  // Runs the actions in order on what the refresh has just written. Ends
  // early once the main window is being destroyed (the session's requests
  // have ended; pausing on would only keep the program alive).
  // `chain`: the top-ups that led to the refresh (none for most).
  void Run(const restaurant::OwnRestaurantReply& reply, const restaurant::TopUpChain& chain);

 private:
  bool Ended() const { return shell_.window.destroyed(); }
  // Pauses, ending at once when the window goes.
  void Pause(int64_t microseconds);

  shell::Context shell_;
  friends::Cleaning& cleaning_;
  restaurant::AddIngredients& top_up_;
  staff::StaffAction& replenishment_;
  staff::StaffAction& dismissal_;
  int depth_ = 0;                    // upkeeps running, this one's included
  std::set<std::string> dismissed_;  // staff IDs dismissed in this chain
};

}  // namespace automation
