// SPDX-License-Identifier: GPL-3.0-or-later
// One kind of request to the game server: one TCP connection per request,
// a completion flag, a wait with a limit and endless retry.
//
// Re-entrancy: every wait here pumps the event loop, so reply handlers of
// this and other channels, timer ticks and clicks run nested inside
// StartRequest and inside the data handler's pause. A channel may even be
// started again while its own start is still waiting, or while its reply
// handler pauses; the second start takes the channel over with a
// connection of its own, and both starts end when the flag reads "完成".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/controls.h"
#include "platform/socket.h"
#include "protocol/body_writer.h"
#include "protocol/channel_traits.h"
#include "protocol/reply_text.h"

namespace protocol {

inline constexpr const char* kPending = "未完成";
inline constexpr const char* kDone = "完成";
// The flag of a start whose body was refused: it ends that start.
inline constexpr const char* kRefused = "未发送";

// The longest reply a channel takes, counted in the bytes received. The
// longest the game sends is a friend list, some 80 bytes per friend: a list
// of 5000 is under half a MiB. Like an HTTP body (web/transfer.h), a reply
// past 8 MiB is no reply of the game; collected without a bound it would
// hold the memory of whatever a server sends, for the rest of the session.
inline constexpr std::size_t kMostReplyBytes = 8 * 1024 * 1024;

// Where a channel connects and who its frames speak for. The texts are read
// when each frame is built, so they may change between requests.
struct Endpoint {
  const std::string* host = nullptr;
  uint16_t port = 0;
  const std::string* signing_key = nullptr;
};
struct Identity {
  const std::string* qq = nullptr;           // decimal text
  const std::string* session_key = nullptr;  // the login's session key
};

class RequestChannel;

// How a channel's attempts are going, told after each attempt that got no
// reply and after every reply. Attempts fail in one way on the wire: no
// reply byte before the wait limit, whether nothing answered, the
// connection was refused or the server closed it first.
struct AttemptReport {
  const RequestChannel& channel;
  bool failed;          // false: a reply came after `failed_attempts` failures
  int failed_attempts;  // in a row, this one included (0: a reply after none)
  // How long the run of failed attempts has really been trying, in
  // program-clock ticks. Each attempt counts at most its pause and its wait
  // limit (and a second of slack): an attempt whose wait sat frozen under a
  // longer wait nested above it (a friend scan under a waiting refresh)
  // was not failing all that time, it was not even running.
  uint64_t failing_ms;
  // The tick at which this attempt started, and its share of failing_ms.
  uint64_t started_ms;
  uint64_t counted_ms;
};

// Told on the GUI thread from inside StartRequest, between two attempts: it
// must neither pump events nor start a request (the next attempt would wait
// for it); whatever takes longer it posts for later.
class ChannelObserver {
 public:
  virtual ~ChannelObserver() = default;
  virtual void OnAttempt(const AttemptReport& report) = 0;
};

// What a channel works on, handed over by its owner. Every pointer must
// outlive the channel.
struct ChannelBinding {
  std::string* flag = nullptr;               // completion flag: "未完成" / "完成"
  std::string* reply_buffer = nullptr;       // accumulating channels: the decoded reply
  platform::Button* button = nullptr;        // disabled while pending; may be none
  platform::ListView* selection = nullptr;   // channels that need a current row
  std::string* garbage_owner = nullptr;      // 垃圾类型: written at a start, read by site rules
  const std::string* friend_site = nullptr;  // 类型: read by site rules
  Endpoint endpoint;
  Identity identity;
  ChannelObserver* observer = nullptr;  // may be none
  // Told once for every body the owner refused (the channel's name, which
  // member and why); nothing was sent. May be empty.
  std::function<void(const char* channel, const std::string& reason)> report_refused;
  // Told once for every reply dropped for passing kMostReplyBytes (the
  // channel's name); nothing of it was handed over. May be empty.
  std::function<void(const char* channel)> report_too_long;
};

class RequestChannel {
 public:
  RequestChannel(const ChannelTraits& traits, ChannelBinding binding);
  ~RequestChannel();
  RequestChannel(const RequestChannel&) = delete;
  RequestChannel& operator=(const RequestChannel&) = delete;

  const ChannelTraits& traits() const { return traits_; }
  const char* name() const { return traits_.name; }
  const ChannelBinding& binding() const { return binding_; }

  // The handler of one request's reply. It holds what that request was
  // built with (the friend visited, the dish topped up), so the reply is
  // handled for its own request: the reply handler runs nested inside
  // whatever wait is in progress, and a click or a timer nested in the data
  // wait may have started another request of the same kind meanwhile, which
  // the session then names.
  using ReplyHandler = std::function<void(const std::string& reply)>;

