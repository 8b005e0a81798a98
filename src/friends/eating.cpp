// SPDX-License-Identifier: GPL-3.0-or-later
#include "friends/eating.h"

#include "friends/cleaning.h"
#include "game/today.h"
#include "shell/log_texts.h"

namespace friends {

Eating::Eating(protocol::RequestChannel& channel, shell::Context shell)
    : channel_(channel), shell_(shell) {
  // The log line names the friend the meal was asked of.
  protocol::Bind<std::string>(
      channel_, [this] { return RequestBody(shell_.session); },
      [this] { return shell_.session.标签6; },
      [this](const std::string& text, const std::string& friend_name) {
        Show(ParseMealReply(text), friend_name);
      });
}

void Eating::Start() { channel_.StartRequest(); }

protocol::Body Eating::RequestBody(const shell::SessionState& s) {
  return WriteBody(kVisitedFriendBody, s);
}

void Eating::Show(const MealReply& meal, const std::string& friend_name) {
  if (meal.portions_whole && meal.portions <= 0) return;  // nothing taken
  if (!meal.figures_whole) {
    // Something was answered, but not in figures the game's types hold:
    // said as sent, counted nowhere (the line is no meal's line).
    shell_.log.InsertStamped(MealRefusedLine(friend_name, meal));
    return;
  }
  shell::SessionState& s = shell_.session;
  shell_.log.InsertStamped(shell::FormatLine(shell::LineKind::kMeal,
                                              {friend_name, meal.portions_text, meal.value_text}));
  s.今金币 = game::AddToToday(s.今金币, meal.value);
  shell_.window.今金币.SetText(s.今金币);
}

std::string MealRefusedLine(const std::string& friend_name, const MealReply& meal) {
  return "到好友" + friend_name + "蹭饭的回应数目无法使用（份数" + meal.portions_text + "，价值" +
         meal.value_text + "），不计入今日金币   ";
}

}  // namespace friends
