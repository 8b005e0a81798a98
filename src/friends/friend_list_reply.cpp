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
  out.total = json::ShownText(json::Member(reply.root(), "totalnum"));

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
    // A number whose digits json-c kept nothing of names no one: the row
    // is left out, as it could never be visited.
    std::string uin = json::ShownText(uin_value);
    if (uin == own || uin == json::kOutOfRange) continue;
    FriendColumns& row = out.rows.emplace_back();
    if (json::IsString(name)) row[0] = json::Text(name);
    const std::optional<int64_t> cuisine = json::ExactWholeNumber(s);
    row[1] = cuisine ? game::CuisineName(*cuisine, "") : "";
    row[2] = json::ShownText(exp);
    row[3] = json::ShownText(coin);
    row[4] = std::move(uin);
    // Poaching outranks eating.
    if (json::Positive(es)) {
      row[6] = kCanPoach;
    } else if (json::Positive(ts)) {
      row[6] = kCanEat;
    }
    row[7] = site_name;
  }
  return out;
}

}  // namespace friends
