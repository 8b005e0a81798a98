// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <vector>

#include "protocol/request_channel.h"
#include "restaurant/own_restaurant_reply.h"
#include "shell/context.h"

namespace restaurant {

inline constexpr const char* kDishInfoFailed = "获取菜品信息失败 请点【刷自己】按钮重新获取！    ";

// The dishes a chain of top-ups has topped up so far. A top-up the server
// accepts starts a refresh, whose upkeep may top up again: the chain travels
// with each of these requests (and comes back with its reply), so that the
// upkeep knows which dishes its refresh's chain has paid for already, however
// late that refresh's reply completes.
using TopUpChain = std::vector<std::string>;

class OwnRefresh {
 public:
  using AutomaticActions =
      std::function<void(const OwnRestaurantReply& reply, const TopUpChain& chain)>;

  // Takes the channel 刷自己 over: its request body and its reply handler.
  OwnRefresh(protocol::RequestChannel& channel, shell::Context shell);
  OwnRefresh(const OwnRefresh&) = delete;
  OwnRefresh& operator=(const OwnRefresh&) = delete;

  // The click of 按钮2, the login, the patrol timer, a successful top-up.
  // Returns once the first chunk of the reply is in (the rest may still be
  // on its way), or at once when the connection cannot be started.
  // `chain`: the top-ups that led to this refresh (none for the others).
  void Start(TopUpChain chain = {});

  // The upkeep run after every complete reply, once the reply is shown,
  // with the chain its request was started in: app::Operations sets it to
  // automation::Upkeep::Run. Empty: nothing runs.
  AutomaticActions automatic_actions;

  // {"id":1,"cid":1,"qq":"<own QQ>"}, the QQ text byte for byte.
  static protocol::Body RequestBody(const shell::SessionState& session);
  // Writes a parsed reply into the session, the window and the log, then
  // runs the upkeep.
  void Show(const OwnRestaurantReply& reply, const TopUpChain& chain = {});

 private:
  protocol::RequestChannel& channel_;
  shell::Context shell_;
  // The chain of the start in progress, taken into the request when its
  // body is built; a start nested in its wait sets its own and puts this
  // one back when it returns.
  TopUpChain starting_chain_;
};

}  // namespace restaurant
