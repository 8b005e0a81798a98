// SPDX-License-Identifier: GPL-3.0-or-later
#include "friends/friend_list_reply.h"

#include "game/cuisine.h"
#include "platform/text.h"
#include "protocol/json_util.h"

namespace friends {

namespace json = protocol::json;

const char* SiteName(Site site) { return site == Site::k校友 ? "校友" : "空间"; }

FriendList ParseFriendList(std::string_view json_text, std::string_view own_qq, Site site) {
  const json::Document reply(json_text);
  // The login keeps the QQ number as typed, blanks and all; the number is
  // what names the user.
  const std::string own = platform::TrimBlanks(own_qq);
  FriendList out;
  out.total = json::MemberText(reply.root(), "totalnum");

  // "d" is read where it stands: the same elements as when its JSON text
  // is written out and parsed again, without a second parse of a reply
  // that may list thousands of friends.
  json_object* d = json::Member(reply.root(), "d");
  const std::size_t count = json::Length(d);
  out.rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    json_object* f = json::Element(d, i);
    std::string uin = json::MemberText(f, "uin");
    if (uin == own) continue;
    json_object* name = json::Member(f, "mz");
    FriendColumns& row = out.rows.emplace_back();
    if (json::IsString(name)) row[0] = json::Text(name);
    row[1] = game::CuisineName(json::MemberWholeNumber(f, "s"), "");
    row[2] = json::MemberText(f, "exp");
    row[3] = json::MemberText(f, "coin");
    row[4] = std::move(uin);
    if (json::MemberWholeNumber(f, "ts") > 0) row[6] = kCanEat;
    // Poaching outranks eating.
    if (json::MemberWholeNumber(f, "es") > 0) row[6] = kCanPoach;
    row[7] = SiteName(site);
  }
  return out;
}

}  // namespace friends
