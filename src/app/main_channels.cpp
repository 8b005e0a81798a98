// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_channels.h"

#include "platform/pump.h"

namespace app {

using protocol::ChannelBinding;
using protocol::ChannelId;
using protocol::Traits;

void ChannelWatch::OnAttempt(const protocol::AttemptReport& report) {
  const shell::ConnectionState::Attempt attempt{
      report.channel.name(), report.failed_attempts, static_cast<int64_t>(report.failing_ms),
      report.started_ms, static_cast<int64_t>(report.counted_ms)};
  if (report.failed) {
    state_.AttemptFailed(attempt, platform::TickCount());
  } else {
    state_.Replied(attempt, platform::TickCount());
  }
}

ChannelBinding CommonBinding(shell::SessionState& session, const shell::Settings& settings,
                             shell::OperationsLog& log, protocol::ChannelObserver* watch) {
  ChannelBinding b;
  b.observer = watch;
  b.report_refused = [&log](const char* channel, const std::string& reason) {
    log.InsertStamped(std::string("请求未发送（") + channel + "）：" + reason + shell::kLineEnd);
  };
  b.report_too_long = [&log](const char* channel) {
    log.InsertStamped(std::string("回应过长（") + channel + "）：超过8MB，这次请求作废");
  };
  b.garbage_owner = &session.垃圾类型;
  b.friend_site = &session.类型;
  b.endpoint = {&session.server_host, settings.server_port, &settings.signing_key};
  b.identity = {&session.我的求求, &session.加密};
  return b;
}

namespace {

// A channel's own part of the binding: its flag, and its reply buffer,
// button or list where it has one.
struct Own {
  // Only the flag lacks a default. 加食材, for example, names nothing else, so its buffer, button and
  // list stay null.
  std::string* flag;
  std::string* buffer = nullptr;
  platform::Button* button = nullptr;
  platform::ListView* selection = nullptr;
};

// Works on its own copy of the common part and overwrites these four fields, with null where the
// channel has none; observer, endpoint and identity pass through unchanged.
ChannelBinding Bind(ChannelBinding common, Own own) {
  common.flag = own.flag;
  common.reply_buffer = own.buffer;
  common.button = own.button;
  common.selection = own.selection;
  return common;
}

}  // namespace

// clang-format off
MainChannels::MainChannels(shell::SessionState& s, const shell::Settings& settings,
                           shell::MainWindow& w, shell::OperationsLog& log,
                           protocol::ChannelObserver* watch)
    : 刷自己(Traits(ChannelId::刷自己), Bind(CommonBinding(s, settings, log, watch), {.flag = &s.刷自己超时, .buffer = &s.refresh_reply, .button = &w.按钮2})),
      读好友(Traits(ChannelId::读好友), Bind(CommonBinding(s, settings, log, watch), {.flag = &s.连接超时, .buffer = &s.visit_reply})),
      刷好友1(Traits(ChannelId::刷好友1), Bind(CommonBinding(s, settings, log, watch), {.flag = &s.刷列表超时, .buffer = &s.pengyou_list_reply, .button = &w.按钮3})),
      刷好友2(Traits(ChannelId::刷好友2), Bind(CommonBinding(s, settings, log, watch), {.flag = &s.刷列表超时2, .buffer = &s.qzone_list_reply, .button = &w.按钮9})),
      菜谱(Traits(ChannelId::菜谱), Bind(CommonBinding(s, settings, log, watch), {.flag = &s.菜谱超时, .button = &w.按钮12})),
      好友市场(Traits(ChannelId::好友市场), Bind(CommonBinding(s, settings, log, watch), {.flag = &s.市场超时, .button = &w.按钮10})),
      雇佣好友(Traits(ChannelId::雇佣好友), Bind(CommonBinding(s, settings, log, watch), {.flag = &s.雇用好友超时, .selection = &w.超级列表框5})),
      安排工作(Traits(ChannelId::安排工作), Bind(CommonBinding(s, settings, log, watch), {.flag = &s.安排工作超时, .selection = &w.超级列表框5})),
      补充(Traits(ChannelId::补充), Bind(CommonBinding(s, settings, log, watch), {.flag = &s.补充超时, .selection = &w.超级列表框2})),
      解除(Traits(ChannelId::解除), Bind(CommonBinding(s, settings, log, watch), {.flag = &s.解除超时, .selection = &w.超级列表框2})),
      加食材(Traits(ChannelId::加食材), Bind(CommonBinding(s, settings, log, watch), {.flag = &s.加食材超时})),
      公共扫垃圾(Traits(ChannelId::公共扫垃圾), Bind(CommonBinding(s, settings, log, watch), {.flag = &s.公共扫超时})),
      给好友打扫垃圾(Traits(ChannelId::给好友打扫垃圾), Bind(CommonBinding(s, settings, log, watch), {.flag = &s.扫垃圾超时})),
      自己扫垃圾(Traits(ChannelId::自己扫垃圾), Bind(CommonBinding(s, settings, log, watch), {.flag = &s.自己垃圾超时})),
      蹭饭(Traits(ChannelId::蹭饭), Bind(CommonBinding(s, settings, log, watch), {.flag = &s.蹭饭超时, .button = &w.按钮7})) {}
// clang-format on

void MainChannels::EndAll() {
  // The list is kept by hand: a channel added to MainChannels must be added here too, or it could
  // go on retrying after the main window is destroyed.
  for (protocol::RequestChannel* channel :
       {&刷自己, &读好友, &刷好友1, &刷好友2, &菜谱, &好友市场, &雇佣好友, &安排工作, &补充, &解除,
        &加食材, &公共扫垃圾, &给好友打扫垃圾, &自己扫垃圾, &蹭饭}) {
    channel->End();
  }
}

}  // namespace app
