// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding and checking of the client's signed request frames.
//
// Layout (big-endian numbers):
//   0  03 04 01 01 00          constant
//   5  service code
//   6  00 00 00
//   9  command code
//  10  00 00 00 01
//  14  QQ number, u32
//  18  00 00 00 00
//  22  site byte (1 or 2)
//  23  00 00 00 00
//  27  length byte = total length - 30
//  28  00 00 00 0A
//  32  session key, k bytes
//  32+k timestamp, u32
//  36+k signature: 32 lower-case hex digits = md5(decimal(ts) + key[d:]),
//       d = the last decimal digit of ts
//  68+k compact JSON body ending in "}"
//  end  05 06
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ladlewise_sim/request_table.h"

namespace sim {

// One "key":value pair of a body, in the order received. For a string the
// text is what stood between the quotes; for a number, the number's text.
struct BodyField {
  std::string key;
  std::string text;
  JsonType type;
};

// A frame that passed every check.
struct Request {
  RequestKind kind;
  std::string channel;  // UTF-8 channel name, e.g. "刷自己"
  uint8_t service = 0;
  uint8_t command = 0;
  uint8_t site = 0;
  uint32_t qq = 0;
  std::string session_key;
  uint32_t timestamp = 0;
  std::string signature;
  bool signature_ok = false;
  std::string body;
  std::vector<BodyField> fields;
  std::string frame;  // the raw bytes as received
  std::chrono::steady_clock::time_point received;

  // Text of the body value under `key` (without quotes); "" when absent.
  std::string Value(std::string_view key) const;
  bool Has(std::string_view key) const;
};

// A frame that failed a check: it got no reply.
struct Violation {
  std::string reason;
  std::string frame;
  std::chrono::steady_clock::time_point received;
};

// A placed garbage item: what a public cleaning names by id and position.
struct GarbageItem {
  std::string id;      // the item's first field, as the garbage list holds it
  uint32_t owner = 0;  // QQ number of the restaurant it lies in
  int64_t x = 0;
  int64_t y = 0;
};

// What a frame is checked against: one snapshot of the world's state
// (World::MakeCheckContext).
struct CheckContext {
  std::string signing_key;
  // The signed-in player: the QQ number of the header and of every body key
  // that names the player.
  uint32_t player_qq = 0;
  // Issued (QQ, session key) pairs; a frame must carry one of them. None
  // issued: every frame is refused.
  std::set<std::pair<uint32_t, std::string>> sessions;
  // The world's clock (GameClock::EpochSeconds); a timestamp may be at most
  // kTimestampSlack seconds from it.
  int64_t now = 0;
  // The player's friends: QQ number -> the sites they are friends on
  // (kSite1 空间, kSite2 校友, or both).
  std::map<uint32_t, uint8_t> friends;
  // Placed garbage in the player's restaurant and in the friends'.
  std::vector<GarbageItem> garbage;
  std::set<uint32_t> candidates;  // the talent market
  std::set<uint32_t> staff;       // the player's restaurant's staff ("epl")
  // Dishes the last refresh showed on sale ("td") and the recipes the last
  // recipe reply listed: a top-up, a purchase or a farm-crop request names
  // one of them.
  std::set<int64_t> dishes;
  // The player's level as the last refresh showed it ("le"): a hire names
  // it, and it sets the portion limit a top-up fills a dish to. Unknown
  // before the first refresh.
  std::optional<int64_t> level;
  // The portions in each dish slot (dish id -> portions), as the last
  // refresh showed them and the top-ups since have changed them.
  std::map<int64_t, int64_t> slot_portions;
  // Issued pairs past the session lifetime: refused as a dead session.
  std::set<std::pair<uint32_t, std::string>> expired_sessions;
};

// The portion limit of a level: what a top-up fills a dish to.
inline int64_t PortionLimit(int64_t level) { return (level - 1) * 100 + 1000; }

inline constexpr int64_t kTimestampSlack = 120;
// The start of the refusal reason of a frame whose session key has lived
// past the world's session lifetime.
inline constexpr char kExpiredSession[] = "session expired";

struct FrameCheck {
  std::optional<Request> request;  // set when every check passed
  std::string violation;           // the first failed check, readable
  bool ok() const { return request.has_value(); }
};

FrameCheck CheckFrame(std::string_view frame, const CheckContext& context);

// True when `buffer` holds a whole frame: at least the fixed header, ending
// in the trailer 05 06 either where the length byte puts the end or right
// after the body's closing "}".
bool FrameEnds(std::string_view buffer);

// The 32 lower-case hex digits that sign timestamp `ts`; "" when the digest
// fails.
std::string RequestSignature(uint32_t ts, std::string_view signing_key);
std::string Md5HexLower(std::string_view data);

}  // namespace sim
