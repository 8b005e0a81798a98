// SPDX-License-Identifier: GPL-3.0-or-later
// The three operations on staff, one class built from a row each: arranging
// the work of the talent market's current row (安排工作), replenishing the
// stamina of the staff list's current row (补充) and dismissing it (解除).
// Each start pauses 1 s and gives up when its list has no current row (the
// channels' start options); the row is read when the connection is up, so
// the row current then is the one acted on.
//
// Re-entrancy: the upkeep starts the replenishment and the dismissal from
// inside the own refresh's reply handler and the hire starts the
// arrangement from inside its own; each reply is handled nested in the
// start's wait, before the start returns.
#pragma once

#include <set>

#include <string>

#include "protocol/body_writer.h"
#include "protocol/request_channel.h"
#include "shell/context.h"
#include "shell/log_texts.h"

namespace staff {

enum class StaffWork { kArrange, kReplenish, kDismiss };

// One staff operation as the game defines it: its channel, the list whose
// current row names the member (its column 1 is the QQ number sent as
// "fuin"), the body, the success mark searched anywhere in the decoded
// reply, and the log line of a success (the prefix, then 安排选择 where
// `log_names_job`, then the suffix).
struct StaffWorkRow {
  StaffWork work;
  protocol::ChannelId channel;
  platform::ListView shell::MainWindow::*list;
  protocol::Body (*body)(const shell::SessionState& session, const std::string& fuin);
  const char* mark;
  shell::LineKind line;  // names 安排选择 when its kind has a piece of data
};
const StaffWorkRow& Row(StaffWork work);

class StaffAction {
 public:
  // Takes over the channel the row names.
  StaffAction(StaffWork work, protocol::RequestChannel& channel, shell::Context shell);
  StaffAction(const StaffAction&) = delete;
  StaffAction& operator=(const StaffAction&) = delete;

  // The menu entry ("安排", "补充体力", "解雇"); the hire starts the
  // arrangement, the upkeep the other two.
  void Start();
  // The row's body for the member `fuin`.
  static protocol::Body RequestBody(StaffWork work, const shell::SessionState& session,
                                    const std::string& fuin);
  // `job`: 安排选择 as the request was built.
  void Show(bool succeeded, const std::string& job);
  // A hire of `qq` succeeded: the member is staff before the next refresh
  // lists them.
  void Hired(const std::string& qq) { hired_.insert(qq); }

 private:
  // Whether `qq` is staff: on the staff list (its ID column) or hired
  // since. The server answers nothing to work for anyone else, and a start
  // would retry that without end.
  bool IsStaff(const std::string& qq) const;

  const StaffWorkRow& row_;
  protocol::RequestChannel& channel_;
  shell::Context shell_;
  std::set<std::string> hired_;
};

}  // namespace staff
