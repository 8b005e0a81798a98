#include "friends/eating.h"

#include "game/today.h"

namespace friends {

Eating::Eating(protocol::RequestChannel& channel, shell::Context shell)
    : channel_(channel), shell_(shell) {
  channel_.build_body = [this] { return RequestBody(shell_.session); };
  channel_.on_reply = [this](const std::string& text) { Show(ParseMealReply(text)); };
}

void Eating::Start() { channel_.StartRequest(); }

std::string Eating::RequestBody(const shell::SessionState& s) {
  return R"({"fuin":")" + s.标签11 + R"(","ruin":"0","x":0,"uin":")" + s.我的求求 + R"(","y":1})";
}

void Eating::Show(const MealReply& meal) {
  if (meal.portions <= 0) return;
  shell::SessionState& s = shell_.session;
  shell_.log.InsertStamped("成功到好友" + s.标签6 + "打包" + meal.portions_text + "份饭菜，价值" +
                           meal.value_text + "大洋   ");
  s.今金币 = game::AddToToday(s.今金币, meal.value);
  shell_.window.今金币.SetText(s.今金币);
}

}  // namespace friends
