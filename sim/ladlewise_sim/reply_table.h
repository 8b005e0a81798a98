// SPDX-License-Identifier: GPL-3.0-or-later
// What the game server answers, per request kind.
//
// Each kind has a default reply function (registered by the world_*.cpp
// files through RegisterWorldReplies) and may carry an override set by a
// test. A reply function returns the reply's JSON text; the server wraps it
// for the wire (WrapReply) unless the reply was registered as raw bytes.
#pragma once

#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "ladlewise_sim/frame.h"
#include "ladlewise_sim/request_table.h"

namespace sim {

class World;

using ReplyFunction = std::function<std::string(const Request&, World&)>;

// Bytes before the JSON text of an accumulating reply. Anything but "{" is
// fine: the client cuts the JSON from the first "{".
inline constexpr std::string_view kReplyHeader = "\x03\x04\x02\x01";
// The end marker of accumulating replies is "}" followed by these two bytes.
inline constexpr std::string_view kReplyTrailer = "\x05\x06";

// Wire form of a reply text: accumulating kinds get kReplyHeader before it
// and kReplyTrailer after it; single kinds go as the text alone.
std::string WrapReply(RequestKind kind, std::string_view json);

class ReplyTable {
 public:
  // Starts with the defaults of every registered world_*.cpp.
  ReplyTable();

  // The world's behaviour for `kind` (what a world_*.cpp registers).
  void SetDefault(RequestKind kind, ReplyFunction reply);
  // The world's behaviour for `kind` as it stands (empty when none), so a
  // part of the world may answer what concerns it and hand the rest on.
  ReplyFunction Default(RequestKind kind) const;

  // Overrides, until Reset: a function, a fixed JSON text (wrapped as the
  // kind requires), or raw bytes sent exactly as given.
  void Set(RequestKind kind, ReplyFunction reply);
  void SetReply(RequestKind kind, std::string json);
  void SetRawReply(RequestKind kind, std::string bytes);
  void Reset(RequestKind kind);
  void ResetAll();

  // The reply bytes for `request`, before any fault shapes them. Called on
  // the server thread, without the table's lock held, so a reply function
  // may use the world and even this table.
  std::string Produce(const Request& request, World& world) const;

 private:
  struct Entry {
    ReplyFunction reply;
    bool raw = false;
  };
  mutable std::mutex mutex_;
  std::array<ReplyFunction, kRequestKindCount> defaults_;
  std::array<std::optional<Entry>, kRequestKindCount> overrides_;
};

// Registers the built-in world's replies. Each world_*.cpp contributes a
// Register* function that this calls (see world_replies.cpp).
void RegisterWorldReplies(ReplyTable& table);

}  // namespace sim
