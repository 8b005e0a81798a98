// SPDX-License-Identifier: GPL-3.0-or-later
#include "ladlewise_sim/world_friends.h"

#include <algorithm>
#include <random>
#include <set>
#include <string_view>
#include <utility>

#include "ladlewise_sim/game_world.h"
#include "ladlewise_sim/garbage.h"
#include "ladlewise_sim/world.h"
#include "sim_text.h"
#include "value_check.h"
#include "world_parts.h"

namespace sim {

namespace {

// Answers the friend requests from one list of friends held behind a mutex. A list reply or a
// visit also tells the world which friends or placed garbage it has shown. Meals then lower a
// restaurant's portions, and cleanings take from its garbage text, which the next visit sends out
// again. The handlers put into the reply table share one Friends object, and a public cleaning
// that names no friend goes on to whichever handler was there before. The starting state is either
// a small fixed set or a larger one drawn from a seed.
constexpr char kCleaned[] = R"({"exp":10,"coin":0})";
constexpr char kNotCleaned[] = R"({"exp":0,"coin":0})";

using Members = JsonMembers;

// The values are raw JSON text, so numbers go in bare and only the name is quoted.
std::string ListElement(const FriendState& f) {
  Members members = {
      {"uin", std::to_string(f.qq)},    {"mz", JsonString(f.name)},
      {"s", std::to_string(f.cuisine)}, {"exp", std::to_string(f.exp)},
      {"coin", std::to_string(f.coin)}, {"ts", std::to_string(f.ts)},
      {"es", std::to_string(f.es)},
  };
  // Applied last so that a change can replace what was just built: a "mz" of 12345 without quotes
  // turns the name into a number.
  ApplyMemberChanges(f.list_members, members);
  return JsonObject(members);
}

// The placed garbage of a list, as the checker knows it.
std::vector<GarbageItem> PlacedItems(const std::string& garbage, uint32_t owner) {
  // "12345678901,4,7~" gives one item at X 4, Y 7. A counted piece such as "3,2~" has two fields
  // and is passed over, as is an item whose X or Y is no whole number.
  std::vector<GarbageItem> items;
  for (const std::string& item : SplitAt(garbage, '~')) {
    const std::vector<std::string> fields = SplitAt(item, ',');
    if (fields.size() < 3 || fields[0].size() < 5) continue;
    const auto x = PlainWhole(fields[1]);
    const auto y = PlainWhole(fields[2]);
    if (x && y) items.push_back({fields[0], owner, *x, *y});
  }
  return items;
}

FriendState Quiet(uint32_t qq, const char* name, int64_t s, int64_t exp, int64_t coin, int64_t ts,
                  int64_t es, uint8_t sites) {
  FriendState f;
  f.qq = qq;
  f.name = name;
  f.cuisine = s;
  f.exp = exp;
  f.coin = coin;
  f.ts = ts;
  f.es = es;
  f.sites = sites;
  return f;
}

// The draws take their range from the length of these pools, so adding a name changes what a given
// seed yields.
constexpr const char* kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄",
                                     "周", "吴", "徐", "孙", "胡", "朱", "高", "林"};
constexpr const char* kGivenNames[] = {"小明", "小红", "大伟", "秀英", "建国", "丽娟", "志强",
                                       "海燕", "晓东", "春花", "子涵", "雨萱", "浩然", "梓轩"};
constexpr const char* kRestaurantSuffixes[] = {"的餐厅", "小馆", "酒家", "饭庄", "食堂"};

}  // namespace

// Their restaurants keep the default members; Quiet sets just the list figures and the sites.
FriendsState QuietFriends() {
  FriendsState s;
  s.friends = {Quiet(10001, "小明", 1, 1200, 3400, 1, 0, kSite2),
               Quiet(10002, "小红", 3, 800, 2100, 0, 1, kSite2),
               Quiet(20001, "小刚", 2, 3000, 5600, 0, 0, kSite1),
               Quiet(20002, "小丽", 4, 4500, 800, 1, 0, kSite1)};
  return s;
}

