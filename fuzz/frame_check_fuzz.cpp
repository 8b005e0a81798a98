// The practice world's frame checker on arbitrary bytes, and on frames the
// client's BuildFrame signs from fuzzed request values. Each input is used
// both ways: as the frame itself, and as the values of a built frame.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ladlewise_sim/frame.h"
#include "ladlewise_sim/request_table.h"
#include "platform/text.h"
#include "protocol/packet_frame.h"
#include "fuzz_check.h"

namespace {

constexpr char kSigningKey[] = "ladlewise-practice-signing-key-1";
constexpr uint32_t kPlayerQq = 123456789;
constexpr char kSessionKey[] = "@AbCdEfGhI";

// A checked frame is either a request or a reason, never both or neither;
// a request is made of the frame's own bytes.
void CheckVerdict(std::string_view frame, const sim::FrameCheck& check) {
  FUZZ_CHECK(check.ok() == check.violation.empty());
  if (!check.ok()) return;
  const sim::Request& r = *check.request;
  FUZZ_CHECK(r.frame == frame);
  FUZZ_CHECK(r.signature_ok);
  FUZZ_CHECK(r.service == static_cast<uint8_t>(frame[5]));
  FUZZ_CHECK(r.command == static_cast<uint8_t>(frame[9]));
  FUZZ_CHECK(frame.size() == 30u + static_cast<uint8_t>(frame[27]));
  FUZZ_CHECK(sim::FrameEnds(frame));
  const sim::RequestInfo& info = sim::InfoOf(r.kind);
  FUZZ_CHECK(info.service == r.service && info.command == r.command && (info.sites & r.site));
  FUZZ_CHECK(r.channel == info.channel);
  FUZZ_CHECK(r.fields.size() == info.keys.size());
  FUZZ_CHECK(32 + r.session_key.size() + 4 + 32 + r.body.size() + 2 == frame.size());
}

void CheckRawFrame(std::string_view frame) {
  sim::FrameEnds(frame);
  sim::CheckContext any;
  any.signing_key = kSigningKey;
  CheckVerdict(frame, sim::CheckFrame(frame, any));

  sim::CheckContext player;
  player.signing_key = kSigningKey;
  player.player_qq = kPlayerQq;
  CheckVerdict(frame, sim::CheckFrame(frame, player));

  sim::CheckContext issued;
  issued.signing_key = kSigningKey;
  issued.sessions.insert({kPlayerQq, kSessionKey});
  CheckVerdict(frame, sim::CheckFrame(frame, issued));
}

// Text a request value may carry as it stands: printable ASCII without the
// quote and the backslash, which the client never escapes.
std::string PlainText(FuzzedDataProvider& in, std::size_t max_length) {
  std::string text = in.ConsumeRandomLengthString(max_length);
  for (char& c : text) {
    c = static_cast<char>(0x20 + static_cast<unsigned char>(c) % 0x5F);
    if (c == '"' || c == '\\') c = '_';
  }
  return text;
}

// A JSON number as the client writes it: an optional minus, then "0" or
// digits without a leading zero.
std::string NumberText(FuzzedDataProvider& in) {
  const int64_t value = in.ConsumeIntegral<int64_t>();
  return std::to_string(in.ConsumeBool() ? value % 100000 : value);
}

struct Body {
  std::string text;
  bool well_formed;  // a body of its request as the client writes it
};

// Either the keys of the chosen request in order, with fixed values kept or
// not, or free text.
Body MakeBody(FuzzedDataProvider& in, const sim::RequestInfo& info) {
  if (in.ConsumeBool()) return {in.ConsumeRandomLengthString(160), false};
  std::string body = "{";
  bool well_formed = true;
  for (const sim::BodyKey& key : info.keys) {
    if (body.size() > 1) body += ',';
    body += std::string("\"") + key.name + "\":";
    std::string value;
    if (key.fixed != nullptr && in.ConsumeBool()) {
      value = key.fixed;
    } else if (in.ConsumeIntegralInRange(0, 7) == 0) {
      value = in.ConsumeRandomLengthString(24);  // anything at all
      well_formed = false;
    } else {
      value = key.type == sim::JsonType::kNumber ? NumberText(in) : PlainText(in, 16);
      if (key.fixed != nullptr && value != key.fixed) well_formed = false;
    }
    body += key.type == sim::JsonType::kString ? "\"" + value + "\"" : value;
  }
  return {body + "}", well_formed};
}

void CheckBuiltFrame(FuzzedDataProvider& in) {
  const auto table = sim::RequestTable();
  const sim::RequestInfo& info = table[in.ConsumeIntegralInRange<std::size_t>(0, table.size() - 1)];
  protocol::FrameInput input;
  input.service = info.service;
  input.command = info.command;
  input.site =
      (info.sites & sim::kSite1) && (!(info.sites & sim::kSite2) || in.ConsumeBool()) ? 1 : 2;
  if (in.ConsumeIntegralInRange(0, 15) == 0) {
    // Any header triple at all.
    input.service = in.ConsumeIntegral<uint8_t>();
    input.command = in.ConsumeIntegral<uint8_t>();
    input.site = in.ConsumeIntegral<uint8_t>();
  }
  const bool plain_qq = in.ConsumeBool();
  input.qq =
      plain_qq ? std::to_string(in.ConsumeIntegral<uint32_t>()) : in.ConsumeRandomLengthString(24);
  input.session_key = in.ConsumeRandomLengthString(40);
  const bool clock_timestamp = in.ConsumeBool();
  input.timestamp =
      clock_timestamp ? in.ConsumeIntegral<uint32_t>() : in.ConsumeIntegral<int64_t>();
  input.signing_key = in.ConsumeBool() ? kSigningKey : in.ConsumeRandomLengthString(40);
  const Body body = MakeBody(in, info);
  input.body = body.text;

  const std::string frame = protocol::BuildFrame(input);
  const std::size_t key_bytes = platform::GbkLength(input.session_key);
  // Session key, timestamp, signature, body and the trailer 05 06.
  const std::size_t tail = key_bytes + 4 + 32 + platform::GbkLength(input.body) + 2;
  if (frame.empty()) {
    // Only a frame whose length byte cannot hold its size is refused.
    FUZZ_CHECK(tail + 2 > 0xFF);
    return;
  }
  FUZZ_CHECK(frame.size() == 32 + tail);
  FUZZ_CHECK(static_cast<uint8_t>(frame[27]) == tail + 2);

  const uint32_t qq = static_cast<uint32_t>(platform::ToInt64(input.qq));
  const std::string key = platform::ToGbkBytes(input.session_key);
  sim::CheckContext context;
  context.signing_key = input.signing_key;
  context.sessions.insert({qq, key});
  const sim::FrameCheck check = sim::CheckFrame(frame, context);
  CheckVerdict(frame, check);

  // What the client writes for a real request is what the world accepts,
  // and the world reads back the values that went in. A key longer than the
  // signature could pass for a signature followed by a body; no session key
  // comes near that length.
  const bool expected = body.well_formed && (input.site == 1 || input.site == 2) &&
                        (info.sites & input.site) && input.service == info.service &&
                        input.command == info.command && clock_timestamp && key_bytes <= 32 &&
                        input.signing_key.size() == 32;
  if (!expected) return;
  if (!check.ok()) {
    std::fprintf(stderr, "refused: %s\n", check.violation.c_str());
    FUZZ_CHECK(check.ok());
  }
  const sim::Request& r = *check.request;
  FUZZ_CHECK(r.qq == qq);
  FUZZ_CHECK(r.session_key == key);
  FUZZ_CHECK(r.timestamp == static_cast<uint32_t>(input.timestamp));
  FUZZ_CHECK(r.body == input.body);
  FUZZ_CHECK(r.site == input.site);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  CheckRawFrame(std::string_view(reinterpret_cast<const char*>(data), size));
  FuzzedDataProvider in(data, size);
  CheckBuiltFrame(in);
  return 0;
}
