#include "restaurant/add_ingredients.h"

#include "platform/text.h"
#include "restaurant/dish_table.h"

namespace restaurant {

AddIngredients::AddIngredients(protocol::RequestChannel& channel, shell::Context shell,
                               std::function<void()> refresh)
    : channel_(channel), shell_(shell), refresh_(std::move(refresh)) {
  channel_.build_body = [this] { return RequestBody(shell_.session); };
  channel_.on_reply = [this](const std::string& text) { Show(TopUpSucceeded(text)); };
}

void AddIngredients::Start() {
  const shell::SessionState& s = shell_.session;
  if (!ChooseTopUp(s.待添加ID, s.待添加数量, s.我的等级)) return;
  channel_.StartRequest();
}

std::string AddIngredients::RequestBody(const shell::SessionState& session) {
  const int64_t n = PortionLimit(session.我的等级) - platform::ToInt64(session.待添加数量);
  return R"({"uin":")" + session.我的求求 + R"(","nf":0,"n":)" + platform::IntText(n) +
         R"(,"id":1,"did":)" + session.待添加ID + R"(,"pos":0})";
}

void AddIngredients::Show(bool succeeded) {
  if (!succeeded) return;
  const shell::SessionState& s = shell_.session;
  shell_.log.InsertStamped(kTopUpPrefix + DishName(s, platform::ToInt64(s.待添加ID)) +
                           kTopUpSuffix);
  if (refresh_) refresh_();
}

}  // namespace restaurant