// All draws come from one generator, so an added, dropped or moved draw changes everything after
// it for the same seed. The distribution's algorithm is left to the standard library, so another
// library may give other friends.
FriendsState PracticeFriends(uint64_t seed) {
  std::mt19937_64 random(seed);
  auto between = [&random](int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(random);
  };
  FriendsState s;
  s.player_listed_on = kSite1 | kSite2;
  constexpr int kCount = 36;
  for (int i = 0; i < kCount; ++i) {
    FriendState f;
    // The step of 7919 is wider than the random part, so numbers cannot collide: the first friend
    // gets 100000 to 107000, the second 107919 to 114919. FindLocked relies on this, as it stops
    // at the first match.
    f.qq = static_cast<uint32_t>(100000 + i * 7919 + between(0, 7000));
    f.name = std::string(kSurnames[between(0, std::size(kSurnames) - 1)]) +
             kGivenNames[between(0, std::size(kGivenNames) - 1)];
    f.cuisine = between(1, 4);
    f.exp = between(0, 90000);
    f.coin = between(100, 500000);
    f.es = between(0, 5) == 0 ? 1 : 0;
    // 0 lists the friend on both sites, 1 and 3 on kSite1, 2 and 4 on kSite2.
    const int64_t site_pick = between(0, 4);
    f.sites = site_pick == 0 ? (kSite1 | kSite2) : (site_pick % 2 ? kSite1 : kSite2);

    FriendRestaurantState& r = f.restaurant;
    r.name = f.name + kRestaurantSuffixes[between(0, std::size(kRestaurantSuffixes) - 1)];
    // At least 40, which keeps the range 1 to least - 1 below from being empty.
    const int64_t least = between(40, 900);
    r.figures = std::to_string(between(1, 9)) + "," + std::to_string(between(1, 9)) + "," +
                std::to_string(least) + "~";
    // About half the restaurants run short of ingredients and feed guests.
    r.ingredients = between(0, 1) ? between(1, least - 1) : between(least, least + 2000);
    r.portions = between(0, 12);
    // The count is drawn once, in the loop's initialiser. These are counted pieces of two fields;
    // the next loop adds placed ones with an 11-digit id, X and Y.
    for (int64_t n = between(0, 2); n > 0; --n) {
      r.garbage += std::to_string(between(0, 9)) + "," + std::to_string(between(1, 3)) + "~";
    }
    for (int64_t n = between(0, 2); n > 0; --n) {
      r.garbage += std::to_string(between(10000000000, 99999999999)) + "," +
                   std::to_string(between(0, 20)) + "," + std::to_string(between(0, 20)) + "~";
    }
    // Must follow the figures, ingredients and portions, since it is worked out from them. The
    // flag in the list thus agrees with MealReply as long as the player has the default number.
    f.ts = AllowsMeal(r, kDefaultPlayerQq) ? 1 : 0;
    s.friends.push_back(std::move(f));
  }
  // The odd ones the client must take in its stride.
  s.friends[3].name = "吉\xF0\xA0\xAE\xB7";    // U+20BB7, which GBK lacks
  s.friends[7].cuisine = 9;                    // no cuisine of the four
  s.friends[11].list_members["mz"] = "12345";  // a name that is no string
  return s;
}

// A meal needs portions left and ingredients above zero but below the least figure. With
// "7,3,40~", 30 ingredients allow it and 40 do not.
bool AllowsMeal(const FriendRestaurantState& r, uint32_t player_qq) {
  if (r.portions <= 0 || r.ingredients <= 0) return false;
  // The player's number anywhere in the figures rules the meal out. MealReply does not add it, so
  // repeated meals go on until the portions are gone.
  if (r.figures.find(std::to_string(player_qq)) != std::string::npos) return false;
  const std::vector<std::string> fields = SplitAt(r.figures, ',');
  if (fields.size() < 3) return false;
  const std::vector<std::string> parts = SplitAt(fields[2], '~');
  // The third field may carry more after the '~'; just the part before it is the least figure.
  const auto least = parts.empty() ? std::nullopt : PlainWhole(parts[0]);
  return least && *least > r.ingredients;
}

// Returns a copy, so changing the result leaves the stored state as it was; use Update for that.
FriendsState Friends::State() {
  std::lock_guard lock(mutex_);
  return state_;
}

void Friends::Set(FriendsState state) {
  std::lock_guard lock(mutex_);
  state_ = std::move(state);
}

// The change runs with the mutex held, so it should work on the reference it is given and not call
// back into this object.
void Friends::Update(const std::function<void(FriendsState&)>& change) {
  std::lock_guard lock(mutex_);
  change(state_);
}

std::optional<FriendRestaurantState> Friends::Restaurant(uint32_t qq) {
  std::lock_guard lock(mutex_);
  FriendState* f = FindLocked(std::to_string(qq));
  if (f == nullptr) return std::nullopt;
  return f->restaurant;
}

// The caller must hold mutex_ and use the pointer only while holding it, because Set replaces the
// whole list. The text must match exactly: "010001" does not find 10001.
FriendState* Friends::FindLocked(const std::string& qq_text) {
  for (FriendState& f : state_.friends) {
    if (std::to_string(f.qq) == qq_text) return &f;
  }
  return nullptr;
}

std::string Friends::ListReply(World& world, uint8_t site) {
  std::set<uint32_t> listed;
  std::string d;
  int total = 0;
  {
    std::lock_guard lock(mutex_);
    // The player counts towards the total but is not added to `listed`. With two friends on the
    // site the reply says 3 while the world is told of two.
    if (state_.player_listed_on & site) {
      FriendState me = Quiet(world.player_qq(), "", 1, 5000, 12345, 0, 0, site);
      me.name = state_.player_name;
      d += ListElement(me);
      ++total;
    }
    for (const FriendState& f : state_.friends) {
      if (!(f.sites & site)) continue;
      if (!d.empty()) d += ',';
      d += ListElement(f);
      listed.insert(f.qq);
      ++total;
    }
  }
  // Called once the lock is released, so the world does its work without mutex_ held.
  world.SetFriends(site, listed);
  return JsonObject({{"totalnum", std::to_string(total)}, {"d", "[" + d + "]"}});
}

