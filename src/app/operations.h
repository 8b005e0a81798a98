// SPDX-License-Identifier: GPL-3.0-or-later
// The operation objects of one session, each holding the channels it owns
// and the shell it shows its results in. Created with the main window.
#pragma once

#include "app/buy_window.h"
#include "app/game.h"
#include "automation/auto_run.h"
#include "automation/upkeep.h"
#include "friends/cleaning.h"
#include "friends/eating.h"
#include "friends/friend_lists.h"
#include "friends/visit.h"
#include "restaurant/add_ingredients.h"
#include "restaurant/own_refresh.h"
#include "restaurant/recipes.h"
#include "staff/staff_work.h"
#include "staff/talent_market.h"
#include "stats/stats_page.h"

namespace app {

// Construction only: each operation is handed the channels it owns and the
// operations it drives, in an order where every one exists before it is
// handed on. The hooks by which one operation follows another are set in
// the constructor (operations.cpp), all in one place, as bindings.cpp sets
// the controls'.
struct Operations {
  // `random` draws the friend scan's pauses.
  explicit Operations(Game& game, automation::RandomSource random = automation::SystemRandom());
  ~Operations();
  Operations(const Operations&) = delete;
  Operations& operator=(const Operations&) = delete;

  Game& game;
  restaurant::Recipes recipes{game.channels.菜谱, game.context()};
  // Ends every complete reply with the upkeep below.
  restaurant::OwnRefresh own_refresh{game.channels.刷自己, game.context()};
  // Public, friend and own cleaning; the friend visit and the own
  // restaurant's upkeep call them too.
  friends::Cleaning cleaning{game.channels.公共扫垃圾, game.channels.给好友打扫垃圾,
                             game.channels.自己扫垃圾, game.context()};
  // A top-up the server accepts refreshes the own restaurant again.
  restaurant::AddIngredients add_ingredients{game.channels.加食材, game.context(), own_refresh};
  BuyWindowHost buy_window{game};

  staff::TalentMarket market{game.channels.好友市场, game.context()};
  staff::StaffAction arrangement{staff::StaffWork::kArrange, game.channels.安排工作,
                                 game.context()};
  // A successful hire arranges the job chosen with the menu.
  staff::Hiring hiring{game.channels.雇佣好友, game.context(), arrangement};
  staff::StaffAction replenishment{staff::StaffWork::kReplenish, game.channels.补充,
                                   game.context()};
  staff::StaffAction dismissal{staff::StaffWork::kDismiss, game.channels.解除, game.context()};

  // The upkeep after every refresh: the own restaurant's cleanings, the
  // top-up, the staff.
  automation::Upkeep upkeep{game.context(), cleaning, add_ingredients, replenishment, dismissal};

  // A meal at the visited friend's (按钮7 and the visit).
  friends::Eating eating{game.channels.蹭饭, game.context()};
  // Both friend lists in 超级列表框3.
  friends::FriendLists friend_lists{game.channels.刷好友1, game.channels.刷好友2, game.context()};
  // The visit of the current row's friend: it eats and cleans there.
  friends::Visit visit{game.channels.读好友, game.context(), eating, cleaning};

  // "挂机": the patrol refreshes the own restaurant, the friend scan visits
  // every row of the friend list.
  automation::AutoRun auto_run;

  // The 统计 page, following the log.
  stats::StatsPage stats{game.context()};

  // The session ends: windows of its own go, with their channels.
  void End() { buy_window.End(); }
};

}  // namespace app