  // The owning operation's request body (compact JSON), computed when the
  // connection is up. Without it nothing is sent. A refused body sends
  // nothing either and ends the start it belongs to: retrying would only
  // build the same refusal again. It is also built once before each
  // connect, so that a body refused already opens no connection.
  std::function<Body()> build_body;
  // The handler of the reply to the request being built, made right after
  // build_body for the same attempt (see Bind below, which sets both). It
  // gets the decoded reply text for a single channel, the JSON text
  // (CutJson of the whole reply) for an accumulating one. Always the reply
  // of the connection that completed, even when a later start of this
  // channel has begun meanwhile. Empty: replies are read and dropped. One
  // slot: a wrapper (a test watching replies) sees every reply.
  std::function<ReplyHandler()> reply_handler;

  // The caller side: start options, flag "未完成", connect, wait up to the
  // limit pumping events, retry without end. Returns when the reply has
  // started to arrive, or when the connection cannot even be started, or
  // when a required list row is missing, or at once once the program is
  // stopping (platform::StopRequested): after a stop nothing new goes out.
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
  // Attempts in a row that got no reply (0 while it works).
  int failed_attempts() const { return failed_attempts_; }
  // Whether the channel's socket is open (see AsyncSocket::IsOpen).
  bool open() const { return socket_->IsOpen(); }

 private:
  std::string& Flag() { return *binding_.flag; }
  void OnConnected();
  void OnData();
  void ReceiveReply();
  void ReceiveChunk();
  // Ends `attempt`, whose reply has passed kMostReplyBytes: the connection
  // closes, later bytes are no reply, and what was collected is freed.
  void DropTooLong(int attempt, std::string& collected);
  // Builds the body as the values stand before connecting; a refused one
  // is reported and ends the start (see StartRequest). `retry`: an attempt
  // of this start has gone before.
  bool RefusedBeforeConnecting(bool retry);
  // Closes the channel only while `attempt` is still its latest: a handler
  // that pauses must not cut off the request a nested start has begun
  // meanwhile (each attempt is a connection of its own).
  void CloseIfStill(int attempt);
  // Counts how attempt `attempt`, begun at tick `started_ms`, ended.
  void CountAttempt(int attempt, uint64_t started_ms, bool replied);
  // The most an attempt counts as failing time (see AttemptReport).
  uint64_t MostCountedMs() const;
  // The handler made for `attempt`'s request (none for any other).
  ReplyHandler TakeHandler(int attempt);

  const ChannelTraits& traits_;
  ChannelBinding binding_;
  std::unique_ptr<platform::AsyncSocket> socket_;
  // The last attempt whose reply was handed over: later bytes of it
  // (arriving during the data wait) are not a second reply.
  int handled_attempt_ = 0;
  // An accumulating channel decodes each chunk once, as it arrives; a
  // character split between two chunks waits here for its other half.
  ChunkDecoder chunk_decoder_;
  // Bytes received for the latest attempt's reply.
  std::size_t reply_bytes_ = 0;
  // Attempts made so far; the latest one owns the socket, the flag and the
  // reply buffer.
  int attempts_ = 0;
  // reply_handler's result for the attempt that made it.
  ReplyHandler handler_;
  int handler_attempt_ = 0;
  bool ended_ = false;
  // The current run of attempts without a reply, and the time it has
  // counted (see AttemptReport::failing_ms).
  int failed_attempts_ = 0;
  uint64_t failing_ms_ = 0;
  // The last attempt whose reply has been reported.
  int reported_attempt_ = 0;
};

// Binds an operation to `channel`: `build` makes each request's body,
// `context` what that request is about, made right after the body for the
// same attempt, and `show` handles the request's reply with the context it
// was built with, never with what the session holds by then.
template <class Context>
void Bind(RequestChannel& channel, std::function<Body()> build, std::function<Context()> context,
          std::function<void(const std::string& reply, const Context& context)> show) {
  channel.build_body = std::move(build);
  channel.reply_handler = [context = std::move(context), show = std::move(show)] {
    return RequestChannel::ReplyHandler(
        [made = context(), show](const std::string& reply) { show(reply, made); });
  };
}

// The same for a request whose reply needs nothing of the request.
inline void Bind(RequestChannel& channel, std::function<Body()> build,
                 std::function<void(const std::string& reply)> show) {
  channel.build_body = std::move(build);
  channel.reply_handler = [show = std::move(show)] { return RequestChannel::ReplyHandler(show); };
}

}  // namespace protocol
