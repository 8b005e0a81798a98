// SPDX-License-Identifier: GPL-3.0-or-later
#include "friends/cleaning.h"

#include <cassert>

#include "game/garbage_list.h"
#include "game/today.h"

namespace friends {

namespace {

using S = BodySource;
using protocol::ChannelId;

// A garbage item's position, as the game's whole numbers hold it.
constexpr protocol::NumberRange kPlace{0, 2147483647};

// key, number, source, fixed text, range
// clang-format off
constexpr BodyFields kPublicBody = {{
    {"ruin", false, S::k垃圾ID},
    {"fuin", false, S::kGarbageOwner},
    {"x",    true,  S::kX坐标, nullptr, kPlace},
    {"uin",  false, S::k我的求求},
    {"y",    true,  S::kY坐标, nullptr, kPlace},
}};
// Here fuin and uin both carry 我的求求, since the player cleans their own restaurant. Apart from
// fuin's source it differs from kVisitedFriendBody only in y, which is 0 here and 1 there.
constexpr BodyFields kOwnBody = {{
    {"fuin", false, S::k我的求求},
    {"ruin", false, S::kFixed, "0"},
    {"x",    true,  S::kFixed, "0"},
    {"uin",  false, S::k我的求求},
    {"y",    true,  S::kFixed, "0"},
}};
// clang-format on

}  // namespace

// clang-format off
constexpr BodyFields kVisitedFriendBody = {{
    {"fuin", false, S::k标签11},
    {"ruin", false, S::kFixed, "0"},
    {"x",    true,  S::kFixed, "0"},
    {"uin",  false, S::k我的求求},
    {"y",    true,  S::kFixed, "1"},
}};

// channel, body, success mark, names the friend, log text
constexpr CleaningRow kPublicCleaning{ChannelId::公共扫垃圾, &kPublicBody, ":10", true, shell::LineKind::kPublicCleaning};
constexpr CleaningRow kFriendCleaning{ChannelId::给好友打扫垃圾, &kVisitedFriendBody, ":10", true, shell::LineKind::kFriendCleaning};
constexpr CleaningRow kOwnCleaning{ChannelId::自己扫垃圾, &kOwnBody, ":10", false, shell::LineKind::kOwnCleaning};
// clang-format on

protocol::Body WriteBody(const BodyFields& fields, const shell::SessionState& s) {
  protocol::BodyWriter body;
  for (const BodyField& f : fields) {
    BodySource source = f.source;
    // The owner is resolved before the switch so that the quoting test below sees the final
    // source. With 垃圾类型 "自己" the field becomes 我的求求 and is written by Text; with "好友" it becomes
    // 标签11 and goes through Qq.
    if (source == S::kGarbageOwner) source = s.垃圾类型 == "自己" ? S::k我的求求 : S::k标签11;
    const std::string* value = nullptr;
    switch (source) {
      case S::k垃圾ID:
        value = &s.垃圾ID;
        break;
      case S::kX坐标:
        value = &s.X坐标;
        break;
      case S::kY坐标:
        value = &s.Y坐标;
        break;
      case S::k我的求求:
        value = &s.我的求求;
        break;
      case S::k标签11:
        value = &s.标签11;
        break;
      // Neither case sets value: kFixed takes its text from the row, and kGarbageOwner has already
      // been replaced above.
      case S::kGarbageOwner:
      case S::kFixed:
        break;
    }
    // A kFixed row must supply its text, because a string_view cannot be built from a null
    // pointer. The other rows may leave it null, as that branch is then not evaluated.
    const std::string_view text = value ? std::string_view(*value) : std::string_view(f.fixed);
    if (f.number) {
      body.Number(f.key, text, f.range);
    } else if (source == S::k标签11) {
      body.Qq(f.key, text);
    } else {
      // A text as it stands; the player's own number as the login kept
      // it, blanks and all, which the server reads as the number.
      body.Text(f.key, text);
    }
  }
  return body.Finish();
}

CleaningOperation::CleaningOperation(const CleaningRow& row, protocol::RequestChannel& channel,
                                     shell::Context shell)
    : row_(row), channel_(channel), shell_(shell) {
  assert(channel_.traits().id == row_.channel);
  // The log line names the friend the request was built for.
  protocol::Bind<std::string>(
      channel_, [this] { return WriteBody(*row_.body, shell_.session); },
      [this] { return shell_.session.标签6; },
      [this](const std::string& text, const std::string& friend_name) { Show(text, friend_name); });
}

bool CleaningOperation::Start() {
  // The reply is shown inside the start's wait; a start of the same
  // cleaning nested there (a click) counts its own success as well.
  const uint64_t before = successes_;
  channel_.StartRequest();
  return successes_ != before;
}

void CleaningOperation::Show(const std::string& reply_text, const std::string& friend_name) {
  if (reply_text.find(row_.success_mark) == std::string::npos) return;
  ++successes_;
  shell_.log.InsertStamped(row_.names_friend ? shell::FormatLine(row_.line, {friend_name})
                                             : shell::FormatLine(row_.line));
  shell::SessionState& s = shell_.session;
  s.今经验 = game::AddToToday(s.今经验, 10);
  shell_.window.今经验.SetText(s.今经验);
}

Cleaning::Cleaning(protocol::RequestChannel& public_channel,
                   protocol::RequestChannel& friend_channel, protocol::RequestChannel& own_channel,
                   shell::Context shell)
    : public_(kPublicCleaning, public_channel, shell),
      friend_(kFriendCleaning, friend_channel, shell),
      own_(kOwnCleaning, own_channel, shell) {}

std::string CleaningsStoppedLine(const std::string& where) {
  return where + "连续" + std::to_string(CleaningRun::kMostFailuresInARow) +
         "次打扫失败，这次不再打扫   ";
}

std::string GarbageCutLine(const std::string& where) {
  return where + "的垃圾数目超过" + std::to_string(game::kMostCountedPieces) + "件，只打扫" +
         std::to_string(game::kMostCountedPieces) + "次   ";
}

void CleaningRun::Count(bool cleaned) {
  if (!going()) return;
  if (cleaned) {
    failures_ = 0;
    return;
  }
  if (++failures_ == kMostFailuresInARow) log_.InsertStamped(CleaningsStoppedLine(where_));
}

void CleaningRun::ReportCut() { log_.InsertStamped(GarbageCutLine(where_)); }

}  // namespace friends
