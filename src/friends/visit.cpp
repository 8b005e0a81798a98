#include "friends/visit.h"

#include "platform/pump.h"

namespace friends {

namespace {
constexpr int64_t kStepPauseUs = 1000000;
}

Visit::Visit(protocol::RequestChannel& channel, shell::Context shell, Eating& eating,
             Cleaning& cleaning)
    : channel_(channel), shell_(shell), eating_(eating), cleaning_(cleaning) {
  channel_.build_body = [this] { return RequestBody(shell_.session); };
  channel_.on_reply = [this](const std::string& json_text) { Show(ParseVisitReply(json_text)); };
}

void Visit::Start() {
  const platform::ListView& list = shell_.window.超级列表框3;
  const int row = list.current_row();
  if (row < 0) return;
  Restore({list.Cell(row, 0), list.Cell(row, 4), list.Cell(row, 7)});
  channel_.StartRequest();
}

std::string Visit::RequestBody(const shell::SessionState& session) {
  return R"({"cid":1,"id":1,"qq":")" + session.标签11 + R"("})";
}

void Visit::Restore(const Friend& f) {
  shell::SessionState& s = shell_.session;
  s.标签6 = f.name;
  s.标签11 = f.qq;
  s.类型 = f.site;
  shell_.window.标签6.SetText(s.标签6);
}

void Visit::Show(const VisitReply& reply) {
  shell::SessionState& s = shell_.session;
  shell::MainWindow& w = shell_.window;
  const Friend visited{s.标签6, s.标签11, s.类型};
  shell_.log.Record(kVisitRecord + visited.name + "（" + visited.qq + "）");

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

  for (const GarbageStep& step : FriendGarbageSteps(reply.garbage)) {
    if (step.kind == GarbageStep::Kind::kFriendCleaning) {
      for (int64_t i = 0; i < step.times; ++i) {
        Restore(visited);
        cleaning_.Friend();
        platform::PumpWait(kStepPauseUs);
      }
    } else {
      Restore(visited);
      s.垃圾类型 = "好友";
      s.垃圾ID = step.id;
      s.X坐标 = step.x;
      s.Y坐标 = step.y;
      cleaning_.Public();
      platform::PumpWait(kStepPauseUs);
    }
  }
}

}  // namespace friends
