// SPDX-License-Identifier: GPL-3.0-or-later
#include "friends/visit.h"

#include <vector>

#include "game/garbage_list.h"
#include "platform/pump.h"
#include "shell/log_texts.h"

namespace friends {

namespace {
constexpr int64_t kStepPauseUs = 1000000;
}

Visit::Visit(protocol::RequestChannel& channel, shell::Context shell, Eating& eating,
             Cleaning& cleaning)
    : channel_(channel), shell_(shell), eating_(eating), cleaning_(cleaning) {
  protocol::Bind<Friend>(
      channel_, [this] { return RequestBody(shell_.session); },
      [this] {
        const shell::SessionState& s = shell_.session;
        return Friend{s.标签6, s.标签11, s.类型};
      },
      [this](const std::string& json_text, const Friend& visited) {
        Show(ParseVisitReply(json_text), visited);
      });
}

void Visit::Start() {
  const platform::ListView& list = shell_.window.超级列表框3;
  const int row = list.current_row();
  if (row < 0) return;
  // The session must hold the row's friend before the request starts, because RequestBody takes
  // the QQ number from 标签11. Columns 0, 4 and 7 are name, QQ number and site.
  Restore({list.Cell(row, 0), list.Cell(row, 4), list.Cell(row, 7)});
  channel_.StartRequest();
}

protocol::Body Visit::RequestBody(const shell::SessionState& session) {
  return protocol::BodyWriter().Number("cid", 1).Number("id", 1).Qq("qq", session.标签11).Finish();
}

void Visit::Restore(const Friend& f) {
  shell::SessionState& s = shell_.session;
  s.标签6 = f.name;
  s.标签11 = f.qq;
  s.类型 = f.site;
  shell_.window.标签6.SetText(s.标签6);
}

void Visit::Show(const VisitReply& reply, const Friend& visited) {
  shell::SessionState& s = shell_.session;
  shell::MainWindow& w = shell_.window;

  // The meal's body and the log lines name the friend of this reply.
  Restore(visited);
  // No line in the window: the record in the file lets 统计 count visits.
  shell_.log.Record(shell::FormatLine(shell::LineKind::kVisit, {visited.name, visited.qq}));
  w.标签12.SetText(reply.restaurant_name);
  w.标签14.SetText(kCannotEatHere);
  if (AllowsEating(reply, s.我的求求)) {
    w.标签14.SetText(kCanEatHere);
    // Unticked, "是否蹭饭" keeps the visit from eating.
    if (w.选择框1.checked()) {
      eating_.Start();
      platform::PumpWait(kStepPauseUs);
    }
  }

  // At most game::kMostCountedPieces pieces, and no further once a run of
  // cleanings in a row has failed.
  bool cut = false;
  const std::vector<game::GarbageStep> steps =
      game::GarbageSteps(reply.garbage, game::kFriendGarbage, &cut);
  CleaningRun run(shell_.log, "好友" + visited.name + "的餐厅");
  if (cut) run.ReportCut();
  for (const game::GarbageStep& step : steps) {
    if (step.kind == game::GarbageStep::Kind::kCounted) {
      for (int64_t i = 0; i < step.count && run.going(); ++i) {
        Restore(visited);
        run.Count(cleaning_.Friend());
        platform::PumpWait(kStepPauseUs);
      }
    } else if (run.going()) {
      Restore(visited);
      s.垃圾类型 = "好友";
      s.垃圾ID = step.id;
      s.X坐标 = step.x;
      s.Y坐标 = step.y;
      run.Count(cleaning_.Public());
      platform::PumpWait(kStepPauseUs);
    }
  }
}

}  // namespace friends
