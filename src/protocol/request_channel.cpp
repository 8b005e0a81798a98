// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/request_channel.h"

#include <algorithm>
#include <utility>

#include "platform/heap.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "protocol/packet_frame.h"

namespace protocol {

RequestChannel::RequestChannel(const ChannelTraits& traits, ChannelBinding binding)
    : traits_(traits), binding_(binding) {
  socket_ = platform::Loop().CreateSocket();
  socket_->on_connected = [this] { OnConnected(); };
  socket_->on_data = [this] { OnData(); };
  if (traits_.handles_peer_close) {
    socket_->on_closed = [this] { Close(); };
  }
}

RequestChannel::~RequestChannel() {
  socket_->on_connected = nullptr;
  socket_->on_data = nullptr;
  socket_->on_closed = nullptr;
}

void RequestChannel::Close() { socket_->Close(); }

void RequestChannel::CloseIfStill(int attempt) {
  if (attempt == attempts_) Close();
}

void RequestChannel::End() {
  ended_ = true;
  Flag() = kEnded;
  Close();
}

RequestChannel::ReplyHandler RequestChannel::TakeHandler(int attempt) {
  if (handler_attempt_ != attempt) return {};
  return std::exchange(handler_, ReplyHandler());
}

bool RequestChannel::RefusedBeforeConnecting(bool retry) {
  if (!build_body) return false;
  const Body body = build_body();
  if (!body.refused()) return false;
  // A retry ends its own start, whose earlier attempt set the flag and
  // disabled the button. A first attempt leaves the flag of a start of
  // this channel still waiting as it is: that start's request is not this
  // one's, and no connection of it has been touched.
  if (retry || Flag() != kPending) Flag() = kRefused;
  if (retry && binding_.button) binding_.button->SetEnabled(true);
  if (binding_.report_refused) binding_.report_refused(traits_.name, body.reason());
  return true;
}

void RequestChannel::StartRequest() {
  platform::Button* button = binding_.button;
  for (bool retry = false;; retry = true) {
    if (ended_ || platform::StopRequested()) return;
    if (traits_.close_first) Close();
    const uint64_t started_ms = platform::TickCount();
    if (traits_.pause_first) platform::PumpWait(1000000);
    // Ended during the pause, or the program is stopping.
    if (ended_ || platform::StopRequested()) return;
    if (traits_.requires_selection &&
        (!binding_.selection || binding_.selection->current_row() == -1)) {
      return;
    }
    // A body refused as the values stand now would send nothing: no
    // connection is opened for it. (OnConnected builds it again, for a
    // value changed by a click nested in the connect.)
    if (RefusedBeforeConnecting(retry)) return;
    if (button) button->SetEnabled(false);
    if (traits_.garbage_owner && binding_.garbage_owner) {
      *binding_.garbage_owner = traits_.garbage_owner;
    }
    Flag() = kPending;

    const int attempt = ++attempts_;  // and with it a new connection
    if (!socket_->Connect(*binding_.endpoint.host, binding_.endpoint.port) &&
        socket_->LastError() != platform::kWouldBlock) {
      // Cannot even be started: give up silently, the button stays
      // disabled.
      if (!traits_.keeps_socket_when_unconnectable) Close();
      return;
    }

    // The wait also ends when the flag holds a third value: the requests
    // have been ended (the main window is going), and a start that went on
    // retrying would keep the program alive with no window left.
    platform::PumpUntil([this] { return Flag() != kPending; }, traits_.wait_limit_ms);
    if (Flag() == kDone) {
      // The reply has started to arrive; its handler closes the channel.
      if (button) button->SetEnabled(true);
      CountAttempt(attempt, started_ms, /*replied=*/true);
      return;
    }
    const bool pending = Flag() == kPending;
    Close();
    if (!pending) return;  // the flag holds something else: stop trying
    CountAttempt(attempt, started_ms, /*replied=*/false);
  }
}

uint64_t RequestChannel::MostCountedMs() const {
  constexpr uint64_t kSlackMs = 1000;
  return static_cast<uint64_t>(traits_.wait_limit_ms) + (traits_.pause_first ? 1000 : 0) + kSlackMs;
}

void RequestChannel::CountAttempt(int attempt, uint64_t started_ms, bool replied) {
  // A start nested in this one's wait took the channel over with an attempt
  // of its own; the outer attempt's reply or silence is that attempt's to
  // count.
  if (attempt != attempts_) return;
  const uint64_t now = platform::TickCount();
  const uint64_t counted = std::min(now >= started_ms ? now - started_ms : 0, MostCountedMs());
  if (replied) {
    if (reported_attempt_ == attempt) return;
    reported_attempt_ = attempt;
    const int failed = std::exchange(failed_attempts_, 0);
    const uint64_t failing = std::exchange(failing_ms_, 0);
    if (binding_.observer) {
      binding_.observer->OnAttempt({*this, false, failed, failing, started_ms, counted});
    }
    return;
  }
  ++failed_attempts_;
  failing_ms_ += counted;
  if (binding_.observer) {
    binding_.observer->OnAttempt(
        {*this, true, failed_attempts_, failing_ms_, started_ms, counted});
  }
}

void RequestChannel::OnConnected() {
  reply_bytes_ = 0;
  if (traits_.reply_kind == ReplyKind::kAccumulating) {
    chunk_decoder_.Reset();
    if (binding_.reply_buffer) binding_.reply_buffer->clear();
  }
  if (!build_body) return;
  Body body = build_body();
  if (body.refused()) {
    // The values the body would carry cannot go out as they are: changed
    // since the start checked them, by a handler nested in the connect. The
    // start waiting on this connection sees a flag that is neither "未完成"
    // nor "完成" and returns without another attempt; the button it
    // disabled comes back here, since that start returns without touching
    // it.
    Close();
    Flag() = kRefused;
    if (binding_.button) binding_.button->SetEnabled(true);
    if (binding_.report_refused) binding_.report_refused(traits_.name, body.reason());
    return;
  }
  static const std::string kNone;
  const SiteTexts site_texts{
      binding_.friend_site ? *binding_.friend_site : kNone,
      binding_.garbage_owner ? *binding_.garbage_owner : kNone,
  };
  FrameInput input;
  input.service = traits_.service;
  input.command = traits_.command;
  input.site = SiteByte(traits_.site, site_texts);
  input.body = body.text();
  handler_ = reply_handler ? reply_handler() : ReplyHandler();
  handler_attempt_ = attempts_;
  input.qq = *binding_.identity.qq;
  input.session_key = *binding_.identity.session_key;
  input.signing_key = *binding_.endpoint.signing_key;
  input.timestamp = EpochSeconds();
  const std::string frame = BuildFrame(input);
  // A send on a connection that did not come up fails without a report;
  // the caller's wait runs out and the attempt is repeated.
  if (!frame.empty()) socket_->Send(frame);
}

void RequestChannel::OnData() {
  if (traits_.reply_kind == ReplyKind::kSingle) {
    ReceiveReply();
  } else {
    ReceiveChunk();
  }
}

void RequestChannel::ReceiveReply() {
  const int attempt = attempts_;
  if (handled_attempt_ == attempt) return;  // the same reply, read already
  handled_attempt_ = attempt;
  // The data wait comes first, so whatever arrives meanwhile is read too;
  // later deliveries are lost with the close. What is in hand now is taken
  // before the pause: a start of this channel nested in the pause replaces
  // the connection, and with it whatever the old one had received.
  std::string bytes = socket_->Fetch();
  const ReplyHandler handle = TakeHandler(attempt);
  platform::PumpWait(static_cast<int64_t>(traits_.data_wait_ms) * 1000);
  if (attempt == attempts_) {
    bytes += socket_->Fetch();
    Flag() = kDone;
    Close();
  }
  // Otherwise the flag and the socket belong to the nested request now.
  // A stop cuts the data wait short: what came so far may be a part, and
  // nothing of the session is shown any more.
  if (platform::StopRequested()) return;
  if (bytes.size() > kMostReplyBytes) {
    DropTooLong(attempt, bytes);
    return;
  }
  const std::string text = platform::Utf8ToGbk(WithoutZeroBytes(bytes));
  if (handle) handle(text);
}

void RequestChannel::ReceiveChunk() {
  const int attempt = attempts_;
  if (handled_attempt_ == attempt) return;  // bytes after the end: not a second reply
  Flag() = kDone;
  std::string& buffer = *binding_.reply_buffer;
  const std::string bytes = socket_->Fetch();
  reply_bytes_ += bytes.size();
  if (reply_bytes_ > kMostReplyBytes) {
    DropTooLong(attempt, buffer);
    return;
  }
  if (!AccumulateChunk(chunk_decoder_, bytes, buffer)) return;
  handled_attempt_ = attempt;
  // The reply this handler parses is the one it completed: a start of this
  // channel nested in the pause below empties the buffer for its own reply.
  std::string json = CutJson(buffer);
  const ReplyHandler handle = TakeHandler(attempt);
  platform::PumpWait(static_cast<int64_t>(traits_.data_wait_ms) * 1000);
  CloseIfStill(attempt);
  if (handle) handle(json);
  // The reply has been parsed and shown: the one place a large reply's
  // parse peak goes back to the system (a large friend list's JSON tree is
  // many times the reply).
  const std::size_t reply_bytes = json.size();
  std::string().swap(json);
  platform::GiveBackAfterReply(reply_bytes);
}

void RequestChannel::DropTooLong(int attempt, std::string& collected) {
  handled_attempt_ = attempt;
  CloseIfStill(attempt);
  chunk_decoder_.Reset();
  const std::size_t bytes = std::max(collected.size(), reply_bytes_);
  // Its storage goes with it, and the heap it grew goes back to the system
  // as after any large reply.
  std::string().swap(collected);
  if (binding_.report_too_long) binding_.report_too_long(traits_.name);
  platform::GiveBackAfterReply(bytes);
}

}  // namespace protocol
