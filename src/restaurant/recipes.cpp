#include "restaurant/recipes.h"

#include "protocol/request_channel.h"
#include "restaurant/dish_table.h"
#include "restaurant/json_util.h"

namespace restaurant {

Recipes::Recipes(app::Game& game) : game_(game) {
  protocol::RequestChannel& channel = game_.channels.菜谱;
  channel.build_body = [this] { return RequestBody(game_.session); };
  channel.on_reply = [this](const std::string& text) { HandleReply(text); };
}

void Recipes::Refresh() { game_.channels.菜谱.StartRequest(); }

void Recipes::OpenPurchase() {
  game_.window.显示标签.SetText(kPurchaseHint);
  if (open_buy_window) open_buy_window();
}

std::string Recipes::RequestBody(const app::SessionState& session) {
  return R"({"num":100,"start":1,"s":0,"id":1,"uin":")" + session.我的求求 + R"("})";
}

void Recipes::HandleReply(const std::string& text) {
  const json::Document reply(protocol::CutJson(text));
  // "d" is written back to JSON text and parsed again, so the array itself
  // is read by index. Without "d" that text is "0": no rows.
  const json::Document ids(json::MemberJsonText(reply.root(), "d"));

  platform::ListView& list = game_.window.超级列表框6;
  list.DeleteAllRows();
  // The channel is already closed: a single reply is read once.
  const std::size_t count = json::Length(ids.root());
  for (std::size_t i = 0; i < count; ++i) {
    json_object* id = json::Element(ids.root(), i);
    const int row = list.AddRow(DishName(game_.session, json::WholeNumber(id)));
    list.SetCell(row, 1, json::Text(id));
  }
}

}  // namespace restaurant
