#include "staff/staff_work.h"

#include "staff/staff_replies.h"

namespace staff {

namespace {

// Column 1 (the QQ number) of the list's current row as it is now; empty
// when no row is current.
std::string CurrentQq(const platform::ListView& list) { return list.Cell(list.current_row(), 1); }

}  // namespace

Arrangement::Arrangement(protocol::RequestChannel& channel, shell::Context shell)
    : channel_(channel), shell_(shell) {
  channel_.build_body = [this] {
    return RequestBody(shell_.session, CurrentQq(shell_.window.超级列表框5));
  };
  channel_.on_reply = [this](const std::string& text) { Show(ReplyHas(text, kArrangeMark)); };
}

void Arrangement::Start() { channel_.StartRequest(); }

std::string Arrangement::RequestBody(const shell::SessionState& session, const std::string& fuin) {
  return R"({"uin":")" + session.我的求求 + R"(","fuin":")" + fuin + R"(","job":)" +
         std::to_string(JobCode(session.安排选择)) + "}";
}

void Arrangement::Show(bool succeeded) {
  if (succeeded)
    shell_.log.InsertStamped(kArrangePrefix + shell_.session.安排选择 + kArrangeSuffix);
}

Replenishment::Replenishment(protocol::RequestChannel& channel, shell::Context shell)
    : channel_(channel), shell_(shell) {
  channel_.build_body = [this] {
    return RequestBody(shell_.session, CurrentQq(shell_.window.超级列表框2));
  };
  channel_.on_reply = [this](const std::string& text) { Show(ReplyHas(text, kReplenishMark)); };
}

void Replenishment::Start() { channel_.StartRequest(); }

std::string Replenishment::RequestBody(const shell::SessionState& session,
                                       const std::string& fuin) {
  return R"({"fuin":")" + fuin + R"(","uin":")" + session.我的求求 + R"(","fid":1})";
}

void Replenishment::Show(bool succeeded) {
  if (succeeded) shell_.log.InsertStamped(kReplenished);
}

Dismissal::Dismissal(protocol::RequestChannel& channel, shell::Context shell)
    : channel_(channel), shell_(shell) {
  channel_.build_body = [this] {
    return RequestBody(shell_.session, CurrentQq(shell_.window.超级列表框2));
  };
  channel_.on_reply = [this](const std::string& text) { Show(ReplyHas(text, kDismissMark)); };
}

void Dismissal::Start() { channel_.StartRequest(); }

std::string Dismissal::RequestBody(const shell::SessionState& session, const std::string& fuin) {
  return R"({"fuin":")" + fuin + R"(","uin":")" + session.我的求求 + R"("})";
}

void Dismissal::Show(bool succeeded) {
  if (succeeded) shell_.log.InsertStamped(kDismissed);
}

}  // namespace staff
