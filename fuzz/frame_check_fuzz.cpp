// SPDX-License-Identifier: GPL-3.0-or-later
// The practice world's frame checker on arbitrary bytes, and on frames the
// client's BuildFrame signs from fuzzed request values. Each input is used
// both ways: as the frame itself, and as the values of a built frame.
#include <fuzzer/FuzzedDataProvider.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "ladlewise_sim/frame.h"
#include "ladlewise_sim/request_table.h"
#include "platform/text.h"
#include "protocol/packet_frame.h"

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
  sim::CheckContext nobody;
  nobody.signing_key = kSigningKey;
  nobody.player_qq = kPlayerQq;
  CheckVerdict(frame, sim::CheckFrame(frame, nobody));

  // The player signed in with kSessionKey, the clock at the timestamp that
  // follows that key, and a few friends, garbage, candidates and staff.
  sim::CheckContext world = nobody;
  world.sessions.insert({kPlayerQq, kSessionKey});
  const std::size_t ts = 32 + sizeof kSessionKey - 1;
  if (frame.size() >= ts + 4) {
    for (std::size_t i = ts; i < ts + 4; ++i) {
      world.now = world.now << 8 | static_cast<uint8_t>(frame[i]);
    }
  }
  world.friends = {{10001, sim::kSite2}, {20001, sim::kSite1}};
  world.garbage = {{"12345678901", kPlayerQq, 5, 9}, {"123456", 20001, 4, 7}};
  world.candidates = {30001};
  world.staff = {10001};
  world.dishes = {5, 12};
  CheckVerdict(frame, sim::CheckFrame(frame, world));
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

// A QQ number as the game writes it, 1 to 4294967295 without a leading
// zero; nullopt for anything else.
std::optional<uint32_t> QqNumber(const std::string& text) {
  if (text.empty() || text.size() > 10 || text[0] == '0') return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const unsigned long long value = std::stoull(text);
  if (value > 0xFFFFFFFFULL) return std::nullopt;
  return static_cast<uint32_t>(value);
}

struct Body {
  std::string text;
  bool well_formed;                 // a body of its request as the client writes it
  std::vector<std::string> values;  // of each key, as written (none for free text)
};

// Either the keys of the chosen request in order, with fixed values kept or
// not, or free text. A key naming the player mostly carries `player`; one
// naming someone else a QQ number.
Body MakeBody(FuzzedDataProvider& in, const sim::RequestInfo& info, const std::string& player) {
  if (in.ConsumeBool()) return {in.ConsumeRandomLengthString(160), false, {}};
  Body body{"{", true, {}};
  for (const sim::BodyKey& key : info.keys) {
    if (body.text.size() > 1) body.text += ',';
    body.text += std::string("\"") + key.name + "\":";
    std::string value;
    if (key.fixed != nullptr && in.ConsumeBool()) {
      value = key.fixed;
    } else if (in.ConsumeIntegralInRange(0, 7) == 0) {
      value = in.ConsumeRandomLengthString(24);  // anything at all
      body.well_formed = false;
    } else if (key.type == sim::JsonType::kNumber) {
      value = NumberText(in);
      if (key.fixed != nullptr && value != key.fixed) body.well_formed = false;
      const int64_t number = std::stoll(value);
      if (number < key.range.min || number > key.range.max) body.well_formed = false;
    } else if (key.names == sim::Names::kPlayer && in.ConsumeBool()) {
      value = player;
    } else if (key.names != sim::Names::kNothing && key.names != sim::Names::kGarbage &&
               in.ConsumeBool()) {
      value = std::to_string(in.ConsumeIntegral<uint32_t>());
    } else {
      value = PlainText(in, 16);
      if (key.fixed != nullptr && value != key.fixed) body.well_formed = false;
    }
    body.text += key.type == sim::JsonType::kString ? "\"" + value + "\"" : value;
    body.values.push_back(value);
  }
  body.text += "}";
  return body;
}

