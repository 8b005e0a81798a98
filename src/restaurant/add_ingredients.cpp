#include "restaurant/add_ingredients.h"

#include <any>

#include "platform/text.h"
#include "restaurant/dish_table.h"

namespace restaurant {

AddIngredients::AddIngredients(protocol::RequestChannel& channel, shell::Context shell,
                               OwnRefresh& refresh)
    : channel_(channel), shell_(shell), refresh_(refresh) {
  channel_.build_body = [this] { return RequestBody(shell_.session); };
  // The log names the dish this request topped up: a refresh nested in the
  // wait may have chosen another one by the time the reply is handled.
  channel_.request_context = [this] { return std::any(shell_.session.待添加ID); };
  channel_.on_reply_in_context = [this](const std::string& text, const std::any& context) {
    const std::string* dish_id = std::any_cast<std::string>(&context);
    Show(TopUpSucceeded(text), dish_id ? *dish_id : shell_.session.待添加ID);
  };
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

void AddIngredients::Show(bool succeeded, const std::string& dish_id) {
  if (!succeeded) return;
  shell_.log.InsertStamped(kTopUpPrefix + DishName(shell_.session, platform::ToInt64(dish_id)) +
                           kTopUpSuffix);
  refresh_.Start();
}

}  // namespace restaurant
