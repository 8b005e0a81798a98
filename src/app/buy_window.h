// SPDX-License-Identifier: GPL-3.0-or-later
// The buy-ingredients window of one session: created by the recipe
// double-click, run modally over the main window, and gone with its two
// channels when the user closes it or the session ends.
#pragma once

#include <functional>
#include <memory>

#include "app/game.h"
#include "protocol/request_channel.h"
#include "restaurant/buy_ingredients.h"
#include "restaurant/buy_ingredients_window.h"

namespace app {

// The window's two channels, bound to their session flags, the window's
// buttons, the game server and the signed-in identity.
struct BuyChannels {
  BuyChannels(shell::SessionState& session, const shell::Settings& settings,
              shell::OperationsLog& log, restaurant::BuyIngredientsWindow& window,
              protocol::ChannelObserver* watch);
  protocol::RequestChannel 购买食材;
  protocol::RequestChannel 农场作物;
  // Ends both (see RequestChannel::End): a start still waiting or retrying
  // returns, and no later start goes out.
  void EndAll();
};

class BuyWindowHost {
 public:
  explicit BuyWindowHost(Game& game);
  ~BuyWindowHost();
  BuyWindowHost(const BuyWindowHost&) = delete;
  BuyWindowHost& operator=(const BuyWindowHost&) = delete;

  // Opens the window for the recipe list's current row and runs it modally:
  // returns once it is closed. Without a current row there is no recipe to
  // buy and nothing opens. A second call while one is open does nothing.
  void Open();
  // The session ends: an open window is destroyed, which ends its channels.
  void End();

  // The open window, or nullptr.
  restaurant::BuyIngredientsWindow* window();

  // Called with each new window (the GUI backend renders it). May be empty.
  std::function<void(platform::Window&)> window_created;
  // Called once the window is up and its farm-crop request has returned
  // (tests drive the modal window from here). May be empty.
  std::function<void()> on_ready;

 private:
  struct Open_;
  Game& game_;
  std::unique_ptr<Open_> open_;
};

}  // namespace app