// Makes the world of `context` know whom and what the body names, as the
// replies before it would have; false when no world could hold them (the
// player named as someone else, a text that is no QQ number, the player's
// garbage on site 1).
bool KnowWhatTheBodyNames(const sim::RequestInfo& info, const Body& body, uint8_t site,
                          sim::CheckContext& context) {
  sim::GarbageItem garbage;
  bool has_garbage = false;
  std::optional<int64_t> top_up;       // a top-up's count
  std::optional<int64_t> top_up_dish;  // and its dish
  for (std::size_t i = 0; i < info.keys.size(); ++i) {
    const sim::Names names = info.keys[i].names;
    const std::string& value = body.values[i];
    if (names == sim::Names::kNothing) continue;
    if (names == sim::Names::kGarbage) {
      garbage.id = value;
      has_garbage = true;
      continue;
    }
    if (names == sim::Names::kDish) {
      int64_t dish = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), dish);
      if (error != std::errc() || end != value.data() + value.size()) return false;
      context.dishes.insert(dish);
      top_up_dish = dish;
      continue;
    }
    if (names == sim::Names::kLevel || names == sim::Names::kTopUp) {
      int64_t number = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
      if (error != std::errc() || end != value.data() + value.size()) return false;
      if (names == sim::Names::kLevel) {
        context.level = number;
      } else {
        top_up = number;
      }
      continue;
    }
    if (names == sim::Names::kGarbageX || names == sim::Names::kGarbageY) {
      int64_t& place = names == sim::Names::kGarbageX ? garbage.x : garbage.y;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), place);
      if (error != std::errc() || end != value.data() + value.size()) return false;
      continue;
    }
    const auto qq = QqNumber(value);
    if (!qq) return false;
    switch (names) {
      case sim::Names::kPlayer:
        if (*qq != context.player_qq) return false;
        break;
      case sim::Names::kOwner:
        garbage.owner = *qq;
        if (*qq == context.player_qq) {
          if (site != sim::kSite2) return false;
          break;
        }
        [[fallthrough]];
      case sim::Names::kFriend:
        if (*qq == context.player_qq) return false;
        context.friends[*qq] |= site;
        break;
      case sim::Names::kCandidate:
        context.candidates.insert(*qq);
        break;
      case sim::Names::kStaff:
        context.staff.insert(*qq);
        break;
      default:
        break;
    }
  }
  if (has_garbage) context.garbage.push_back(garbage);
  if (top_up && top_up_dish) {
    // A world at level 1 whose slot holds what the count leaves to the
    // limit. A count so far below 0 that no slot could hold the rest is one
    // no world shows.
    int64_t in_slot = 0;
    if (__builtin_sub_overflow(sim::PortionLimit(1), *top_up, &in_slot)) return false;
    context.level = 1;
    context.slot_portions[*top_up_dish] = in_slot;
  }
  return true;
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
  const Body body = MakeBody(in, info, input.qq);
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

  // The world the client signed in to, at the moment the frame was built
  // (or up to two minutes either side of it).
  const uint32_t qq = static_cast<uint32_t>(platform::ToInt64(input.qq));
  const std::string key = platform::ToGbkBytes(input.session_key);
  sim::CheckContext context;
  context.signing_key = input.signing_key;
  context.player_qq = qq;
  context.sessions.insert({qq, key});
  context.now = int64_t{static_cast<uint32_t>(input.timestamp)} +
                in.ConsumeIntegralInRange<int64_t>(-sim::kTimestampSlack, sim::kTimestampSlack);
  const bool known = !body.values.empty() && KnowWhatTheBodyNames(info, body, input.site, context);
  const sim::FrameCheck check = sim::CheckFrame(frame, context);
  CheckVerdict(frame, check);

  // What the client writes for a real request is what the world accepts,
  // and the world reads back the values that went in. A key longer than the
  // signature could pass for a signature followed by a body; no session key
  // comes near that length.
  const bool expected = body.well_formed && known && (input.site == 1 || input.site == 2) &&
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
