// SPDX-License-Identifier: GPL-3.0-or-later
#include "staff/talent_market.h"
#include "shell/log_texts.h"

namespace staff {

TalentMarket::TalentMarket(protocol::RequestChannel& channel, shell::Context shell)
    : channel_(channel), shell_(shell) {
  protocol::Bind(
      channel_, [] { return RequestBody(); },
      [this](const std::string& text) { Show(ParseMarketList(text)); });
}

void TalentMarket::Refresh() { channel_.StartRequest(); }

protocol::Body TalentMarket::RequestBody() {
  return protocol::BodyWriter().Number("id", 1).Number("start", 0).Number("num", 99999).Finish();
}

void TalentMarket::Show(const MarketList& candidates) {
  platform::ListView& list = shell_.window.超级列表框5;
  // Old rows go first, so a reply without candidates leaves the list empty.
  list.DeleteAllRows();
  for (const Candidate& c : candidates) {
    const int row = list.AddRow(c.name);
    list.SetCell(row, 1, c.qq);
    list.SetCell(row, 2, c.price);
  }
}

Hiring::Hiring(protocol::RequestChannel& channel, shell::Context shell, StaffAction& arrangement)
    : channel_(channel), shell_(shell), arrangement_(arrangement) {
  // The member the request named: the row may have changed meanwhile.
  protocol::Bind<std::string>(
      channel_, [this] { return RequestBody(shell_.session, CurrentMember()); },
      [this] { return CurrentMember(); },
      [this](const std::string& text, const std::string& fuin) {
        if (ReplyHas(text, kHireMark)) arrangement_.Hired(fuin);
        Show(ReplyHas(text, kHireMark));
      });
}

std::string Hiring::CurrentMember() const {
  const platform::ListView& list = shell_.window.超级列表框5;
  return list.Cell(list.current_row(), 1);
}

void Hiring::Start(const std::string& job) {
  // Set before the request, because the arrangement takes its job code from here: "厨师" sends 1.
  shell_.session.安排选择 = job;
  channel_.StartRequest();
}

protocol::Body Hiring::RequestBody(const shell::SessionState& session, const std::string& fuin) {
  return protocol::BodyWriter()
      .Number("id", 1)
      .Number("le", session.我的等级, {.min = 1})
      .Number("num", 1)
      .Text("buin", "")
      .Qq("fuin", fuin)
      .Finish();
}

void Hiring::Show(bool succeeded) {
  if (!succeeded) return;
  shell_.log.InsertStamped(shell::FormatLine(shell::LineKind::kHire));
  // Still inside this handler: its line goes in above the hire's.
  arrangement_.Start();
}

}  // namespace staff
