// SPDX-License-Identifier: GPL-3.0-or-later
// A friend list reply (刷好友1 for the 校友 site, 刷好友2 for 空间) as a
// typed result: the server's count and one row per friend, the user's own
// entry left out. Pure: no session, no window, no channel.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace friends {

// The two social sites, and the text column 7 of the friend list and the
// session's 类型 hold for each.
enum class Site { k校友, k空间 };
const char* SiteName(Site site);

inline constexpr const char* kCanEat = "可以蹭饭了";
inline constexpr const char* kCanPoach = "可以挖墙角";

// The eight columns of 超级列表框3: name, cuisine, experience, coins, QQ
// number, a hidden column that stays empty, the mark, the site.
using FriendColumns = std::array<std::string, 8>;

struct FriendList {
  std::string total;  // "totalnum" as text; "0" when missing
  std::vector<FriendColumns> rows;
};

// Reads the JSON text of a complete reply. An element whose "uin" reads as
// `own_qq` (blanks at either end aside) is the user and gives no row. A name that is no string
// shows empty, an "s" other than 1 to 4 gives no cuisine; "exp" goes under the heading "经验" and
// "coin" under "金币". A text that is not JSON, or one without an array "d", gives no rows.
FriendList ParseFriendList(std::string_view json_text, std::string_view own_qq, Site site);

}  // namespace friends
