// SPDX-License-Identifier: GPL-3.0-or-later
#include "friends/friend_list_reply.h"

#include <algorithm>
#include <array>

#include "game/cuisine.h"
#include "platform/text.h"
#include "protocol/json_util.h"

namespace friends {

namespace json = protocol::json;

namespace {

// The members a row reads, in the order the loop below names them.
constexpr std::array<const char*, 7> kMemberKeys = {"uin", "mz", "s", "exp", "coin", "ts", "es"};

}  // namespace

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
  const std::size_t count = std::min(json::Length(d), json::kMostListElements);
  out.rows.reserve(count);
  const char* site_name = SiteName(site);
  for (std::size_t i = 0; i < count; ++i) {
    const auto [uin_value, name, s, exp, coin, ts, es] =
        json::Members(json::Element(d, i), kMemberKeys);
    std::string uin = json::Text(uin_value);
    if (uin == own) continue;
    FriendColumns& row = out.rows.emplace_back();
    if (json::IsString(name)) row[0] = json::Text(name);
    row[1] = game::CuisineName(json::WholeNumber(s), "");
    row[2] = json::Text(exp);
    row[3] = json::Text(coin);
    row[4] = std::move(uin);
    // Poaching outranks eating.
    if (json::WholeNumber(es) > 0) {
      row[6] = kCanPoach;
    } else if (json::WholeNumber(ts) > 0) {
      row[6] = kCanEat;
    }
    row[7] = site_name;
  }
  return out;
}

}  // namespace friends
