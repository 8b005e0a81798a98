// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed texts of every kind of line the operations write, in one table:
// the operations format their lines from it, and the 统计 page
// (stats::ReadLogLine) recognises them by it, so a text changed here changes
// both sides at once. A line is its kind's texts with a piece of data (a
// name, a count) between each two of them, then the date-time text.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace shell {

enum class LineKind {
  kOther,  // a line of no kind below, or one of an unknown shape
  kMeal,
  kPublicCleaning,
  kFriendCleaning,
  kOwnCleaning,
  kVisit,
  kTopUp,
  kPurchase,
  kHire,
  kArrangement,
  kReplenishment,
  kDismissal,
  kPatrol,
  kScanDone,
  kAutomaticStarted,
  kAutomaticStopped,
  kOutage,     // a request that keeps failing
  kRecovered,  // and works again
};

struct LineText {
  LineKind kind;
  // texts[0], data 0, texts[1], data 1, … texts[data]: `data` pieces of data.
  int data;
  std::array<std::string_view, 4> texts;
  int64_t experience = 0;  // gained by every line of the kind
  int coins = -1;          // the piece of data that is the coins gained; -1: none
  int cost = -1;           // the piece of data that is the coins spent; -1: none
};

// In the order a reader tries them: the loose shapes of the failure lines,
// whose fixed text stands after an operation's name, come last, so that a
// friend's name holding such a text never turns a meal into an outage.
// clang-format off
inline constexpr LineText kLineTexts[] = {
    {LineKind::kMeal, 3, {"成功到好友", "打包", "份饭菜，价值", "大洋   "}, 0, 2},
    {LineKind::kPublicCleaning, 1, {"给好友", "打扫垃圾成功,G经验+10！    "}, 10},
    {LineKind::kFriendCleaning, 1, {"给好友", "打扫垃圾成功经验+10！    "}, 10},
    {LineKind::kOwnCleaning, 0, {"给自己打扫垃圾成功经验+10！   "}, 10},
    // File-only: a visit shows no line in the window (its name, its QQ number).
    {LineKind::kVisit, 2, {"【拜访好友】", "（", "）"}},
    {LineKind::kTopUp, 1, {"加食材", "成功 ！   "}},
    {LineKind::kPurchase, 1, {"成功购买食材，共花费", "大洋~"}, 0, -1, 0},
    {LineKind::kHire, 0, {"雇佣好友成功！    "}},
    {LineKind::kArrangement, 1, {"安排工作为", "成功！    "}},
    {LineKind::kReplenishment, 0, {"补充好友成功！    "}},
    {LineKind::kDismissal, 0, {"解雇好友成功！    "}},
    {LineKind::kPatrol, 0, {"【例行巡查自己餐厅】例行巡查自己餐厅看是否加食材以及其他操作   "}},
    {LineKind::kScanDone, 1, {"所有好友扫描完成 请等待", "分钟后自动刷新 ！   "}},
    {LineKind::kAutomaticStarted, 0, {"【开始挂机】例行巡查自己餐厅，定时扫描好友   "}},
    {LineKind::kAutomaticStopped, 0, {"【停止挂机】不再扫描好友，例行巡查照常   "}},
    // The operation's name, then how often and how long it was tried.
    {LineKind::kOutage, 2, {"", "：服务器没有回应，", ""}},
    // The operation's name, then how long it had failed.
    {LineKind::kRecovered, 2, {"", "：已恢复", ""}},
};
// clang-format on

const LineText& TextOf(LineKind kind);

// The line of `kind` with `data` in its places (as many pieces as the kind
// has), without the date-time text.
std::string FormatLine(LineKind kind, std::initializer_list<std::string_view> data = {});

}  // namespace shell
