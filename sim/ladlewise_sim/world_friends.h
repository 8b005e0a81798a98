// SPDX-License-Identifier: GPL-3.0-or-later
// The player's friends in the practice world: who is a friend on which
// site, and each friend's restaurant, which the friend lists (刷好友1,
// 刷好友2), the visit (读好友), eating (蹭饭) and the friend and public
// cleanings are answered from — and which meals and cleanings change.
//
// The built-in world holds QuietFriends() (four friends whose restaurants
// start nothing in the client); the practice programs install
// PracticeFriends(); a test installs its own with InstallFriends and
// changes it directly. The friend lists tell the World whom they listed
// and the visit which placed garbage it showed, so the checker ties the
// requests that follow to them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ladlewise_sim/reply_table.h"

namespace sim {

class GameWorld;
class World;

struct FriendRestaurantState {
  std::string name = "小明的餐厅";  // "mz"
  std::string figures = "7,3,40~";  // "sf": the third figure is the least one
  int64_t ingredients = 500;        // "tn"
  std::string garbage;              // "ru": "0,2~" counted, "12345678901,4,7~" placed
  int64_t portions = 30;            // what meals may still take
};

struct FriendState {
  uint32_t qq = 0;
  std::string name;     // "mz" of the list
  int64_t cuisine = 1;  // "s"
  int64_t exp = 0;
  int64_t coin = 0;
  int64_t ts = 0;  // the list's marks
  int64_t es = 0;
  uint8_t sites = 2;  // kSite1 空间, kSite2 校友, or both
  FriendRestaurantState restaurant;
  // Test hooks on the friend's list element: a member's JSON text in
  // place of the fields above (added at the end when new), or nullopt to
  // leave it out.
  std::map<std::string, std::optional<std::string>> list_members;
};

struct FriendsState {
  std::vector<FriendState> friends;
  // The player's own entry opens the lists of these sites.
  uint8_t player_listed_on = 2;
  std::string player_name = "我自己";
  int64_t portions_per_meal = 3;
  int64_t price_per_portion = 50;
};

// 小明 (10001) and 小红 (10002) on 校友, 小刚 (20001) and 小丽 (20002) on
// 空间, all in restaurants with enough ingredients and no garbage.
FriendsState QuietFriends();
// A few dozen friends drawn from `seed` on both sites, with Chinese names
// (one holding a character GBK lacks), one whose "s" is out of range, one
// whose "mz" is no string, restaurants that allow eating or not, and
// counted and placed garbage.
FriendsState PracticeFriends(uint64_t seed = 1);

// Whether a meal is possible: the figures name the least ingredients
// above what is left, and portions remain.
bool AllowsMeal(const FriendRestaurantState& restaurant, uint32_t player_qq);

class Friends {
 public:
  explicit Friends(FriendsState state) : state_(std::move(state)) {}

  FriendsState State();
  void Set(FriendsState state);
  void Update(const std::function<void(FriendsState&)>& change);
  // The restaurant of friend `qq` (a copy); none for a stranger.
  std::optional<FriendRestaurantState> Restaurant(uint32_t qq);

  // Reply JSON texts (UTF-8). `site` is kSite1 or kSite2.
  std::string ListReply(World& world, uint8_t site);
  std::string VisitReply(World& world, const Request& request);
  std::string MealReply(World& world, const Request& request);
  std::string FriendCleaningReply(const Request& request);
  // None when the request's "fuin" is no friend (another part answers).
  std::optional<std::string> PublicCleaningReply(const Request& request);

 private:
  FriendState* FindLocked(const std::string& qq_text);

  std::mutex mutex_;
  FriendsState state_;
};

// Answers the friend lists, the visit, eating and the friend cleaning
// from `friends`, and the public cleanings in a friend's restaurant
// (others go on to the reply that stood before).
std::shared_ptr<Friends> InstallFriends(ReplyTable& table, FriendsState state);

// The practice programs' friends: PracticeFriends of the world's seed,
// with the friend lists and the visit replying in several chunks.
std::shared_ptr<Friends> UsePracticeFriends(GameWorld& world);

}  // namespace sim
