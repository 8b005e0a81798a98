// SPDX-License-Identifier: GPL-3.0-or-later
// The player's own restaurant in the practice world: what the own refresh
// (刷自己) and the recipe request (菜谱) are answered from.
//
// The state lives in a PlayerRestaurant that the reply functions share
// through a shared_ptr, so it stays alive as long as the reply table uses
// it, whichever of the test and the server goes first. The built-in world
// seeds one from the World's seed at its first request (the default seed
// gives the quiet default state); a test installs its own with
// InstallRestaurant and changes it directly.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ladlewise_sim/reply_table.h"

namespace sim {

class World;

// One staff entry of "epl": "qq,job,0,worked,stamina-out,0,name,npc".
struct StaffMember {
  std::string qq;
  int job = 0;         // 0 unassigned, 1 cook, 2 waiter
  int64_t worked = 0;  // seconds of work done
  // The stamina runs out this many seconds after the world's clock reads
  // at the moment of the reply (negative: it has run out).
  int64_t stamina_left = 0;
  std::string name;
  int npc = 0;  // 0 for a hired friend

  // The entry's text with the world's clock reading `now`.
  std::string Entry(int64_t now) const;
};

// A friend the talent market offers for hire.
struct Candidate {
  std::string qq;     // "uin", sent as a number
  std::string name;   // "mz"
  int64_t price = 0;  // "pr": coins the hire costs
};

struct DishSlot {
  int64_t id = -1;  // -1: the slot is empty
  int64_t portions = 0;
};

struct RestaurantState {
  std::string name = "练习餐厅";                                 // "mz"
  int64_t coin = 12345;                                          // "coin"
  int64_t level = 12;                                            // "le"
  int64_t cep = 3400;                                            // "cep"
  int64_t uep = 5000;                                            // "uep"
  int64_t cuisine = 1;                                           // "s": 1 川, 2 鲁, 3 粤, 4 湘
  int64_t ingredients = 1800;                                    // "tn"
  std::array<DishSlot, 3> dishes{{{3, 120}, {5, 80}, {-1, 0}}};  // "td"
  std::array<int64_t, 3> figures{7, 3, 25};  // "sf" as "a,b,c~"; c is the least figure
  // "epl", each entry followed by a TAB: a hired friend and an NPC, rested.
  std::vector<StaffMember> staff{{"10001", 2, 21600, 30000, "小明", 0},
                                 {"90001", 1, 10800, 30000, "阿福", 1}};
  std::string garbage;                      // "ru"
  std::vector<int64_t> recipes{7, 10, 12};  // "d" of the recipe reply
  // The farm crops of each dish: the "num" of every crop the farm-crop
  // reply lists for it (a dish without an entry has none).
  std::map<int64_t, std::vector<int64_t>> farm_crops{{3, {0, 4}}, {7, {0, 0}}, {10, {2}}};
  // The talent market ("d" of 好友市场).
  std::vector<Candidate> market{{"30001", "小王", 300}, {"30002", "小李", 450}};

  // Test hooks, applied last: a member's value as JSON text in place of
  // what the fields above give (also for members the reply lacks, added at
  // the end), or nullopt to leave the member out.
  std::map<std::string, std::optional<std::string>> members;
  void SetText(const std::string& key, const std::string& text);  // a JSON string
  void SetJson(const std::string& key, std::string json);         // any JSON text
  void Omit(const std::string& key);
};

// A plausible restaurant drawn from `seed`: the same seed gives the same
// restaurant. Seed 1, the World's default, gives the quiet restaurant of a
// default RestaurantState (no garbage, enough ingredients, rested staff),
// which starts no upkeep in the client.
RestaurantState SeededRestaurant(uint64_t seed);

// The shared, thread-safe restaurant (the server thread answers from it
// while a test thread changes it).
class PlayerRestaurant {
 public:
  // Seeded from the World's seed when the first reply needs it.
  PlayerRestaurant() = default;
  explicit PlayerRestaurant(RestaurantState state) : state_(std::move(state)) {}

  // A copy; seeded from `seed` first when nothing is set yet.
  RestaurantState State(uint64_t seed = 1);
  void Set(RestaurantState state);
  void Update(const std::function<void(RestaurantState&)>& change, uint64_t seed = 1);

  // Reply JSON texts (UTF-8), with the stamina moments reckoned from the
  // world's clock now. The refresh also tells the world the staff and the
  // placed garbage it shows (World::SetStaff, World::SetGarbage), which the
  // client's later requests may then name.
  std::string RefreshReply(World& world);
  std::string RecipeReply(World& world);

  // The own cleaning and a public cleaning in the own restaurant: the
  // piece or item leaves "ru". False when there is nothing of the kind
  // (or no such item at that place).
  bool CleanCounted(World& world);
  bool CleanPlaced(World& world, std::string_view id, std::string_view x, std::string_view y);

 private:
  RestaurantState& StateLocked(uint64_t seed);

  std::mutex mutex_;
  std::optional<RestaurantState> state_;
};

// The reply JSON of the own refresh for a state and a clock reading, with
// the members in the game's order: mz coin le cep uep s tn td sf epl ru.
std::string RefreshReplyJson(const RestaurantState& state, int64_t now);
std::string RecipeReplyJson(const RestaurantState& state);

// Replies of a cleaning: the success mark ":10" (the experience earned)
// or nothing earned.
inline constexpr char kCleanedReply[] = R"({"exp":10,"coin":0})";
inline constexpr char kNotCleanedReply[] = R"({"exp":0,"coin":0})";

// Answers 刷自己, 菜谱 and 自己扫垃圾 from `restaurant` (a fresh one, seeded
// lazily, when none is given), the public cleanings whose "fuin" is the
// player (site 2) — other public cleanings go to the reply that stood
// before — and the requests that change the restaurant: the top-up, the
// purchase and the farm crops, the talent market, the hire and the staff
// operations. Returns the restaurant.
std::shared_ptr<PlayerRestaurant> InstallRestaurant(
    ReplyTable& table, std::shared_ptr<PlayerRestaurant> restaurant = nullptr);
inline std::shared_ptr<PlayerRestaurant> InstallRestaurant(ReplyTable& table,
                                                           RestaurantState state) {
  return InstallRestaurant(table, std::make_shared<PlayerRestaurant>(std::move(state)));
}

}  // namespace sim
