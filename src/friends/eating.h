// SPDX-License-Identifier: GPL-3.0-or-later
// "蹭饭": a meal at the restaurant of the friend being visited, over the
// channel 蹭饭 (按钮7 is disabled while it is pending). A meal that took
// portions logs a line and adds its value to today's coins.
//
// Re-entrancy: the start returns once the single reply has been handled
// (inside its wait), so the friend visit that eats goes on with its pause
// and its garbage only after the log line and the coins are written. The
// log line names the friend the body was built for.
#pragma once

#include <string>

#include "friends/meal_reply.h"
#include "protocol/body_writer.h"
#include "protocol/request_channel.h"
#include "shell/context.h"

namespace friends {

// The line of a meal whose figures the game's types cannot hold (the
// date-time text follows it).
std::string MealRefusedLine(const std::string& friend_name, const MealReply& meal);

class Eating {
 public:
  // Takes the channel 蹭饭 over.
  Eating(protocol::RequestChannel& channel, shell::Context shell);
  Eating(const Eating&) = delete;
  Eating& operator=(const Eating&) = delete;

  // 按钮7 and the friend visit. The body names the friend that 标签11
  // holds when the connection is up; before any visit it holds no QQ
  // number, and nothing is sent.
  void Start();

  // The friend cleaning's body: {"fuin":"<标签11>","ruin":"0","x":0,
  // "uin":"<我的求求>","y":1}
  static protocol::Body RequestBody(const shell::SessionState& session);
  void Show(const MealReply& meal, const std::string& friend_name);

 private:
  protocol::RequestChannel& channel_;
  shell::Context shell_;
};

}  // namespace friends
