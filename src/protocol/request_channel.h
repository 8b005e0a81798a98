// One kind of request to the game server: one TCP connection per request,
// a completion flag in the session, a wait with a limit and endless retry.
//
// Re-entrancy: every wait here pumps the event loop, so reply handlers of
// this and other channels, timer ticks and clicks run nested inside
// StartRequest and inside the data handler's pause. A channel may even be
// started again while its own start is still waiting; the second start takes
// the one socket over, as the game's own client does, and both starts end
// when the flag reads "完成".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/session_state.h"
#include "app/settings.h"
#include "platform/controls.h"
#include "platform/socket.h"
#include "protocol/channel_traits.h"

namespace protocol {

// The JSON text in a decoded reply: from its first "{" to its last "}";
// empty when there is no such pair in that order.
std::string CutJson(std::string_view text);

// Removes every 00 byte.
std::string WithoutZeroBytes(std::string_view bytes);

class RequestChannel {
 public:
  // `window` is the window holding the channel's button and selection list.
  RequestChannel(const ChannelTraits& traits, app::SessionState& session,
                 const app::Settings& settings, platform::Window& window);
  ~RequestChannel();
  RequestChannel(const RequestChannel&) = delete;
  RequestChannel& operator=(const RequestChannel&) = delete;

  const ChannelTraits& traits() const { return traits_; }
  const char* name() const { return traits_.name; }

  // The owning operation's request body (compact JSON), computed when the
  // connection is up. Without it nothing is sent.
  std::function<std::string()> build_body;
  // The owning operation's parser: the decoded reply text for a single
  // channel, the JSON text (CutJson of the whole reply) for an accumulating
  // one.
  std::function<void(const std::string&)> on_reply;

  // The caller side: start options, flag "未完成", connect, wait up to the
  // limit pumping events, retry without end. Returns when the reply has
  // started to arrive, or when the connection cannot even be started, or
  // when a required list row is missing.
  void StartRequest();

  void Close();

  // Ends the channel for good: the flag takes a value that is neither
  // "未完成" nor "完成", so a start waiting on it (however deeply nested)
  // returns, the socket is closed, and every later start returns at once.
  // For the end of the session.
  void End();
  static constexpr const char* kEnded = "";

  // How many connection attempts StartRequest has made (for diagnostics
  // and tests).
  int attempts() const { return attempts_; }

 private:
  std::string& Flag() { return session_.*(traits_.flag); }
  void OnConnected();
  void OnData();
  void ReceiveReply();
  void ReceiveChunk();

  const ChannelTraits& traits_;
  app::SessionState& session_;
  const app::Settings& settings_;
  platform::Button* button_ = nullptr;
  platform::ListView* selection_ = nullptr;
  std::unique_ptr<platform::AsyncSocket> socket_;
  // Raw reply bytes of an accumulating channel so far. The whole reply is
  // decoded again at every chunk, so a character split across two chunks is
  // not lost.
  std::string raw_reply_;
  int attempts_ = 0;
  bool ended_ = false;
};

}  // namespace protocol
