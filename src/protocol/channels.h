// The main window's fifteen request channels, one member per kind of
// request, named as the channels are. The buy-ingredients window owns its
// two (购买食材, 农场作物).
#pragma once

#include "protocol/request_channel.h"

namespace protocol {

struct MainChannels {
  MainChannels(app::SessionState& session, const app::Settings& settings,
               platform::Window& main_window);

  RequestChannel 刷自己;
  RequestChannel 读好友;
  RequestChannel 刷好友1;
  RequestChannel 刷好友2;
  RequestChannel 菜谱;
  RequestChannel 好友市场;
  RequestChannel 雇佣好友;
  RequestChannel 安排工作;
  RequestChannel 补充;
  RequestChannel 解除;
  RequestChannel 加食材;
  RequestChannel 公共扫垃圾;
  RequestChannel 给好友打扫垃圾;
  RequestChannel 自己扫垃圾;
  RequestChannel 蹭饭;

  // Ends every channel (see RequestChannel::End): when the main window is
  // destroyed, no start may go on retrying.
  void EndAll();
};

}  // namespace protocol
