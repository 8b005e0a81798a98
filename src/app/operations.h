// The operation objects of one session, each holding the channels it owns
// and the shell it shows its results in. Created with the main window.
#pragma once

#include "app/buy_window.h"
#include "app/game.h"
#include "automation/auto_run.h"
#include "friends/cleaning.h"
#include "friends/eating.h"
#include "friends/friend_lists.h"
#include "friends/visit.h"
#include "restaurant/add_ingredients.h"
#include "restaurant/own_refresh.h"
#include "restaurant/recipes.h"
#include "restaurant/upkeep.h"
#include "staff/staff_work.h"
#include "staff/talent_market.h"

namespace app {

struct Operations {
  explicit Operations(Game& game) : game(game) {
    recipes.open_buy_window = [this] { buy_window.Open(); };
    own_refresh.automatic_actions = [this](const std::string& garbage) { upkeep.Run(garbage); };
  }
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
  restaurant::AddIngredients add_ingredients{game.channels.加食材, game.context(),
                                             [this] { own_refresh.Start(); }};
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
  restaurant::Upkeep upkeep{game.context(),
                            {.own_cleaning = [this] { cleaning.Own(); },
                             .public_cleaning = [this] { cleaning.Public(); },
                             .top_up = [this] { add_ingredients.Start(); },
                             .replenish = [this] { replenishment.Start(); },
                             .dismiss = [this] { dismissal.Start(); }}};

  // A meal at the visited friend's (按钮7 and the visit).
  friends::Eating eating{game.channels.蹭饭, game.context()};
  // Both friend lists in 超级列表框3.
  friends::FriendLists friend_lists{game.channels.刷好友1, game.channels.刷好友2, game.context()};
  // The visit of the current row's friend: it eats and cleans there.
  friends::Visit visit{game.channels.读好友, game.context(), eating, cleaning};

  // "挂机": the patrol refreshes the own restaurant, the friend scan visits
  // every row of the friend list.
  automation::AutoRun auto_run{game.context(), [this] { own_refresh.Start(); },
                               [this] { visit.Start(); }};

  // The session ends: windows of its own go, with their channels.
  void End() { buy_window.End(); }
};

}  // namespace app
