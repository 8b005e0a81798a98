// The friend list 超级列表框3: the 校友 friends over 刷好友1 and the 空间
// friends over 刷好友2, each reply logged with the server's count.
//
// The list holds the 校友 rows first, then the 空间 rows, and each reply
// replaces the rows of its own site only, in the reply's order. The two
// replies complete in either order (each is shown inside whatever wait is
// in progress when its last chunk arrives), so a 校友 reply that wiped the
// whole list would lose the 空间 friends shown just before it, and a second
// 空间 reply that appended would list every 空间 friend twice.
#pragma once

#include <string>

#include "friends/friend_list_reply.h"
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
  static std::string RequestBody();
  // The log line, then the site's rows replaced.
  void Show(Site site, const FriendList& list);

 private:
  protocol::RequestChannel& pengyou_;
  protocol::RequestChannel& qzone_;
  shell::Context shell_;
};

}  // namespace friends
