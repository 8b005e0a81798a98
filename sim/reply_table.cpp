// SPDX-License-Identifier: GPL-3.0-or-later
#include "ladlewise_sim/reply_table.h"

namespace sim {

// Picks and frames the reply for a request kind. A kind has a default and an optional override;
// Produce prefers the override, falls back to an empty JSON object when there is no function and
// passes the text through WrapReply unless the entry is raw. mutex_ guards both tables, but reply
// functions run without it.
std::string WrapReply(RequestKind kind, std::string_view json) {
  if (!IsAccumulating(kind)) return std::string(json);
  std::string out(kReplyHeader);
  out += json;
  out += kReplyTrailer;
  return out;
}

ReplyTable::ReplyTable() { RegisterWorldReplies(*this); }

void ReplyTable::SetDefault(RequestKind kind, ReplyFunction reply) {
  std::lock_guard lock(mutex_);
  defaults_[static_cast<int>(kind)] = std::move(reply);
}

ReplyFunction ReplyTable::Default(RequestKind kind) const {
  std::lock_guard lock(mutex_);
  return defaults_[static_cast<int>(kind)];
}

void ReplyTable::Set(RequestKind kind, ReplyFunction reply) {
  std::lock_guard lock(mutex_);
  overrides_[static_cast<int>(kind)] = Entry{std::move(reply), false};
}

void ReplyTable::SetReply(RequestKind kind, std::string json) {
  // Leaves the locking to Set; taking mutex_ here as well would lock it twice.
  Set(kind, [json = std::move(json)](const Request&, World&) { return json; });
}

void ReplyTable::SetRawReply(RequestKind kind, std::string bytes) {
  std::lock_guard lock(mutex_);
  // Marked raw: Produce sends these bytes without header or trailer, even for an accumulating
  // kind.
  overrides_[static_cast<int>(kind)] =
      Entry{[bytes = std::move(bytes)](const Request&, World&) { return bytes; }, true};
}

void ReplyTable::Reset(RequestKind kind) {
  std::lock_guard lock(mutex_);
  overrides_[static_cast<int>(kind)].reset();
}

void ReplyTable::ResetAll() {
  std::lock_guard lock(mutex_);
  for (auto& entry : overrides_) entry.reset();
}

std::string ReplyTable::Produce(const Request& request, World& world) const {
  Entry entry;
  {
    std::lock_guard lock(mutex_);
    const int i = static_cast<int>(request.kind);
    if (overrides_[i]) {
      // Copied, so that the function runs after the lock is released and may itself call Set or
      // Reset.
      entry = *overrides_[i];
    } else {
      entry.reply = defaults_[i];
    }
  }
  // A kind nobody has taught the world yet still gets well-formed JSON.
  std::string text = entry.reply ? entry.reply(request, world) : std::string("{}");
  return entry.raw ? text : WrapReply(request.kind, text);
}

}  // namespace sim
