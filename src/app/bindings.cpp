// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/bindings.h"

#include "app/operations.h"

namespace app {

void BindMainWindow(Game& game, Operations& ops) {
  shell::MainWindow& w = game.window;

  // Page "基本信息".
  w.按钮2.on_click = [&ops] { ops.own_refresh.Start(); };          // own refresh
  w.按钮11.on_click = [&ops] { ops.friend_lists.RefreshBoth(); };  // both friend lists
  w.按钮1.on_click = [&ops] { ops.auto_run.Toggle(); };        // start / stop the automatic mode
  w.按钮8.on_click = [&ops] { ops.add_ingredients.Start(); };  // add ingredients
  w.超级列表框3.on_left_click = [&ops] {
    ops.visit.Start();
  };  // visit the friend of the current row

  // Page "其他信息".
  w.按钮10.on_click = [&ops] { ops.market.Refresh(); };              // talent market
  w.按钮12.on_click = [&ops] { ops.recipes.Refresh(); };             // recipes
  w.按钮3.on_click = [&ops] { ops.friend_lists.RefreshPengyou(); };  // 校友 friend list
  w.按钮9.on_click = [&ops] { ops.friend_lists.RefreshQzone(); };    // 空间 friend list
  w.超级列表框5.on_right_click = [&w] { w.操作.Popup(); };
  w.超级列表框2.on_right_click = [&w] { w.员工操作.Popup(); };
  w.超级列表框6.on_double_click = [&ops] { ops.recipes.OpenPurchase(); };  // purchase
  w.操作.items[0].on_click = [&ops] { ops.hiring.Start("服务员"); };       // hire as waiter
  w.操作.items[1].on_click = [&ops] { ops.hiring.Start("厨师"); };         // hire as cook
  w.操作.items[2].on_click = [&ops] { ops.arrangement.Start(); };          // arrange work
  w.员工操作.items[0].on_click = [&ops] { ops.replenishment.Start(); };    // replenish stamina
  w.员工操作.items[1].on_click = [&ops] { ops.dismissal.Start(); };        // dismiss

  // Page "挂机设置".
  w.按钮5.on_click = [&ops] { ops.cleaning.Own(); };     // own cleaning
  w.按钮6.on_click = [&ops] { ops.cleaning.Friend(); };  // friend cleaning
  w.按钮7.on_click = [&ops] { ops.eating.Start(); };     // eat at the visited friend's
  w.按钮4.on_click = [&ops] { ops.cleaning.Public(); };  // public cleaning

  // Page "统计": read anew whenever it is chosen.
  w.选择夹1.on_choose = [&ops, &w] {
    if (w.选择夹1.current() == stats::kPage) ops.stats.Open();
  };

  // The automatic mode's timers.
  w.时钟1.on_tick = [&ops] { ops.auto_run.Patrol(); };  // patrol
  w.时钟2.on_tick = [&ops] { ops.auto_run.Scan(); };    // friend scan
}

}  // namespace app
