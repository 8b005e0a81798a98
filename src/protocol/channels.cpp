/*
 * Constructs the main window's request channels through one macro, which turns each member's
 * identifier into the text its traits are looked up by, so the two cannot drift apart. EndAll
 * later shuts the same set down.
 */
#include "protocol/channels.h"

namespace protocol {

#define LADLEWISE_CHANNEL(name) name(Traits(#name), session, settings, main_window)

MainChannels::MainChannels(app::SessionState& session, const app::Settings& settings,
                           platform::Window& main_window)
    : LADLEWISE_CHANNEL(刷自己),
      LADLEWISE_CHANNEL(读好友),
      LADLEWISE_CHANNEL(刷好友1),
      LADLEWISE_CHANNEL(刷好友2),
      LADLEWISE_CHANNEL(菜谱),
      LADLEWISE_CHANNEL(好友市场),
      LADLEWISE_CHANNEL(雇佣好友),
      LADLEWISE_CHANNEL(安排工作),
      LADLEWISE_CHANNEL(补充),
      LADLEWISE_CHANNEL(解除),
      LADLEWISE_CHANNEL(加食材),
      LADLEWISE_CHANNEL(公共扫垃圾),
      LADLEWISE_CHANNEL(给好友打扫垃圾),
      LADLEWISE_CHANNEL(自己扫垃圾),
      LADLEWISE_CHANNEL(蹭饭) {}

#undef LADLEWISE_CHANNEL

void MainChannels::EndAll() {
  // Written out by hand: a member missing here would keep retrying after the others have ended.
  for (RequestChannel* channel :
       {&刷自己, &读好友, &刷好友1, &刷好友2, &菜谱, &好友市场, &雇佣好友, &安排工作, &补充, &解除,
        &加食材, &公共扫垃圾, &给好友打扫垃圾, &自己扫垃圾, &蹭饭}) {
    channel->End();
  }
}

}  // namespace protocol
