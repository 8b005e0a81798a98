#include "protocol/channel_traits.h"

#include <array>
#include <cstdlib>

namespace protocol {

namespace {

using S = app::SessionState;
constexpr ReplyKind kSingle = ReplyKind::kSingle;
constexpr ReplyKind kAcc = ReplyKind::kAccumulating;

// name, window, flag, kind, buffer, data wait, wait limit, close, pause,
// button, selection, 垃圾类型, peer close, service, command, site
// clang-format off
const std::array<ChannelTraits, 17> kChannels = {{
    {"刷自己", "M", &S::刷自己超时, kAcc, &S::refresh_reply, 200, 2000, false, false, "按钮2",
     nullptr, "自己", false, 1, 2, SiteRule::kTwo},
    {"读好友", "M", &S::连接超时, kAcc, &S::visit_reply, 20, 3000, false, false, nullptr, nullptr,
     "好友", false, 1, 2, SiteRule::kByType},
    {"刷好友1", "M", &S::刷列表超时, kAcc, &S::pengyou_list_reply, 200, 2000, true, true,
     "按钮3", nullptr, nullptr, true, 1, 5, SiteRule::kTwo},
    {"刷好友2", "M", &S::刷列表超时2, kAcc, &S::qzone_list_reply, 200, 2000, true, true,
     "按钮9", nullptr, nullptr, false, 1, 5, SiteRule::kOne},
    {"菜谱", "M", &S::菜谱超时, kSingle, nullptr, 20, 2000, false, true, "按钮12", nullptr,
     nullptr, false, 2, 14, SiteRule::kOne},
    {"好友市场", "M", &S::市场超时, kSingle, nullptr, 20, 2000, false, true, "按钮10", nullptr,
     nullptr, false, 3, 39, SiteRule::kOne},
    {"雇佣好友", "M", &S::雇用好友超时, kSingle, nullptr, 20, 2000, false, true, nullptr,
     "超级列表框5", nullptr, false, 3, 35, SiteRule::kOne},
    {"安排工作", "M", &S::安排工作超时, kSingle, nullptr, 20, 2000, false, true, nullptr,
     "超级列表框5", nullptr, false, 3, 37, SiteRule::kOne},
    {"补充", "M", &S::补充超时, kSingle, nullptr, 20, 2000, false, true, nullptr, "超级列表框2",
     nullptr, false, 3, 38, SiteRule::kOne},
    {"解除", "M", &S::解除超时, kSingle, nullptr, 20, 2000, false, true, nullptr, "超级列表框2",
     nullptr, false, 3, 36, SiteRule::kOne},
    {"加食材", "M", &S::加食材超时, kSingle, nullptr, 20, 2000, false, false, nullptr, nullptr,
     nullptr, false, 1, 4, SiteRule::kTwo},
    {"公共扫垃圾", "M", &S::公共扫超时, kSingle, nullptr, 20, 2000, false, false, nullptr,
     nullptr, nullptr, false, 7, 33, SiteRule::kByGarbage},
    {"给好友打扫垃圾", "M", &S::扫垃圾超时, kSingle, nullptr, 20, 2000, false, false, nullptr,
     nullptr, nullptr, false, 7, 33, SiteRule::kByType},
    {"自己扫垃圾", "M", &S::自己垃圾超时, kSingle, nullptr, 200, 2000, false, false, nullptr,
     nullptr, nullptr, false, 7, 33, SiteRule::kTwo},
    {"蹭饭", "M", &S::蹭饭超时, kSingle, nullptr, 20, 2000, false, false, "按钮7", nullptr,
     nullptr, false, 7, 55, SiteRule::kByType},
    {"购买食材", "B", &S::购买食材超时, kSingle, nullptr, 20, 2000, false, true, "购买", nullptr,
     nullptr, false, 1, 4, SiteRule::kOne},
    {"农场作物", "B", &S::农场作物超时, kSingle, nullptr, 20, 2000, false, true, "农场作物1",
     nullptr, nullptr, false, 1, 49, SiteRule::kOne},
}};
// clang-format on

}  // namespace

std::span<const ChannelTraits> ChannelTable() { return kChannels; }

const ChannelTraits& Traits(std::string_view name) {
  for (const ChannelTraits& row : kChannels) {
    if (name == row.name) return row;
  }
  std::abort();
}

uint8_t SiteByte(SiteRule rule, const app::SessionState& session) {
  switch (rule) {
    case SiteRule::kOne:
      return 1;
    case SiteRule::kTwo:
      return 2;
    case SiteRule::kByGarbage:
      if (session.垃圾类型 == "自己") return 2;
      [[fallthrough]];
    case SiteRule::kByType:
      return session.类型 == "空间" ? 1 : 2;
  }
  return 2;
}

}  // namespace protocol
