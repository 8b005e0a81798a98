// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/channel_traits.h"

#include <array>

namespace protocol {

namespace {

using C = ChannelId;
constexpr ReplyKind kSingle = ReplyKind::kSingle;
constexpr ReplyKind kAcc = ReplyKind::kAccumulating;

// id, name, kind, data wait, wait limit, close, pause, needs a row,
// 垃圾类型, peer close, keeps socket, service, command, site
// clang-format off
constexpr std::array<ChannelTraits, kChannelCount> kChannels = {{
    {C::刷自己, "刷自己", kAcc, 200, 2000, false, false, false, "自己", false, true, 1, 2, SiteRule::kTwo},
    {C::读好友, "读好友", kAcc, 20, 3000, false, false, false, "好友", false, false, 1, 2, SiteRule::kByType},
    {C::刷好友1, "刷好友1", kAcc, 200, 2000, true, true, false, nullptr, true, false, 1, 5, SiteRule::kTwo},
    {C::刷好友2, "刷好友2", kAcc, 200, 2000, true, true, false, nullptr, false, false, 1, 5, SiteRule::kOne},
    {C::菜谱, "菜谱", kSingle, 20, 2000, false, true, false, nullptr, false, false, 2, 14, SiteRule::kOne},
    {C::好友市场, "好友市场", kSingle, 20, 2000, false, true, false, nullptr, false, false, 3, 39, SiteRule::kOne},
    {C::雇佣好友, "雇佣好友", kSingle, 20, 2000, false, true, true, nullptr, false, false, 3, 35, SiteRule::kOne},
    {C::安排工作, "安排工作", kSingle, 20, 2000, false, true, true, nullptr, false, false, 3, 37, SiteRule::kOne},
    {C::补充, "补充", kSingle, 20, 2000, false, true, true, nullptr, false, false, 3, 38, SiteRule::kOne},
    {C::解除, "解除", kSingle, 20, 2000, false, true, true, nullptr, false, false, 3, 36, SiteRule::kOne},
    {C::加食材, "加食材", kSingle, 20, 2000, false, false, false, nullptr, false, false, 1, 4, SiteRule::kTwo},
    {C::公共扫垃圾, "公共扫垃圾", kSingle, 20, 2000, false, false, false, nullptr, false, false, 7, 33, SiteRule::kByGarbage},
    {C::给好友打扫垃圾, "给好友打扫垃圾", kSingle, 20, 2000, false, false, false, nullptr, false, false, 7, 33, SiteRule::kByType},
    {C::自己扫垃圾, "自己扫垃圾", kSingle, 200, 2000, false, false, false, nullptr, false, false, 7, 33, SiteRule::kTwo},
    {C::蹭饭, "蹭饭", kSingle, 20, 2000, false, false, false, nullptr, false, false, 7, 55, SiteRule::kByType},
    {C::购买食材, "购买食材", kSingle, 20, 2000, false, true, false, nullptr, false, false, 1, 4, SiteRule::kOne},
    {C::农场作物, "农场作物", kSingle, 20, 2000, false, true, false, nullptr, false, false, 1, 49, SiteRule::kOne},
}};
// clang-format on

constexpr bool TableFollowsIdOrder() {
  // Compares each row's id with its index. A forgotten row is caught too: the array's tail is then
  // zero-filled, and its id reads as 刷自己 (0) at index 16.
  for (int i = 0; i < kChannelCount; ++i) {
    if (static_cast<int>(kChannels[i].id) != i) return false;
  }
  return true;
}
// Traits finds a row by position alone, so two swapped rows would silently give one channel the
// other's waits and command codes. This stops the build instead.
static_assert(TableFollowsIdOrder(), "kChannels is indexed by ChannelId");

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const ChannelTraits> ChannelTable() { return kChannels; }

// The index is not checked, so the id must be one of the enumerators. The reference points into
// the table itself and may be kept.
const ChannelTraits& Traits(ChannelId id) { return kChannels[static_cast<int>(id)]; }

uint8_t SiteByte(SiteRule rule, const SiteTexts& texts) {
  switch (rule) {
    case SiteRule::kOne:
      return 1;
    case SiteRule::kTwo:
      return 2;
    case SiteRule::kByGarbage:
      // For 公共扫垃圾, "自己" gives 2 whatever 类型 holds. With "好友" and 类型 "空间" the test fails and
      // control falls through to the next case, which gives 1.
      if (texts.垃圾类型 == "自己") return 2;
      [[fallthrough]];
    case SiteRule::kByType:
      // Anything but an exact "空间" gives 2, an empty 类型 included.
      return texts.类型 == "空间" ? 1 : 2;
  }
  // Each enumerator returns inside the switch, so only a value outside the enum gets here.
  return 2;
}

}  // namespace protocol
