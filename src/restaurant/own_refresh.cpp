// SPDX-License-Identifier: GPL-3.0-or-later
#include "restaurant/own_refresh.h"

#include <utility>

#include "platform/text.h"

namespace restaurant {

OwnRefresh::OwnRefresh(protocol::RequestChannel& channel, shell::Context shell)
    : channel_(channel), shell_(shell) {
  protocol::Bind<TopUpChain>(
      channel_, [this] { return RequestBody(shell_.session); }, [this] { return starting_chain_; },
      [this](const std::string& json_text, const TopUpChain& chain) {
        Show(ParseOwnRestaurantReply(json_text, platform::EpochSecondsNow()), chain);
      });
}

void OwnRefresh::Start(TopUpChain chain) {
  TopUpChain outer = std::exchange(starting_chain_, std::move(chain));
  channel_.StartRequest();
  starting_chain_ = std::move(outer);
}

protocol::Body OwnRefresh::RequestBody(const shell::SessionState& session) {
  return protocol::BodyWriter()
      .Number("id", 1)
      .Number("cid", 1)
      .Text("qq", session.我的求求)
      .Finish();
}

void OwnRefresh::Show(const OwnRestaurantReply& reply, const TopUpChain& chain) {
  shell::SessionState& session = shell_.session;
  shell::MainWindow& window = shell_.window;

  // Basic figures.
  window.标签2.SetText(reply.name);
  window.标签8.SetText(reply.coins);
  // A level the game's types cannot hold is shown as sent, never computed
  // with: 我的等级 keeps the last one that was.
  if (reply.level_is_whole) session.我的等级 = reply.level;
  window.标签4.SetText(reply.level + "级 经验：" + reply.experience + "/" + reply.experience_next);
  if (reply.cuisine) window.标签9.SetText(*reply.cuisine);
  if (reply.ingredients) {
    session.标签25 = *reply.ingredients;
    window.标签25.SetText(session.标签25);
  }

  // Dish slots.
  struct Slot {
    platform::Label& name;
    std::string& id;
    std::string& remaining;
    platform::Label& remaining_label;
  };
  const std::array<Slot, 3> slots = {{
      {window.标签16, session.菜1ID, session.菜1剩余, window.菜1剩余},
      {window.标签19, session.菜2ID, session.菜2剩余, window.菜2剩余},
      {window.标签22, session.菜3ID, session.菜3剩余, window.菜3剩余},
  }};
  if (!reply.dishes) {
    // The labels keep the previous refresh's values.
    shell_.log.InsertStamped(kDishInfoFailed);
  } else {
    const platform::ListView& recipes = window.超级列表框6;
    std::vector<std::string> recipe_ids;
    for (int row = 0; row < recipes.RowCount(); ++row) recipe_ids.push_back(recipes.Cell(row, 1));
    const std::array<DishSlot, 3> filled =
        FillDishSlots(*reply.dishes, recipe_ids, session.DishTable);
    for (std::size_t k = 0; k < slots.size(); ++k) {
      slots[k].name.SetText(filled[k].name);
      slots[k].id = filled[k].figures.id;
      slots[k].remaining = filled[k].figures.remaining;
      slots[k].remaining_label.SetText(slots[k].remaining);
    }
  }

  // Dish to top up, from the slots as they stand: after a failed dish read
  // that is the previous refresh's values.
  const SlotFigures top_up = ChooseDishToTopUp({{{session.菜1ID, session.菜1剩余},
                                                 {session.菜2ID, session.菜2剩余},
                                                 {session.菜3ID, session.菜3剩余}}});
  session.待添加ID = top_up.id;
  session.待添加数量 = top_up.remaining;

  session.最少剩余 = reply.least_ingredient;
  window.最少剩余.SetText(session.最少剩余);

  // Staff list, rebuilt from nothing.
  platform::ListView& staff = window.超级列表框2;
  staff.DeleteAllRows();
  for (const StaffColumns& columns : reply.staff) {
    const int row = staff.AddRow(columns[0]);
    for (int column : {1, 2, 5, 3, 6, 4, 7, 8}) {
      // Column 6 stays empty for an NPC.
      if (!columns[column].empty()) staff.SetCell(row, column, columns[column]);
    }
  }

  // Upkeep, on what has just been written. It may nest a whole new
  // refresh; nothing of this reply is read after it.
  if (automatic_actions) automatic_actions(reply, chain);
}

}  // namespace restaurant
