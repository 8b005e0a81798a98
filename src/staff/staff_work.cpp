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

protocol::Body Arrangement::RequestBody(const shell::SessionState& session,
                                        const std::string& fuin) {
  return protocol::BodyWriter()
      .Text("uin", session.我的求求)
      .Text("fuin", fuin)
      .Number("job", JobCode(session.安排选择))
      .Finish();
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

protocol::Body Replenishment::RequestBody(const shell::SessionState& session,
                                          const std::string& fuin) {
  return protocol::BodyWriter()
      .Text("fuin", fuin)
      .Text("uin", session.我的求求)
      .Number("fid", 1)
      .Finish();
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

protocol::Body Dismissal::RequestBody(const shell::SessionState& session, const std::string& fuin) {
  return protocol::BodyWriter().Text("fuin", fuin).Text("uin", session.我的求求).Finish();
}

void Dismissal::Show(bool succeeded) {
  if (succeeded) shell_.log.InsertStamped(kDismissed);
}

}  // namespace staff
