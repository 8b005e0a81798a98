// SPDX-License-Identifier: GPL-3.0-or-later
// The seventeen requests the game server understands: their header triple
// (service, command, site byte) and the exact body each one carries.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace sim {

enum class RequestKind {
  k刷自己,
  k读好友,
  k加食材,
  k购买食材,
  k刷好友1,
  k刷好友2,
  k农场作物,
  k菜谱,
  k雇佣好友,
  k解除,
  k安排工作,
  k补充,
  k好友市场,
  k公共扫垃圾,
  k给好友打扫垃圾,
  k自己扫垃圾,
  k蹭饭,
};
inline constexpr int kRequestKindCount = 17;

enum class JsonType { kNumber, kString };

// What a value of a body names in the world, for the checks that tie it to
// the world's state (see CheckContext in frame.h).
enum class Names : uint8_t {
  kNothing,
  kPlayer,    // the signed-in player's QQ number
  kFriend,    // a friend of the player; the frame's site byte is the friend's
  kGarbage,   // a placed garbage item, by its id
  kOwner,     // the owner of that garbage item: the player (site byte 2) or
              // a friend (the friend's site byte)
  kGarbageX,  // the position of that garbage item
  kGarbageY,
  kCandidate,  // a candidate of the talent market
  kStaff,      // a member of the player's staff
  kDish,       // a dish the world has shown: on sale in a slot or a recipe owned
  kLevel,      // the player's level
  kTopUp,      // the portions that fill the request's dish to the level's limit
};

// The whole numbers a number key accepts, bounds included. Every number of
// every body is a whole number written plainly: an optional "-", then "0"
// or digits without a leading zero; no fraction, no exponent, no "+".
struct Range {
  int64_t min;
  int64_t max;
};
// The game keeps its figures in 32 bits.
inline constexpr int64_t kMaxWhole = 2147483647;
inline constexpr Range kAnyWhole{-kMaxWhole - 1, kMaxWhole};

// One key of a body. `fixed`, when set, is the only value the client ever
// sends for it (as written between the quotes or as the number's text);
// otherwise a number must lie in `range` and a text or number must be what
// `names` says.
struct BodyKey {
  const char* name;
  JsonType type;
  const char* fixed = nullptr;
  Range range = kAnyWhole;
  Names names = Names::kNothing;
};

// Site bytes a request may carry: bit 1 for site 1 (空间), bit 2 for site 2.
inline constexpr uint8_t kSite1 = 1;
inline constexpr uint8_t kSite2 = 2;

struct RequestInfo {
  RequestKind kind;
  const char* channel;  // UTF-8 channel name, e.g. "刷自己"
  uint8_t service;
  uint8_t command;
  uint8_t sites;      // kSite1 | kSite2
  bool accumulating;  // reply ends with "}" 05 06 and may come in chunks
  std::span<const BodyKey> keys;
};

// All seventeen, in the order of RequestKind.
std::span<const RequestInfo> RequestTable();
const RequestInfo& InfoOf(RequestKind kind);
std::string_view ChannelName(RequestKind kind);
bool IsAccumulating(RequestKind kind);
// The kind whose channel name is `channel` ("刷好友2"), if any.
std::optional<RequestKind> KindByChannel(std::string_view channel);
// True when some request uses this (service, command, site) triple.
bool IsKnownTriple(uint8_t service, uint8_t command, uint8_t site);

}  // namespace sim
