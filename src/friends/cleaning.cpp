#include "friends/cleaning.h"

#include "game/today.h"

namespace friends {

Cleaning::Cleaning(protocol::RequestChannel& public_channel,
                   protocol::RequestChannel& friend_channel, protocol::RequestChannel& own_channel,
                   shell::Context shell)
    : public_channel_(public_channel),
      friend_channel_(friend_channel),
      own_channel_(own_channel),
      shell_(shell) {
  public_channel_.build_body = [this] { return PublicBody(shell_.session); };
  public_channel_.on_reply = [this](const std::string& t) { ShowPublic(ParseCleaningReply(t)); };
  friend_channel_.build_body = [this] { return FriendBody(shell_.session); };
  friend_channel_.on_reply = [this](const std::string& t) { ShowFriend(ParseCleaningReply(t)); };
  own_channel_.build_body = [this] { return OwnBody(shell_.session); };
  own_channel_.on_reply = [this](const std::string& t) { ShowOwn(ParseCleaningReply(t)); };
}

void Cleaning::Public() {
  if (!PublicItemReady(shell_.session)) return;
  public_channel_.StartRequest();
}

void Cleaning::Friend() { friend_channel_.StartRequest(); }

void Cleaning::Own() { own_channel_.StartRequest(); }

bool Cleaning::PublicItemReady(const shell::SessionState& s) {
  return IsPlainBodyText(s.垃圾ID) && IsJsonWholeNumber(s.X坐标) && IsJsonWholeNumber(s.Y坐标);
}

std::string Cleaning::PublicBody(const shell::SessionState& s) {
  const std::string& fuin = s.垃圾类型 == "自己" ? s.我的求求 : s.标签11;
  return R"({"ruin":")" + s.垃圾ID + R"(","fuin":")" + fuin + R"(","x":)" + s.X坐标 +
         R"(,"uin":")" + s.我的求求 + R"(","y":)" + s.Y坐标 + "}";
}

std::string Cleaning::FriendBody(const shell::SessionState& s) {
  return R"({"fuin":")" + s.标签11 + R"(","ruin":"0","x":0,"uin":")" + s.我的求求 + R"(","y":1})";
}

std::string Cleaning::OwnBody(const shell::SessionState& s) {
  return R"({"fuin":")" + s.我的求求 + R"(","ruin":"0","x":0,"uin":")" + s.我的求求 + R"(","y":0})";
}

void Cleaning::ShowPublic(const CleaningReply& reply) {
  if (reply.succeeded) Credit(kFriendPrefix + shell_.session.标签6 + kPublicCleaned);
}

void Cleaning::ShowFriend(const CleaningReply& reply) {
  if (reply.succeeded) Credit(kFriendPrefix + shell_.session.标签6 + kFriendCleaned);
}

void Cleaning::ShowOwn(const CleaningReply& reply) {
  if (reply.succeeded) Credit(kOwnCleaned);
}

void Cleaning::Credit(const std::string& line) {
  shell_.log.InsertStamped(line);
  shell::SessionState& s = shell_.session;
  s.今经验 = game::AddToToday(s.今经验, 10);
  shell_.window.今经验.SetText(s.今经验);
}

}  // namespace friends
