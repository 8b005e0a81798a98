// SPDX-License-Identifier: GPL-3.0-or-later
#include "ladlewise_sim/request_table.h"

#include <array>

namespace sim {
namespace {

constexpr JsonType N = JsonType::kNumber;
constexpr JsonType S = JsonType::kString;

// The ranges of the number keys that are not constants.
constexpr Range kCount{0, kMaxWhole};  // ingredients to add or to buy
constexpr Range kDish{1, kMaxWhole};   // a dish id; 0 names no dish
constexpr Range kFlag{0, 1};           // "nf": farm crops used or not
constexpr Range kLevel{1, kMaxWhole};  // the player's level
constexpr Range kJob{1, 2};            // 1 cook, 2 waiter
constexpr Range kPlace{0, kMaxWhole};  // a garbage item's X or Y

constexpr Names kPlayer = Names::kPlayer;
constexpr Names kFriend = Names::kFriend;
constexpr Names kGarbage = Names::kGarbage;
constexpr Names kOwner = Names::kOwner;
constexpr Names kGarbageX = Names::kGarbageX;
constexpr Names kGarbageY = Names::kGarbageY;
constexpr Names kCandidate = Names::kCandidate;
constexpr Names kStaff = Names::kStaff;
constexpr Range kText = kAnyWhole;  // filler: the key is a text

// clang-format off
// Bodies, keys in the order the client must write them. A `fixed` value is a
// constant of the request; the rest come from the client's session and must
// lie in their range and name what the world knows.
//                                 key     type fixed    range  names
constexpr BodyKey kOwnRefresh[] = {{"id",   N,  "1"},
                                   {"cid",  N,  "1"},
                                   {"qq",   S,  nullptr, kText, kPlayer}};
constexpr BodyKey kVisit[] = {{"cid", N, "1"},
                              {"id",  N, "1"},
                              {"qq",  S, nullptr, kText, kFriend}};
constexpr BodyKey kAddIngredients[] = {{"uin", S, nullptr, kText, kPlayer},
                                       {"nf",  N, "0"},
                                       {"n",   N, nullptr, kCount, Names::kTopUp},
                                       {"id",  N, "1"},
                                       {"did", N, nullptr, kDish, Names::kDish},
                                       {"pos", N, "0"}};
constexpr BodyKey kBuyIngredients[] = {{"id",  N, "1"},
                                       {"n",   N, nullptr, kCount},
                                       {"did", N, nullptr, kDish, Names::kDish},
                                       {"nf",  N, nullptr, kFlag},
                                       {"uin", S, nullptr, kText, kPlayer}};
constexpr BodyKey kFriendList[] = {{"num",    N, "0"},
                                   {"series", N, "1"},
                                   {"ff",     N, "1"},
                                   {"id",     N, "1"},
                                   {"start",  N, "0"}};
constexpr BodyKey kFarmCrops[] = {{"uin", S, nullptr, kText, kPlayer},
                                  {"did", N, nullptr, kDish, Names::kDish}};
constexpr BodyKey kRecipes[] = {{"num",   N, "100"},
                                {"start", N, "1"},
                                {"s",     N, "0"},
                                {"id",    N, "1"},
                                {"uin",   S, nullptr, kText, kPlayer}};
constexpr BodyKey kHire[] = {{"id",   N, "1"},
                             {"le",   N, nullptr, kLevel, Names::kLevel},
                             {"num",  N, "1"},
                             {"buin", S, ""},
                             {"fuin", S, nullptr, kText, kCandidate}};
constexpr BodyKey kDismiss[] = {{"fuin", S, nullptr, kText, kStaff},
                                {"uin",  S, nullptr, kText, kPlayer}};
// The arrangement names a member of staff: the candidate a hire has just
// taken on is one at once; a candidate never hired is not.
constexpr BodyKey kArrange[] = {{"uin",  S, nullptr, kText, kPlayer},
                                {"fuin", S, nullptr, kText, kStaff},
                                {"job",  N, nullptr, kJob}};
constexpr BodyKey kReplenish[] = {{"fuin", S, nullptr, kText, kStaff},
                                  {"uin",  S, nullptr, kText, kPlayer},
                                  {"fid",  N, "1"}};
constexpr BodyKey kMarket[] = {{"id",    N, "1"},
                               {"start", N, "0"},
                               {"num",   N, "99999"}};
// "ruin" is the garbage item's id, "fuin" whose restaurant it lies in.
constexpr BodyKey kPublicClean[] = {{"ruin", S, nullptr, kText,  kGarbage},
                                    {"fuin", S, nullptr, kText,  kOwner},
                                    {"x",    N, nullptr, kPlace, kGarbageX},
                                    {"uin",  S, nullptr, kText,  kPlayer},
                                    {"y",    N, nullptr, kPlace, kGarbageY}};
// Friend cleaning, own cleaning and eating share one body layout; the friend
// forms say "y":1, the own cleaning "y":0 — that is what tells the two
// cleanings apart on the same (7, 33) triple.
constexpr BodyKey kFriendClean[] = {{"fuin", S, nullptr, kText, kFriend},
                                    {"ruin", S, "0"},
                                    {"x",    N, "0"},
                                    {"uin",  S, nullptr, kText, kPlayer},
                                    {"y",    N, "1"}};
constexpr BodyKey kOwnClean[] = {{"fuin", S, nullptr, kText, kPlayer},
                                 {"ruin", S, "0"},
                                 {"x",    N, "0"},
                                 {"uin",  S, nullptr, kText, kPlayer},
                                 {"y",    N, "0"}};
constexpr BodyKey kEat[] = {{"fuin", S, nullptr, kText, kFriend},
                            {"ruin", S, "0"},
                            {"x",    N, "0"},
                            {"uin",  S, nullptr, kText, kPlayer},
                            {"y",    N, "1"}};
// clang-format on

constexpr uint8_t kEither = kSite1 | kSite2;

constexpr std::array<RequestInfo, kRequestKindCount> kTable = {{
    {RequestKind::k刷自己, "刷自己", 1, 2, kSite2, true, kOwnRefresh},
    {RequestKind::k读好友, "读好友", 1, 2, kEither, true, kVisit},
    {RequestKind::k加食材, "加食材", 1, 4, kSite2, false, kAddIngredients},
    {RequestKind::k购买食材, "购买食材", 1, 4, kSite1, false, kBuyIngredients},
    {RequestKind::k刷好友1, "刷好友1", 1, 5, kSite2, true, kFriendList},
    {RequestKind::k刷好友2, "刷好友2", 1, 5, kSite1, true, kFriendList},
    {RequestKind::k农场作物, "农场作物", 1, 49, kSite1, false, kFarmCrops},
    {RequestKind::k菜谱, "菜谱", 2, 14, kSite1, false, kRecipes},
    {RequestKind::k雇佣好友, "雇佣好友", 3, 35, kSite1, false, kHire},
    {RequestKind::k解除, "解除", 3, 36, kSite1, false, kDismiss},
    {RequestKind::k安排工作, "安排工作", 3, 37, kSite1, false, kArrange},
    {RequestKind::k补充, "补充", 3, 38, kSite1, false, kReplenish},
    {RequestKind::k好友市场, "好友市场", 3, 39, kSite1, false, kMarket},
    {RequestKind::k公共扫垃圾, "公共扫垃圾", 7, 33, kEither, false, kPublicClean},
    {RequestKind::k给好友打扫垃圾, "给好友打扫垃圾", 7, 33, kEither, false, kFriendClean},
    {RequestKind::k自己扫垃圾, "自己扫垃圾", 7, 33, kSite2, false, kOwnClean},
    {RequestKind::k蹭饭, "蹭饭", 7, 55, kEither, false, kEat},
}};

constexpr bool TableFollowsKindOrder() {
  for (int i = 0; i < kRequestKindCount; ++i) {
    if (static_cast<int>(kTable[i].kind) != i) return false;
  }
  return true;
}
static_assert(TableFollowsKindOrder(), "kTable is indexed by RequestKind");

}  // namespace

std::span<const RequestInfo> RequestTable() { return kTable; }

const RequestInfo& InfoOf(RequestKind kind) { return kTable[static_cast<int>(kind)]; }

std::string_view ChannelName(RequestKind kind) { return InfoOf(kind).channel; }

bool IsAccumulating(RequestKind kind) { return InfoOf(kind).accumulating; }

std::optional<RequestKind> KindByChannel(std::string_view channel) {
  for (const RequestInfo& info : kTable) {
    if (channel == info.channel) return info.kind;
  }
  return std::nullopt;
}

bool IsKnownTriple(uint8_t service, uint8_t command, uint8_t site) {
  if (site != 1 && site != 2) return false;
  for (const RequestInfo& info : kTable) {
    if (info.service == service && info.command == command && (info.sites & site)) return true;
  }
  return false;
}

}  // namespace sim