// An unknown number gets an empty object and leaves the world's garbage alone. Otherwise the
// restaurant is copied under the lock, and both the reply and the published items come from that
// one copy.
std::string Friends::VisitReply(World& world, const Request& request) {
  FriendRestaurantState r;
  uint32_t owner = 0;
  {
    std::lock_guard lock(mutex_);
    FriendState* f = FindLocked(request.Value("qq"));
    if (f == nullptr) return "{}";
    r = f->restaurant;
    owner = f->qq;
  }
  world.SetGarbage(owner, PlacedItems(r.garbage, owner));
  return JsonObject({{"mz", JsonString(r.name)},
                     {"sf", JsonString(r.figures)},
                     {"tn", std::to_string(r.ingredients)},
                     {"ru", JsonString(r.garbage)}});
}

// The check and the subtraction share one lock, so two meals at once cannot take the same
// portions. With 3 portions a meal, 2 left and a price of 50, the reply has num 2 and pr 100. The
// minimum keeps the portions from going below zero.
std::string Friends::MealReply(World& world, const Request& request) {
  const uint32_t player = world.player_qq();
  std::lock_guard lock(mutex_);
  FriendState* f = FindLocked(request.Value("fuin"));
  if (f == nullptr || !AllowsMeal(f->restaurant, player)) return R"({"num":0,"pr":0})";
  const int64_t taken = std::min(state_.portions_per_meal, f->restaurant.portions);
  f->restaurant.portions -= taken;
  return R"({"num":)" + std::to_string(taken) + R"(,"pr":)" +
         std::to_string(taken * state_.price_per_portion) + "}";
}

std::string Friends::FriendCleaningReply(const Request& request) {
  std::lock_guard lock(mutex_);
  FriendState* f = FindLocked(request.Value("fuin"));
  // The null test comes first, so an unknown friend and a restaurant with no piece to take give
  // the same reply.
  return f != nullptr && TakeCountedPiece(f->restaurant.garbage) ? kCleaned : kNotCleaned;
}

// No value means the restaurant is not a friend's, which lets the caller ask another handler; a
// friend's item that cannot be taken is a final "not cleaned".
std::optional<std::string> Friends::PublicCleaningReply(const Request& request) {
  std::lock_guard lock(mutex_);
  FriendState* f = FindLocked(request.Value("fuin"));
  if (f == nullptr) return std::nullopt;
  return TakePlacedItem(f->restaurant.garbage, request.Value("ruin"), request.Value("x"),
                        request.Value("y"))
             ? kCleaned
             : kNotCleaned;
}

// Each handler holds a shared pointer, so the state lives as long as the table keeps them. The
// returned pointer reaches that same state.
std::shared_ptr<Friends> InstallFriends(ReplyTable& table, FriendsState state) {
  auto friends = std::make_shared<Friends>(std::move(state));
  // The numbers run crosswise: the first friend list belongs to kSite2 and the second to kSite1.
  table.SetDefault(RequestKind::k刷好友1, [friends](const Request&, World& world) {
    return friends->ListReply(world, kSite2);
  });
  table.SetDefault(RequestKind::k刷好友2, [friends](const Request&, World& world) {
    return friends->ListReply(world, kSite1);
  });
  table.SetDefault(RequestKind::k读好友, [friends](const Request& request, World& world) {
    return friends->VisitReply(world, request);
  });
  table.SetDefault(RequestKind::k蹭饭, [friends](const Request& request, World& world) {
    return friends->MealReply(world, request);
  });
  table.SetDefault(RequestKind::k给好友打扫垃圾, [friends](const Request& request, World&) {
    return friends->FriendCleaningReply(request);
  });
  // Fetched before SetDefault replaces it; fetched afterwards, it would be the new handler itself.
  // It may be empty, hence the test before the call, as calling an empty std::function throws.
  ReplyFunction elsewhere = table.Default(RequestKind::k公共扫垃圾);
  table.SetDefault(RequestKind::k公共扫垃圾,
                   [friends, elsewhere](const Request& request, World& world) -> std::string {
                     if (auto reply = friends->PublicCleaningReply(request)) return *reply;
                     return elsewhere ? elsewhere(request, world) : std::string(kNotCleaned);
                   });
  return friends;
}

// The public cleaning handler already in the table stays behind the new one as its fallback. The
// faults are persistent, so they cover repeated list and visit requests.
std::shared_ptr<Friends> UsePracticeFriends(GameWorld& world) {
  auto friends = InstallFriends(world.replies(), PracticeFriends(world.world().seed()));
  world.faults().Set(RequestKind::k刷好友1, Fault::Chunked(3, 30), kPersistent);
  world.faults().Set(RequestKind::k刷好友2, Fault::Chunked(3, 30), kPersistent);
  world.faults().Set(RequestKind::k读好友, Fault::Chunked(2, 20), kPersistent);
  return friends;
}

// The returned pointer can be dropped because the handlers own the state.
void RegisterFriendsReplies(ReplyTable& table) { InstallFriends(table, QuietFriends()); }

}  // namespace sim
