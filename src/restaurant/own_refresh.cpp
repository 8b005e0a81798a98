#include "restaurant/own_refresh.h"

#include <array>

#include "platform/text.h"
#include "restaurant/dish_table.h"
#include "restaurant/json_util.h"
#include "restaurant/staff_row.h"

namespace restaurant {

namespace {

using platform::IntText;
using platform::ToInt64;

// A number member as plain decimal text; missing reads as "0".
std::string NumberText(json_object* reply, const char* key) {
  return IntText(json::MemberWholeNumber(reply, key));
}

const char* CuisineName(int64_t s) {
  switch (s) {
    case 1:
      return "川";
    case 2:
      return "鲁";
    case 3:
      return "粤";
    case 4:
      return "湘";
    default:
      return nullptr;
  }
}

// The dish array's JSON text from "td". The game sends the slots as one
// comma-separated text; a TAB in it (escaped as backslash-t in the
// serialized form) ends the part that holds them.
std::string DishArrayText(json_object* reply) {
  const std::string serialized = json::MemberJsonText(reply, "td");
  if (serialized.find("\\t") == std::string::npos) {
    return "[" + json::MemberText(reply, "td") + "]";
  }
  const std::vector<std::string> parts =
      platform::Split(platform::ReplaceAll(serialized, "\"", ""), "\\t");
  return "[" + (parts.empty() ? std::string() : parts.front()) + "]";
}

}  // namespace

OwnRefresh::OwnRefresh(app::Game& game, AutomaticActions actions)
    : automatic_actions(std::move(actions)), game_(game) {
  protocol::RequestChannel& channel = game_.channels.刷自己;
  channel.build_body = [this] { return RequestBody(game_.session); };
  channel.on_reply = [this](const std::string& json_text) { HandleReply(json_text); };
}

void OwnRefresh::Start() { game_.channels.刷自己.StartRequest(); }

std::string OwnRefresh::RequestBody(const app::SessionState& session) {
  return R"({"id":1,"cid":1,"qq":")" + session.我的求求 + R"("})";
}

void OwnRefresh::HandleReply(const std::string& json_text) {
  app::SessionState& session = game_.session;
  app::MainWindow& window = game_.window;
  const json::Document reply(json_text);
  json_object* r = reply.root();

  // Basic figures.
  window.标签2.SetText(json::MemberText(r, "mz"));
  window.标签8.SetText(NumberText(r, "coin"));
  session.我的等级 = NumberText(r, "le");
  window.标签4.SetText(session.我的等级 + "级 经验：" + NumberText(r, "cep") + "/" +
                       NumberText(r, "uep"));
  // A cuisine outside 1 to 4 (a text that is no number reads as 0) leaves
  // the previous one.
  if (const char* cuisine = CuisineName(json::MemberWholeNumber(r, "s"))) {
    window.标签9.SetText(cuisine);
  }
  // The remaining ingredients decide the automatic top-up, so a "tn" that
  // is present but no number leaves the previous figure rather than
  // reading as an empty store; a missing "tn" reads as 0 like any member.
  json_object* tn = json::Member(r, "tn");
  if (tn == nullptr || json::IsNumber(tn)) {
    session.标签25 = IntText(json::WholeNumber(tn));
    window.标签25.SetText(session.标签25);
  }

  // Dish slots.
  const json::Document dishes(DishArrayText(r));
  if (json::ElementWholeNumber(dishes.root(), 0) == 0) {
    // No dish information (no "td", or no number where the first id
    // belongs): the labels keep the previous refresh's values.
    game_.log.InsertStamped(kDishInfoFailed);
  } else {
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
    const platform::ListView& recipes = window.超级列表框6;
    for (int k = 1; k <= 3; ++k) {
      const Slot& slot = slots[k - 1];
      const int64_t dish_id = json::ElementWholeNumber(dishes.root(), 2 * k - 2);
      if (dish_id != -1) {
        // An id without a catalogue entry shows as "无菜品" with its id.
        slot.name.SetText(DishName(session, dish_id));
        slot.id = IntText(dish_id);
        slot.remaining = IntText(json::ElementWholeNumber(dishes.root(), 2 * k - 1));
      } else if (recipes.RowCount() < k) {
        slot.name.SetText("无");
        slot.id = "0";
        slot.remaining = "9999";
      } else {
        // An empty slot offers the recipe of the same row, whatever the
        // other slots show, with nothing left of it.
        const std::string& recipe_id = recipes.Cell(k - 1, 1);
        slot.name.SetText(DishName(session, ToInt64(recipe_id)));
        slot.id = recipe_id;
        slot.remaining = "0";
      }
      slot.remaining_label.SetText(slot.remaining);
    }
  }

  // Dish to top up: the lowest remaining count, the lowest slot among
  // equals. Reads the values as they stand, so after a failed dish read it
  // works on the previous refresh's values.
  session.待添加ID = session.菜1ID;
  session.待添加数量 = session.菜1剩余;
  if (ToInt64(session.菜2剩余) < ToInt64(session.待添加数量)) {
    session.待添加ID = session.菜2ID;
    session.待添加数量 = session.菜2剩余;
  }
  if (ToInt64(session.菜3剩余) < ToInt64(session.待添加数量)) {
    session.待添加ID = session.菜3ID;
    session.待添加数量 = session.菜3剩余;
  }

  // Least ingredient: the third of the "sf" figures, which end in "~".
  const json::Document figures("[" + platform::ReplaceAll(json::MemberText(r, "sf"), "~", "") +
                               "]");
  session.最少剩余 = json::ElementText(figures.root(), 2);
  window.最少剩余.SetText(session.最少剩余);

  // Staff list, rebuilt from nothing.
  platform::ListView& staff = window.超级列表框2;
  staff.DeleteAllRows();
  for (const StaffColumns& columns :
       StaffRows(json::MemberJsonText(r, "epl"), platform::EpochSecondsNow())) {
    const int row = staff.AddRow(columns[0]);
    for (int column : {1, 2, 5, 3, 6, 4, 7, 8}) {
      // Column 6 stays empty for an NPC.
      if (!columns[column].empty()) staff.SetCell(row, column, columns[column]);
    }
  }

  // Upkeep, on what has just been written. It may nest a whole new
  // refresh; nothing of this reply is read after it.
  if (automatic_actions) automatic_actions(json::MemberText(r, "ru"));
}

}  // namespace restaurant
