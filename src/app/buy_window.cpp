// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/buy_window.h"

#include "app/main_channels.h"

namespace app {

using protocol::ChannelId;
using protocol::Traits;

BuyChannels::BuyChannels(shell::SessionState& s, const shell::Settings& settings,
                         shell::OperationsLog& log, restaurant::BuyIngredientsWindow& w,
                         protocol::ChannelObserver* watch)
    : 购买食材(Traits(ChannelId::购买食材),
               [&] {
                 protocol::ChannelBinding b = CommonBinding(s, settings, log, watch);
                 b.flag = &s.购买食材超时;
                 b.button = &w.购买;
                 return b;
               }()),
      农场作物(Traits(ChannelId::农场作物), [&] {
        protocol::ChannelBinding b = CommonBinding(s, settings, log, watch);
        b.flag = &s.农场作物超时;
        b.button = &w.农场作物1;
        return b;
      }()) {}

void BuyChannels::EndAll() {
  购买食材.End();
  农场作物.End();
}

struct BuyWindowHost::Open_ {
  Open_(Game& game)
      : channels(game.session, game.settings, game.log, window, &game.watch),
        operation(channels.农场作物, channels.购买食材, game.context(), window) {}
  restaurant::BuyIngredientsWindow window;
  BuyChannels channels;
  restaurant::BuyIngredients operation;
  // Starts the farm-crop request from inside the modal loop, once the
  // window is up.
  platform::Timer opening{"opening"};
};

BuyWindowHost::BuyWindowHost(Game& game) : game_(game) {}
BuyWindowHost::~BuyWindowHost() { End(); }

restaurant::BuyIngredientsWindow* BuyWindowHost::window() {
  return open_ ? &open_->window : nullptr;
}

void BuyWindowHost::Open() {
  if (open_) return;
  if (game_.window.超级列表框6.current_row() == -1) {
    game_.window.显示标签.SetText("");
    return;
  }
  open_ = std::make_unique<Open_>(game_);
  Open_& o = *open_;
  o.window.ForDish(game_.window.超级列表框6.Cell(game_.window.超级列表框6.current_row(), 0));
  // Practice mode's mark, as on the program's other windows.
  if (const std::string& mark = game_.connection.title_mark(); !mark.empty()) {
    o.window.SetTitle(o.window.title() + " " + mark);
  }
  o.window.农场作物1.on_click = [&o] { o.operation.GetBuyableCount(); };
  o.window.购买.on_click = [&o] { o.operation.Buy(); };
  o.window.on_destroy = [&o] {
    o.opening.SetPeriod(0);
    o.channels.EndAll();
  };
  o.operation.Created();
  if (window_created) window_created(o.window);
  o.opening.on_tick = [this, &o] {
    o.opening.SetPeriod(0);
    o.operation.GetBuyableCount();
    if (on_ready && !o.window.destroyed()) on_ready();
  };
  o.opening.SetPeriod(1);
  o.window.RunModal();
  // Closed (destroyed) or hidden: either way it goes now, and a rendering
  // must see Destroy() before the model is deleted. Every handler of the
  // window ran inside RunModal's loop, so none is still on the stack.
  o.window.Destroy();
  open_.reset();
}

void BuyWindowHost::End() {
  if (open_) open_->window.Destroy();
}

}  // namespace app
