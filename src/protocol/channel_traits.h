// The seventeen request channels as rows of one table: the channel's name,
// its completion flag, reply kind, data wait, wait limit, start options, the
// button it disables and the request's header codes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/session_state.h"

namespace protocol {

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
  const char* name;
  const char* window;  // "M" main window, "B" buy-ingredients window
  std::string app::SessionState::*flag;
  ReplyKind reply_kind;
  std::string app::SessionState::*buffer;  // accumulating channels only
  int data_wait_ms;
  int wait_limit_ms;
  bool close_first;           // close the channel before each attempt
  bool pause_first;           // pause 1 s before each attempt
  const char* button;         // disabled while pending, or nullptr
  const char* selection;      // list that must have a current row, or nullptr
  const char* garbage_owner;  // written to 垃圾类型 at the start, or nullptr
  bool handles_peer_close;
  uint8_t service;
  uint8_t command;
  SiteRule site;
};

std::span<const ChannelTraits> ChannelTable();
// The row of the named channel; aborts on an unknown name (a programming
// error: names are fixed).
const ChannelTraits& Traits(std::string_view name);

uint8_t SiteByte(SiteRule rule, const app::SessionState& session);

}  // namespace protocol
