// The three cleanings: public (one placed item, by id and position, in a
// friend's restaurant or the own one), friend (one piece in the restaurant
// of the friend being visited) and own (one piece in the own restaurant),
// each on a channel of its own. A success logs a line and adds 10 to
// today's experience; a reply without the success mark is dropped in
// silence.
//
// Re-entrancy: each start returns once its reply has been handled (a
// single reply is read in the data event, which runs inside the start's
// wait), so a caller cleaning several times in a row never overlaps two
// cleanings. The bodies read the session when the connection is up, not
// when the start is called.
#pragma once

#include <string>

#include "friends/cleaning_reply.h"
#include "protocol/request_channel.h"
#include "shell/context.h"

namespace friends {

// Log texts; the friend's name stands between "给好友" and the rest.
inline constexpr const char* kFriendPrefix = "给好友";
inline constexpr const char* kPublicCleaned = "打扫垃圾成功,G经验+10！    ";
inline constexpr const char* kFriendCleaned = "打扫垃圾成功经验+10！    ";
inline constexpr const char* kOwnCleaned = "给自己打扫垃圾成功经验+10！   ";

class Cleaning {
 public:
  // Takes the channels 公共扫垃圾, 给好友打扫垃圾 and 自己扫垃圾 over.
  Cleaning(protocol::RequestChannel& public_channel, protocol::RequestChannel& friend_channel,
           protocol::RequestChannel& own_channel, shell::Context shell);
  Cleaning(const Cleaning&) = delete;
  Cleaning& operator=(const Cleaning&) = delete;

  // 按钮4, the friend visit's placed garbage, the own restaurant's upkeep:
  // the item that 垃圾ID, X坐标 and Y坐标 name, in the restaurant that
  // 垃圾类型 names. Does nothing while they do not name an item (before
  // any visit or refresh prepared one they hold their labels' texts, and
  // "x":X is no JSON).
  void Public();
  // 按钮6, the friend visit's counted garbage.
  void Friend();
  // 按钮5, the own restaurant's upkeep.
  void Own();

  // True when the session's cleaning parameters can go into a public
  // cleaning's body.
  static bool PublicItemReady(const shell::SessionState& session);
  // {"ruin":"<垃圾ID>","fuin":"<我的求求 when 垃圾类型 is 自己, else 标签11>",
  //  "x":<X坐标>,"uin":"<我的求求>","y":<Y坐标>}
  static std::string PublicBody(const shell::SessionState& session);
  // {"fuin":"<标签11>","ruin":"0","x":0,"uin":"<我的求求>","y":1}
  static std::string FriendBody(const shell::SessionState& session);
  // {"fuin":"<我的求求>","ruin":"0","x":0,"uin":"<我的求求>","y":0}
  static std::string OwnBody(const shell::SessionState& session);

  // The show steps: on success, the log line and 今经验 + 10.
  void ShowPublic(const CleaningReply& reply);
  void ShowFriend(const CleaningReply& reply);
  void ShowOwn(const CleaningReply& reply);

 private:
  void Credit(const std::string& line);

  protocol::RequestChannel& public_channel_;
  protocol::RequestChannel& friend_channel_;
  protocol::RequestChannel& own_channel_;
  shell::Context shell_;
};

}  // namespace friends
