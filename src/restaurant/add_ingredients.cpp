#include "restaurant/add_ingredients.h"

#include "platform/text.h"
#include "restaurant/dish_table.h"

namespace restaurant {

AddIngredients::AddIngredients(protocol::RequestChannel& channel, shell::Context shell,
                               OwnRefresh& refresh)
    : channel_(channel), shell_(shell), refresh_(refresh) {
  channel_.build_body = [this] { return RequestBody(shell_.session); };
  channel_.on_reply = [this](const std::string& text) { Show(TopUpSucceeded(text)); };
}

void AddIngredients::Start() {
  const shell::SessionState& s = shell_.session;
  if (!ChooseTopUp(s.待添加ID, s.待添加数量, s.我的等级)) return;
  channel_.StartRequest();
}

protocol::Body AddIngredients::RequestBody(const shell::SessionState& session) {
  constexpr protocol::NumberRange kPositive{.min = 1};
  return protocol::BodyWriter()
      .Text("uin", session.我的求求)
      .Number("nf", 0)
      .Number("n", TopUpPortions(session.待添加数量, session.我的等级), kPositive)
      .Number("id", 1)
      .Number("did", session.待添加ID, kPositive)
      .Number("pos", 0)
      .Finish();
}

void AddIngredients::Show(bool succeeded) {
  if (!succeeded) return;
  const shell::SessionState& s = shell_.session;
  shell_.log.InsertStamped(kTopUpPrefix + DishName(s, platform::ToInt64(s.待添加ID)) +
                           kTopUpSuffix);
  refresh_.Start();
}

}  // namespace restaurant
