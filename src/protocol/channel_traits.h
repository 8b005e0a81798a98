// SPDX-License-Identifier: GPL-3.0-or-later
// The seventeen request channels as rows of one table: each channel's reply
// kind, data wait, wait limit, start options and the request's header codes.
// What a channel works on (its flag, buffer, button, list, endpoint and
// identity) is not here: its owner hands it over (see ChannelBinding).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace protocol {

// One value per channel, in table order; a channel is named in code by its
// id, so a misspelt channel does not compile.
enum class ChannelId {
  刷自己,
  读好友,
  刷好友1,
  刷好友2,
  菜谱,
  好友市场,
  雇佣好友,
  安排工作,
  补充,
  解除,
  加食材,
  公共扫垃圾,
  给好友打扫垃圾,
  自己扫垃圾,
  蹭饭,
  购买食材,
  农场作物,
};
inline constexpr int kChannelCount = 17;

enum class ReplyKind {
  kSingle,        // read once, at the first data arrival
  kAccumulating,  // collected until "}" 05 06 ends it
};

// How the site byte follows the session at the moment the frame is built.
enum class SiteRule {
  kOne,        // always 1
  kTwo,        // always 2
  kByType,     // 1 when 类型 is "空间", else 2
  kByGarbage,  // 2 when 垃圾类型 is "自己"; else as kByType
};

struct ChannelTraits {
  ChannelId id;
  const char* name;
  ReplyKind reply_kind;
  int data_wait_ms;
  int wait_limit_ms;
  bool close_first;           // close the channel before each attempt
  bool pause_first;           // pause 1 s before each attempt
  bool requires_selection;    // its list must have a current row
  const char* garbage_owner;  // written to 垃圾类型 at the start, or nullptr
  bool handles_peer_close;
  // When the connection cannot even be started, the start gives up and
  // closes the channel; the own refresh leaves its socket as it is.
  bool keeps_socket_when_unconnectable;
  uint8_t service;
  uint8_t command;
  SiteRule site;
};

std::span<const ChannelTraits> ChannelTable();
const ChannelTraits& Traits(ChannelId id);

// The session texts the site rules read.
struct SiteTexts {
  std::string_view 类型;      // the visited friend's site: "空间" or "校友"
  std::string_view 垃圾类型;  // whose garbage a public cleaning addresses
};
uint8_t SiteByte(SiteRule rule, const SiteTexts& texts);

}  // namespace protocol
