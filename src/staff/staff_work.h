// The three operations on staff: arranging the work of the talent market's
// current row (安排工作), replenishing the stamina of the staff list's
// current row (补充) and dismissing it (解除). Each start pauses 1 s and
// gives up when its list has no current row (the channels' start options);
// the row is read when the connection is up, so the row current then is
// the one acted on.
//
// Re-entrancy: the upkeep calls Replenish and Dismiss from inside the own
// refresh's reply handler and the hire calls Arrange from inside its own;
// each reply is handled nested in the start's wait, before the start
// returns.
#pragma once

#include <string>

#include "protocol/request_channel.h"
#include "shell/context.h"

namespace staff {

inline constexpr const char* kArrangePrefix = "安排工作为";
inline constexpr const char* kArrangeSuffix = "成功！    ";
inline constexpr const char* kReplenished = "补充好友成功！    ";
inline constexpr const char* kDismissed = "解雇好友成功！    ";

class Arrangement {
 public:
  // Takes the channel 安排工作 over.
  Arrangement(protocol::RequestChannel& channel, shell::Context shell);
  Arrangement(const Arrangement&) = delete;
  Arrangement& operator=(const Arrangement&) = delete;
  // The menu entry "安排"; a successful hire.
  void Start();
  // {"uin":"<QQ>","fuin":"<column 1 of 超级列表框5's current row>","job":1|2}
  static protocol::Body RequestBody(const shell::SessionState& session, const std::string& fuin);
  void Show(bool succeeded);

 private:
  protocol::RequestChannel& channel_;
  shell::Context shell_;
};

class Replenishment {
 public:
  // Takes the channel 补充 over.
  Replenishment(protocol::RequestChannel& channel, shell::Context shell);
  Replenishment(const Replenishment&) = delete;
  Replenishment& operator=(const Replenishment&) = delete;
  // The menu entry "补充体力"; the upkeep.
  void Start();
  // {"fuin":"<column 1 of 超级列表框2's current row>","uin":"<QQ>","fid":1}
  static protocol::Body RequestBody(const shell::SessionState& session, const std::string& fuin);
  void Show(bool succeeded);

 private:
  protocol::RequestChannel& channel_;
  shell::Context shell_;
};

class Dismissal {
 public:
  // Takes the channel 解除 over.
  Dismissal(protocol::RequestChannel& channel, shell::Context shell);
  Dismissal(const Dismissal&) = delete;
  Dismissal& operator=(const Dismissal&) = delete;
  // The menu entry "解雇"; the upkeep.
  void Start();
  // {"fuin":"<column 1 of 超级列表框2's current row>","uin":"<QQ>"}
  static protocol::Body RequestBody(const shell::SessionState& session, const std::string& fuin);
  void Show(bool succeeded);

 private:
  protocol::RequestChannel& channel_;
  shell::Context shell_;
};

}  // namespace staff
