// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's fifteen request channels, one member per kind of
// request, named as the channels are, each bound to its flag and buffer in
// the session, its button or list in the main window, the game server of
// the settings and the signed-in identity. The buy-ingredients window owns
// its two (购买食材, 农场作物).
#pragma once

#include "protocol/request_channel.h"
#include "shell/connection_status.h"
#include "shell/main_window.h"
#include "shell/operations_log.h"
#include "shell/session_state.h"
#include "shell/settings.h"

namespace app {

// Tells the connection state how every channel's attempts go.
class ChannelWatch : public protocol::ChannelObserver {
 public:
  explicit ChannelWatch(shell::ConnectionState& state) : state_(state) {}
  void OnAttempt(const protocol::AttemptReport& report) override;

 private:
  shell::ConnectionState& state_;
};

// The binding every channel shares: endpoint, identity, the texts the site
// rules read, the log line of a refused body and the watch on its attempts.
// The caller adds the flag, buffer, button and list.
protocol::ChannelBinding CommonBinding(shell::SessionState& session,
                                       const shell::Settings& settings, shell::OperationsLog& log,
                                       protocol::ChannelObserver* watch);

struct MainChannels {
  MainChannels(shell::SessionState& session, const shell::Settings& settings,
               shell::MainWindow& window, shell::OperationsLog& log,
               protocol::ChannelObserver* watch = nullptr);

  protocol::RequestChannel 刷自己;
  protocol::RequestChannel 读好友;
  protocol::RequestChannel 刷好友1;
  protocol::RequestChannel 刷好友2;
  protocol::RequestChannel 菜谱;
  protocol::RequestChannel 好友市场;
  protocol::RequestChannel 雇佣好友;
  protocol::RequestChannel 安排工作;
  protocol::RequestChannel 补充;
  protocol::RequestChannel 解除;
  protocol::RequestChannel 加食材;
  protocol::RequestChannel 公共扫垃圾;
  protocol::RequestChannel 给好友打扫垃圾;
  protocol::RequestChannel 自己扫垃圾;
  protocol::RequestChannel 蹭饭;

  // Ends every channel (see RequestChannel::End): when the main window is
  // destroyed, no start may go on retrying.
  void EndAll();
};

}  // namespace app
