// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/operations.h"

namespace app {

Operations::Operations(Game& game, automation::RandomSource random)
    : game(game), auto_run{game.context(), own_refresh, visit, std::move(random)} {
  // A double click on a recipe opens the buy window.
  recipes.open_buy_window = [this] { buy_window.Open(); };
  // Every complete refresh ends with the upkeep, on what it has just shown.
  own_refresh.automatic_actions = [this](const restaurant::OwnRestaurantReply& reply,
                                         const restaurant::TopUpChain& chain) {
    upkeep.Run(reply, chain);
  };
  // A start before the friend lists came waits for them.
  auto_run.lists_on_their_way = [this] { return friend_lists.OnTheirWay(); };
  friend_lists.on_shown = [this] { auto_run.ListsShown(); };
  // The 统计 page counts every line the log writes.
  game.log.on_line = [this](const std::string& line) { stats.OnLine(line); };
}

// The log belongs to the game, which outlives the operations.
Operations::~Operations() { game.log.on_line = nullptr; }

}  // namespace app
