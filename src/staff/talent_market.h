// SPDX-License-Identifier: GPL-3.0-or-later
// "人才市场": the talent market read over the channel 好友市场 into
// 超级列表框5 (name, hidden QQ number, price), and the hire of the current
// candidate over 雇佣好友, followed at once by the arrangement of the job
// chosen with the menu.
//
// Re-entrancy: the hire's reply handler waits for the arrangement, whose
// reply is handled nested before the hire's handler returns; it relies on
// the market row and 安排选择 being as the menu left them.
#pragma once

#include <string>

#include "protocol/request_channel.h"
#include "shell/context.h"
#include "staff/staff_replies.h"
#include "staff/staff_work.h"

namespace staff {

class TalentMarket {
 public:
  // Takes the channel 好友市场 over.
  TalentMarket(protocol::RequestChannel& channel, shell::Context shell);
  TalentMarket(const TalentMarket&) = delete;
  TalentMarket& operator=(const TalentMarket&) = delete;
  // The click of 按钮10.
  void Refresh();
  // {"id":1,"start":0,"num":99999}
  static protocol::Body RequestBody();
  // Replaces the list's rows with the candidates, in order.
  void Show(const MarketList& candidates);

 private:
  protocol::RequestChannel& channel_;
  shell::Context shell_;
};

class Hiring {
 public:
  // Takes the channel 雇佣好友 over; a successful hire starts `arrangement`.
  Hiring(protocol::RequestChannel& channel, shell::Context shell, StaffAction& arrangement);
  Hiring(const Hiring&) = delete;
  Hiring& operator=(const Hiring&) = delete;
  // The menu entries "雇好友并安排为服务员" / "…厨师": `job` goes to
  // 安排选择 first (even when no row is current and nothing is sent).
  void Start(const std::string& job);
  // {"id":1,"le":<我的等级>,"num":1,"buin":"","fuin":"<column 1 of the
  // current row of 超级列表框5>"}
  static protocol::Body RequestBody(const shell::SessionState& session, const std::string& fuin);
  void Show(bool succeeded);

 private:
  // Column 1 (the QQ number) of the market list's current row.
  std::string CurrentMember() const;

  protocol::RequestChannel& channel_;
  shell::Context shell_;
  StaffAction& arrangement_;
};

}  // namespace staff
