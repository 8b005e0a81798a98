// SPDX-License-Identifier: GPL-3.0-or-later
// The three cleanings: public (one placed item, by id and position, in a
// friend's restaurant or the own one), friend (one piece in the restaurant
// of the friend being visited) and own (one piece in the own restaurant),
// each on a channel of its own. They differ only in what their rows below
// say: the channel, the body's members, the success mark and the log line.
// A success logs a line and adds 10 to today's experience; a reply without
// the success mark is dropped in silence.
//
// Re-entrancy: each start returns once its reply has been handled (a
// single reply is read in the data event, which runs inside the start's
// wait), so a caller cleaning several times in a row never overlaps two
// cleanings. The bodies read the session when the connection is up, not
// when the start is called; the log line names the friend the body was
// built for, whatever a click nested in the data wait has made of 标签6.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "protocol/body_writer.h"
#include "protocol/request_channel.h"
#include "shell/context.h"
#include "shell/log_texts.h"

namespace friends {

// Where a body member's value comes from when the body is built.
enum class BodySource {
  k垃圾ID,
  kX坐标,
  kY坐标,
  k我的求求,
  k标签11,  // the visited friend, a QQ number
  // 我的求求 when 垃圾类型 is "自己", else 标签11.
  kGarbageOwner,
  kFixed,
};

struct BodyField {
  const char* key;
  bool number;  // written without quotes
  BodySource source;
  const char* fixed = nullptr;  // kFixed
  protocol::NumberRange range = {};
};
using BodyFields = std::array<BodyField, 5>;

// The body of the friend cleaning, which the meal sends as well:
// {"fuin":"<标签11>","ruin":"0","x":0,"uin":"<我的求求>","y":1}
extern const BodyFields kVisitedFriendBody;

// The body the fields make of the session now; refused when a value cannot
// stand in its place (标签11 that is no QQ number, as before any visit; a
// coordinate that is no whole number from 0 to 2147483647).
protocol::Body WriteBody(const BodyFields& fields, const shell::SessionState& session);

struct CleaningRow {
  protocol::ChannelId channel;
  const BodyFields* body;
  const char* success_mark;  // found anywhere in the decoded reply
  // The log line, with the friend's name in it when it names the friend.
  bool names_friend;
  shell::LineKind line;
};
extern const CleaningRow kPublicCleaning;  // 按钮4, placed garbage
extern const CleaningRow kFriendCleaning;  // 按钮6, a friend's counted garbage
extern const CleaningRow kOwnCleaning;     // 按钮5, the own counted garbage

// One cleaning: its row on its channel.
class CleaningOperation {
 public:
  // Takes the row's channel over.
  CleaningOperation(const CleaningRow& row, protocol::RequestChannel& channel,
                    shell::Context shell);
  CleaningOperation(const CleaningOperation&) = delete;
  CleaningOperation& operator=(const CleaningOperation&) = delete;

  // Returns whether the cleaning succeeded: its reply came and held the
  // success mark.
  bool Start();
  // The show step: on success, the log line naming `friend_name` and
  // 今经验 + 10.
  void Show(const std::string& reply_text, const std::string& friend_name);

 private:
  const CleaningRow& row_;
  protocol::RequestChannel& channel_;
  shell::Context shell_;
  uint64_t successes_ = 0;  // Show's, so that Start can tell its own
};

class Cleaning {
 public:
  // Takes the channels 公共扫垃圾, 给好友打扫垃圾 and 自己扫垃圾 over.
  Cleaning(protocol::RequestChannel& public_channel, protocol::RequestChannel& friend_channel,
           protocol::RequestChannel& own_channel, shell::Context shell);

  // 按钮4, the friend visit's placed garbage, the own restaurant's upkeep:
  // the item that 垃圾ID, X坐标 and Y坐标 name, in the restaurant that
  // 垃圾类型 names. Before any visit or refresh prepared one they hold
  // their labels' texts: the body is refused and nothing is sent.
  // Each returns whether it succeeded.
  bool Public() { return public_.Start(); }
  // 按钮6, the friend visit's counted garbage.
  bool Friend() { return friend_.Start(); }
  // 按钮5, the own restaurant's upkeep.
  bool Own() { return own_.Start(); }

 private:
  CleaningOperation public_;
  CleaningOperation friend_;
  CleaningOperation own_;
};

// The cleanings of one restaurant in one upkeep or visit. A server that
// answers every cleaning as failed (a garbage list that names more than it
// lets be cleaned) would keep the loop going for every piece the list
// names; after kMostFailuresInARow failures in a row the run stops, and
// one line says so. A success starts the count again.
class CleaningRun {
 public:
  static constexpr int kMostFailuresInARow = 3;
  // `where`: the restaurant as the line names it ("自己餐厅", "好友X的餐厅").
  CleaningRun(shell::OperationsLog& log, std::string where) : log_(log), where_(std::move(where)) {}

  // Whether to go on cleaning.
  bool going() const { return failures_ < kMostFailuresInARow; }
  // Counts one cleaning's outcome; writes the line at the stop.
  void Count(bool cleaned);
  // The line that the list's count was cut at game::kMostCountedPieces.
  void ReportCut();

 private:
  shell::OperationsLog& log_;
  std::string where_;
  int failures_ = 0;
};

// The lines of a run (the date-time text follows them).
std::string CleaningsStoppedLine(const std::string& where);
std::string GarbageCutLine(const std::string& where);

}  // namespace friends
