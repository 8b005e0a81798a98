// SPDX-License-Identifier: GPL-3.0-or-later
// The friend list 超级列表框3: the 校友 friends over 刷好友1 and the 空间
// friends over 刷好友2, each reply logged with the server's count.
//
// The list holds the 校友 rows first, then the 空间 rows. A 空间 reply
// replaces the 空间 rows, so a second 空间 refresh does not list every
// 空间 friend twice. A 校友 reply replaces the whole list but for the 空间
// rows shown after its own request was built: the two replies of 按钮11
// complete in either order (each is shown inside whatever wait is in
// progress when its last chunk arrives), and the 空间 friends shown just
// before the 校友 reply belong to the same refresh, while 按钮3 alone
// leaves only the 校友 friends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "friends/friend_list_reply.h"
#include "protocol/body_writer.h"
#include "protocol/request_channel.h"
#include "shell/context.h"

namespace friends {

class FriendLists {
 public:
  // Takes the channels 刷好友1 (校友) and 刷好友2 (空间) over.
  FriendLists(protocol::RequestChannel& pengyou, protocol::RequestChannel& qzone,
              shell::Context shell);
  FriendLists(const FriendLists&) = delete;
  FriendLists& operator=(const FriendLists&) = delete;

  // 按钮11 and the login: the 校友 list, a pause of 0.3 s, the 空间 list,
  // with 按钮11 disabled meanwhile. Each start returns at its reply's
  // first chunk; the rows change later, when the reply is complete.
  void RefreshBoth();
  void RefreshPengyou();  // 按钮3
  void RefreshQzone();    // 按钮9

  // {"num":0,"series":1,"ff":1,"id":1,"start":0}, the same for both
  // sites: the frame's header names the user.
  static protocol::Body RequestBody();
  // The log line, then the rows as above. `pengyou_request` is the moment
  // (see moments_) the 校友 request of this reply was built; 0 keeps every
  // 空间 row.
  void Show(Site site, FriendList list, uint64_t pengyou_request = 0);

  // Whether a list is on its way: one whose refresh has started and whose
  // reply has neither been shown nor given up, or, before a site's first
  // list, that site's, which the sign-in's hand-over always refreshes.
  bool OnTheirWay() const { return awaited_[0] || awaited_[1]; }
  // Told after each list has been shown (the automatic mode waits for them).
  std::function<void()> on_shown;

 private:
  void Refresh(Site site, protocol::RequestChannel& channel);

  protocol::RequestChannel& pengyou_;
  protocol::RequestChannel& qzone_;
  shell::Context shell_;
  // A count of the events that order the rows: each 校友 request built and
  // each 空间 reply shown takes the next moment.
  uint64_t moments_ = 0;
  uint64_t qzone_shown_at_ = 0;
  // Per site (校友, 空间): a list awaited, see OnTheirWay.
  bool awaited_[2] = {true, true};
};

}  // namespace friends
