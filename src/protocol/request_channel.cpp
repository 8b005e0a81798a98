#include "protocol/request_channel.h"

#include "platform/pump.h"
#include "platform/text.h"
#include "protocol/packet_frame.h"

namespace protocol {

std::string CutJson(std::string_view text) {
  const std::size_t first = text.find('{');
  const std::size_t last = text.rfind('}');
  if (first == std::string_view::npos || last == std::string_view::npos || last < first) return {};
  return std::string(text.substr(first, last - first + 1));
}

std::string WithoutZeroBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    if (c != '\0') out.push_back(c);
  }
  return out;
}

namespace {
constexpr std::string_view kEndMarker("}\x05\x06", 3);
}

RequestChannel::RequestChannel(const ChannelTraits& traits, app::SessionState& session,
                               const app::Settings& settings, platform::Window& window)
    : traits_(traits), session_(session), settings_(settings) {
  if (traits_.button) button_ = window.FindAs<platform::Button>(traits_.button);
  if (traits_.selection) selection_ = window.FindAs<platform::ListView>(traits_.selection);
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

void RequestChannel::End() {
  ended_ = true;
  Flag() = kEnded;
  Close();
}

void RequestChannel::StartRequest() {
  for (;;) {
    if (ended_) return;
    if (traits_.close_first) Close();
    if (traits_.pause_first) platform::PumpWait(1000000);
    if (ended_) return;  // ended during the pause
    if (traits_.selection && (!selection_ || selection_->current_row() == -1)) return;
    if (button_) button_->SetEnabled(false);
    if (traits_.garbage_owner) session_.垃圾类型 = traits_.garbage_owner;
    Flag() = app::kPending;

    ++attempts_;
    if (!socket_->Connect(session_.server_host, settings_.server_port) &&
        socket_->LastError() != platform::kWouldBlock) {
      // Cannot even be started: give up silently, the button stays
      // disabled. The own refresh leaves its socket as it is.
      if (std::string_view(traits_.name) != "刷自己") Close();
      return;
    }

    // The wait also ends when the flag holds a third value: the requests
    // have been ended (the main window is going), and a start that went on
    // retrying would keep the program alive with no window left.
    platform::PumpUntil([this] { return Flag() != app::kPending; }, traits_.wait_limit_ms);
    if (Flag() == app::kDone) {
      // The reply has started to arrive; its handler closes the channel.
      if (button_) button_->SetEnabled(true);
      return;
    }
    const bool pending = Flag() == app::kPending;
    Close();
    if (!pending) return;  // the flag holds something else: stop trying
  }
}

void RequestChannel::OnConnected() {
  if (traits_.reply_kind == ReplyKind::kAccumulating) {
    raw_reply_.clear();
    (session_.*(traits_.buffer)).clear();
  }
  if (!build_body) return;
  FrameInput input;
  input.service = traits_.service;
  input.command = traits_.command;
  input.site = SiteByte(traits_.site, session_);
  input.body = build_body();
  input.qq = session_.我的求求;
  input.session_key = session_.加密;
  input.signing_key = settings_.signing_key;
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
  // The data wait comes first, so whatever arrives meanwhile is read too;
  // later deliveries are lost with the close.
  platform::PumpWait(static_cast<int64_t>(traits_.data_wait_ms) * 1000);
  Flag() = app::kDone;
  const std::string text = platform::Utf8ToGbk(WithoutZeroBytes(socket_->Fetch()));
  Close();
  if (on_reply) on_reply(text);
}

void RequestChannel::ReceiveChunk() {
  Flag() = app::kDone;
  raw_reply_ += WithoutZeroBytes(socket_->Fetch());
  std::string& buffer = session_.*(traits_.buffer);
  buffer = platform::Utf8ToGbk(raw_reply_);
  if (buffer.find(kEndMarker) == std::string::npos) return;
  platform::PumpWait(static_cast<int64_t>(traits_.data_wait_ms) * 1000);
  Close();
  // Read the buffer after the pause: a nested start of this channel during
  // the pause owns it now, and what it holds is what gets parsed.
  const std::string json = CutJson(session_.*(traits_.buffer));
  if (on_reply) on_reply(json);
}

}  // namespace protocol
