// "刷自己": reads the own restaurant over the channel 刷自己 and shows it —
// name, coins, level and experience, cuisine, the three dish slots, the
// ingredient figures and the staff list — chooses the dish to top up next,
// then runs the automatic upkeep on what it has just written.
//
// Re-entrancy: the reply handler runs nested inside whatever wait is in
// progress when the reply's last chunk arrives. The upkeep it ends with
// starts further requests that wait in turn; a successful ingredient
// top-up starts a new refresh whose reply is handled, nested, inside it.
// The handler has finished reading its own reply by then.
#pragma once

#include <functional>
#include <string>

#include "protocol/request_channel.h"
#include "restaurant/own_restaurant_reply.h"
#include "shell/context.h"

namespace restaurant {

inline constexpr const char* kDishInfoFailed = "获取菜品信息失败 请点【刷自己】按钮重新获取！    ";

class OwnRefresh {
 public:
  using AutomaticActions = std::function<void(const OwnRestaurantReply& reply)>;

  // Takes the channel 刷自己 over: its request body and its reply handler.
  OwnRefresh(protocol::RequestChannel& channel, shell::Context shell);
  OwnRefresh(const OwnRefresh&) = delete;
  OwnRefresh& operator=(const OwnRefresh&) = delete;

  // The click of 按钮2, the login, the patrol timer, a successful top-up.
  // Returns once the first chunk of the reply is in (the rest may still be
  // on its way), or at once when the connection cannot be started.
  void Start();

  // The upkeep run after every complete reply, once the reply is shown:
  // automation::Upkeep installs itself here (see automation/upkeep.h).
  // Empty: nothing runs.
  AutomaticActions automatic_actions;

  // {"id":1,"cid":1,"qq":"<own QQ>"}, the QQ text byte for byte.
  static protocol::Body RequestBody(const shell::SessionState& session);
  // Writes a parsed reply into the session, the window and the log, then
  // runs the upkeep.
  void Show(const OwnRestaurantReply& reply);

 private:
  protocol::RequestChannel& channel_;
  shell::Context shell_;
};

}  // namespace restaurant
