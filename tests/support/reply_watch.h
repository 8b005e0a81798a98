// SPDX-License-Identifier: GPL-3.0-or-later
// A test watching a channel's replies as its owner handles them.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "protocol/request_channel.h"

namespace test_support {

// From the next request of `channel` on, `watch(reply, handle)` runs in
// place of the owner's handler of each reply; `handle(reply)` is the
// owner's handler (with the context its request was built with), for the
// watch to call when it likes.
inline void WatchReplies(protocol::RequestChannel& channel,
                         std::function<void(const std::string& reply,
                                            const protocol::RequestChannel::ReplyHandler& handle)>
                             watch) {
  using Handler = protocol::RequestChannel::ReplyHandler;
  channel.reply_handler = [make = std::move(channel.reply_handler), watch = std::move(watch)] {
    Handler own = make ? make() : Handler([](const std::string&) {});
    return Handler([own = std::move(own), watch](const std::string& reply) { watch(reply, own); });
  };
}

}  // namespace test_support
