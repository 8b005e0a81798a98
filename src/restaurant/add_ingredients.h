// SPDX-License-Identifier: GPL-3.0-or-later
// "添加食材": tops up the dish the own refresh chose (待添加ID) to the
// portion limit of the player's level, over the channel 加食材; a top-up
// that the server accepts is logged and followed by a new own refresh.
//
// Re-entrancy: the reply is handled inside the start's wait, and the
// refresh it starts runs its own upkeep, which may top up again, nested
// here. The nesting ends with the first refresh that does not top up.
#pragma once

#include <string>

#include "protocol/request_channel.h"
#include "restaurant/ingredients_reply.h"
#include "restaurant/own_refresh.h"
#include "shell/context.h"

namespace restaurant {

class AddIngredients {
 public:
  // Takes the channel 加食材 over; a top-up the server accepts starts
  // `refresh`.
  AddIngredients(protocol::RequestChannel& channel, shell::Context shell, OwnRefresh& refresh);
  AddIngredients(const AddIngredients&) = delete;
  AddIngredients& operator=(const AddIngredients&) = delete;

  // The click of 按钮8 and the upkeep. Returns once the reply has been
  // handled, or at once when the connection cannot be started. Sends
  // nothing when there is no dish to top up or it is already full (see
  // ChooseTopUp): the server would be asked for no dish or for a negative
  // count.
  // `chain`: the top-ups whose refreshes led here (none for 按钮8); a
  // success starts the refresh with this dish added to it.
  void Start(TopUpChain chain = {});

  // {"uin":"<QQ>","nf":0,"n":N,"id":1,"did":<待添加ID>,"pos":0}, read when
  // the connection is up. Refused when ChooseTopUp would not top up now:
  // a refresh nested in the start's pauses may have changed the slot since
  // Start looked.
  static protocol::Body RequestBody(const shell::SessionState& session);
  // What one top-up request was for: the dish, and the chain it belongs to.
  struct TopUpRequest {
    std::string dish_id;
    TopUpChain chain;
  };
  void Show(bool succeeded, const TopUpRequest& request);

 private:
  protocol::RequestChannel& channel_;
  shell::Context shell_;
  OwnRefresh& refresh_;
  // The chain of the start in progress (see OwnRefresh::starting_chain_).
  TopUpChain starting_chain_;
};

}  // namespace restaurant
