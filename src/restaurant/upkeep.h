// The upkeep after every complete own refresh: cleans the own restaurant's
// garbage, tops up the ingredients, replenishes and dismisses staff. The
// decisions are upkeep_decisions.h's; the operations are started through
// hooks, since the cleanings and the staff operations live in other
// folders. Each operation returns once its reply has been handled.
//
// Re-entrancy: a top-up that succeeds starts a refresh whose reply runs a
// whole upkeep of its own, nested inside this one's top-up, before this
// one goes on to the staff. That nested refresh rebuilds the staff list, so
// the staff loop reads each row when it comes to it and skips a row the
// list no longer has. The rebuilt list still shows a member the nested
// upkeep has just dismissed (the list changes only with a refresh), so the
// members dismissed in one chain of nested upkeeps are remembered until the
// chain ends: the server refuses a second dismissal, and a start would
// retry it without end.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "shell/context.h"

namespace restaurant {

struct UpkeepHooks {
  std::function<void()> own_cleaning{};     // 按钮5: one piece of the own garbage
  std::function<void()> public_cleaning{};  // 按钮4: the item of 垃圾ID, X坐标, Y坐标
  std::function<void()> top_up{};           // 按钮8
  std::function<void()> replenish{};        // "补充体力": the staff list's current row
  std::function<void()> dismiss{};          // "解雇": the staff list's current row
};

class Upkeep {
 public:
  Upkeep(shell::Context shell, UpkeepHooks hooks);
  Upkeep(const Upkeep&) = delete;
  Upkeep& operator=(const Upkeep&) = delete;

  // Runs the actions in order on what the refresh has just written;
  // `garbage` is the reply's "ru". Ends early once the main window is being
  // destroyed (the session's requests have ended; pausing on would only
  // keep the program alive).
  void Run(const std::string& garbage);

 private:
  bool Ended() const { return shell_.window.destroyed(); }
  void Call(const std::function<void()>& hook) {
    if (hook && !Ended()) hook();
  }

  shell::Context shell_;
  UpkeepHooks hooks_;
  int depth_ = 0;                    // upkeeps running, this one's included
  std::set<std::string> dismissed_;  // staff IDs dismissed in this chain
};

}  // namespace restaurant
