// SPDX-License-Identifier: GPL-3.0-or-later
// The visit of the friend in the current row of 超级列表框3 (读好友): shows
// the restaurant's name and whether one may eat there, eats when it
// allows (and 是否蹭饭 is ticked), then cleans its garbage — counted
// pieces with friend cleanings, placed items with public cleanings — with
// a 1 s pause after each operation.
//
// Re-entrancy: the reply handler runs nested inside whatever wait is in
// progress when the reply's end arrives, and every operation it starts
// waits in turn, its reply handled inside that wait before the next step;
// so the steps never overlap. What they may meet is a second visit started
// meanwhile (a click, the friend scan), which writes the session's friend
// (标签6, 标签11, 类型) and the cleaning parameters — even before this
// reply is handed over, inside the channel's data wait. The friend a reply
// belongs to is therefore the one its request was built for (the channel
// hands it back with the reply), and each step writes that friend back
// before it starts.
#pragma once

#include <string>

#include "friends/cleaning.h"
#include "friends/eating.h"
#include "friends/visit_reply.h"
#include "protocol/body_writer.h"
#include "protocol/request_channel.h"
#include "shell/context.h"

namespace friends {

inline constexpr const char* kCanEatHere = "可以蹭饭";
inline constexpr const char* kCannotEatHere = "目前不可以蹭饭";

class Visit {
 public:
  // Takes the channel 读好友 over; eats and cleans through `eating` and
  // `cleaning`.
  Visit(protocol::RequestChannel& channel, shell::Context shell, Eating& eating,
        Cleaning& cleaning);
  Visit(const Visit&) = delete;
  Visit& operator=(const Visit&) = delete;

  // A left click on the list, and the friend scan after it has made a row
  // current: reads the row's name, QQ number and site into the session and
  // requests the restaurant (垃圾类型 becomes "好友" before every
  // attempt). Without a current row it does nothing.
  void Start();

  // The friend a visit concerns: 标签6, 标签11 and 类型 as its request
  // was built.
  struct Friend {
    std::string name, qq, site;
  };

  // {"cid":1,"id":1,"qq":"<标签11>"}; refused when 标签11 is no QQ number.
  static protocol::Body RequestBody(const shell::SessionState& session);
  // Shows the reply of the visit of `visited`, eats, cleans.
  void Show(const VisitReply& reply, const Friend& visited);

 private:
  void Restore(const Friend& f);

  protocol::RequestChannel& channel_;
  shell::Context shell_;
  Eating& eating_;
  Cleaning& cleaning_;
};

}  // namespace friends
