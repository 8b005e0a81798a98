// SPDX-License-Identifier: GPL-3.0-or-later
#include "staff/staff_work.h"

#include <array>
#include <cassert>

#include "staff/staff_replies.h"

namespace staff {

namespace {

// {"uin":"<QQ>","fuin":"<member>","job":1|2}
protocol::Body ArrangeBody(const shell::SessionState& s, const std::string& fuin) {
  return protocol::BodyWriter()
      .Text("uin", s.我的求求)
      .Qq("fuin", fuin)
      .Number("job", JobCode(s.安排选择))
      .Finish();
}

// {"fuin":"<member>","uin":"<QQ>","fid":1}
protocol::Body ReplenishBody(const shell::SessionState& s, const std::string& fuin) {
  return protocol::BodyWriter().Qq("fuin", fuin).Text("uin", s.我的求求).Number("fid", 1).Finish();
}

// {"fuin":"<member>","uin":"<QQ>"}
protocol::Body DismissBody(const shell::SessionState& s, const std::string& fuin) {
  return protocol::BodyWriter().Qq("fuin", fuin).Text("uin", s.我的求求).Finish();
}

using shell::MainWindow;
using W = StaffWork;
using C = protocol::ChannelId;

// work, channel, list, body, mark, log line
// clang-format off
constexpr std::array<StaffWorkRow, 3> kRows = {{
    {W::kArrange,   C::安排工作, &MainWindow::超级列表框5, &ArrangeBody,   "r",  shell::LineKind::kArrangement},
    {W::kReplenish, C::补充,     &MainWindow::超级列表框2, &ReplenishBody, "pr", shell::LineKind::kReplenishment},
    {W::kDismiss,   C::解除,     &MainWindow::超级列表框2, &DismissBody,   "r",  shell::LineKind::kDismissal},
}};
// clang-format on

}  // namespace

const StaffWorkRow& Row(StaffWork work) { return kRows[static_cast<int>(work)]; }

StaffAction::StaffAction(StaffWork work, protocol::RequestChannel& channel, shell::Context shell)
    : row_(Row(work)), channel_(channel), shell_(shell) {
  assert(channel_.traits().id == row_.channel);
  // The job the request was built with goes into the log line: a hire
  // nested in the wait may have chosen another one meanwhile.
  protocol::Bind<std::string>(
      channel_,
      [this] {
        // Column 1 (the QQ number) of the list's row current now; empty
        // when none is.
        const platform::ListView& list = shell_.window.*row_.list;
        const std::string fuin = list.Cell(list.current_row(), 1);
        // An empty cell (no current row) is the body writer's to refuse.
        if (!fuin.empty() && !IsStaff(fuin)) {
          return protocol::Body::Refused("fuin " + fuin + " 不是本店员工，请先雇佣");
        }
        return row_.body(shell_.session, fuin);
      },
      [this] { return shell_.session.安排选择; },
      [this](const std::string& text, const std::string& job) {
        Show(ReplyHas(text, row_.mark), job);
      });
}

void StaffAction::Start() { channel_.StartRequest(); }

bool StaffAction::IsStaff(const std::string& qq) const {
  if (hired_.contains(qq)) return true;
  const platform::ListView& staff = shell_.window.超级列表框2;
  for (int row = 0; row < staff.RowCount(); ++row) {
    if (staff.Cell(row, 1) == qq) return true;
  }
  return false;
}

protocol::Body StaffAction::RequestBody(StaffWork work, const shell::SessionState& session,
                                        const std::string& fuin) {
  return Row(work).body(session, fuin);
}

void StaffAction::Show(bool succeeded, const std::string& job) {
  if (!succeeded) return;
  shell_.log.InsertStamped(shell::TextOf(row_.line).data > 0 ? shell::FormatLine(row_.line, {job})
                                                             : shell::FormatLine(row_.line));
}

}  // namespace staff
