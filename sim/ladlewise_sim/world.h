// SPDX-License-Identifier: GPL-3.0-or-later
// The state of the practice world. Every method locks, so the server thread
// and a test thread may use one World at the same time.
//
// Growing the world: add the state here (guarded by mutex_) and the replies
// that read and change it in a new world_<topic>.cpp that registers them on
// the ReplyTable (see reply_table.h); the server core stays untouched.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ladlewise_sim/frame.h"
#include "ladlewise_sim/game_clock.h"

namespace sim {

inline constexpr char kDefaultSigningKey[] = "ladlewise-practice-signing-key-1";
inline constexpr uint32_t kDefaultPlayerQq = 123456789;
// The second practice account, for two instances side by side. It runs the
// same restaurant with the same friends; each frame and each reply is the
// acting player's (see World::ActingPlayer).
inline constexpr uint32_t kSecondPlayerQq = 987654321;

struct WorldOptions {
  // The player: the practice account's QQ number, which every frame and
  // every body key that names the player must carry.
  uint32_t player_qq = kDefaultPlayerQq;
  // The second player; 0: none.
  uint32_t second_player_qq = kSecondPlayerQq;
  std::string signing_key = kDefaultSigningKey;
  uint64_t seed = 1;
  // Seconds of the world's clock a session key lives after its sign-in;
  // 0: for ever. A frame with a key past it gets no reply, as the game's
  // server answers a dead session.
  int64_t session_lifetime_s = 0;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The player: while a frame of the second player is checked and answered
  // (on that thread, see ActingPlayer), the second player.
  uint32_t player_qq() const;
  void SetPlayerQq(uint32_t qq);
  uint32_t second_player_qq() const;
  bool IsPlayer(uint32_t qq) const;

  // For its lifetime, on this thread, `qq` (one of the players) is the
  // player of this world: the checks and the replies of its frame read it.
  class ActingPlayer {
   public:
    ActingPlayer(const World& world, uint32_t qq);
    ~ActingPlayer();
    ActingPlayer(const ActingPlayer&) = delete;
    ActingPlayer& operator=(const ActingPlayer&) = delete;

   private:
    const World* previous_world_;
    uint32_t previous_qq_;
  };
  std::string signing_key() const;
  void SetSigningKey(std::string key);

  // Session keys handed out at login (the login service issues them). Only
  // a frame carrying an issued (QQ, key) pair is accepted; while none is
  // issued, none is.
  void IssueSession(uint32_t qq, std::string key);
  void RevokeSessions();
  // The issued pairs still alive by the world's clock.
  std::set<std::pair<uint32_t, std::string>> sessions() const;
  void SetSessionLifetime(int64_t seconds);  // see WorldOptions
  int64_t session_lifetime() const;

  // What the frame checker needs, as one consistent snapshot: the player,
  // the sessions, the clock's reading and the containers below.
  CheckContext MakeCheckContext() const;

  // What the world knows of the people and things a request may name. The
  // parts of the world that hold them keep these up to date; the checker
  // refuses a frame that names anything else. The default replies fill them
  // as they answer (the friend lists, the talent market, the own refresh's
  // "epl" and "ru"), so the world knows what it has shown the client; a
  // world_<topic>.cpp that holds the real state sets them from it instead.
  //
  // Friends by QQ number, with the sites they are friends on (kSite1 空间,
  // kSite2 校友): a request to a friend's restaurant carries that site byte.
  // AddFriend adds one site to a friend; SetFriends makes `qqs` the friends
  // on `site` (the others lose that site).
  void AddFriend(uint32_t qq, uint8_t site);
  void SetFriends(uint8_t site, const std::set<uint32_t>& qqs);
  std::map<uint32_t, uint8_t> friends() const;
  // The talent market's candidates, whom a hire may name.
  void SetCandidates(std::set<uint32_t> qqs);
  std::set<uint32_t> candidates() const;
  // The staff of the player's restaurant, whom a dismissal or replenishment
  // may name (an arrangement: a candidate or a member of staff).
  void SetStaff(std::set<uint32_t> qqs);
  std::set<uint32_t> staff() const;

  // Dishes shown on sale by the last refresh and listed by the last recipe
  // reply, which a top-up, a purchase or a farm-crop request may name: a
  // dish no longer shown is no longer known. AddDishes makes dishes known
  // for good (for a test without a restaurant); dishes() is all of them.
  void ShowDishesOnSale(std::set<int64_t> ids);
  void ShowRecipes(std::set<int64_t> ids);
  void AddDishes(const std::set<int64_t>& ids);
  std::set<int64_t> dishes() const;
  // What the last refresh showed of the player's level and dish slots
  // (dish id -> portions); a top-up that the world carries out changes its
  // slot. A top-up must fill its dish to the level's limit exactly, and a
  // hire names the level.
  void ShowRestaurant(std::optional<int64_t> level, std::map<int64_t, int64_t> slot_portions);
  void SetSlotPortions(int64_t dish, int64_t portions);
  // Placed garbage in the player's and the friends' restaurants, which a
  // public cleaning names by id, owner and position. SetGarbage replaces
  // everything that lies in `owner`'s restaurant.
  void AddGarbage(GarbageItem item);
  void SetGarbage(uint32_t owner, std::vector<GarbageItem> items);
  std::vector<GarbageItem> garbage() const;

  uint64_t seed() const;
  void Reseed(uint64_t seed);
  // A number in [lo, hi], from the world's seeded generator.
  int64_t Random(int64_t lo, int64_t hi);

  // The world's clock (see game_clock.h): whatever in the world reads
  // "now" reads it, so a test may fix or move it. Now() is its reading.
  GameClock& clock() { return clock_; }
  const GameClock& clock() const { return clock_; }
  int64_t Now() const { return clock_.EpochSeconds(); }

  // The system clock in the game's reckoning, which is what an unfixed,
  // unmoved world clock reads.
  static int64_t GameNow() { return GameClock::SystemEpochSeconds(); }

 private:
  std::set<int64_t> DishesLocked() const;

  mutable std::mutex mutex_;
  uint32_t player_qq_;
  uint32_t second_player_qq_;
  std::string signing_key_;
  // Issued pairs and the world's moment of each issue.
  std::map<std::pair<uint32_t, std::string>, int64_t> sessions_;
  int64_t session_lifetime_s_;
  uint64_t seed_;
  std::mt19937_64 random_;
  GameClock clock_;  // locks by itself
  std::map<uint32_t, uint8_t> friends_;
  std::set<uint32_t> candidates_;
  std::set<uint32_t> staff_;
  std::set<int64_t> dishes_on_sale_;
  std::set<int64_t> recipes_shown_;
  std::set<int64_t> dishes_added_;
  std::optional<int64_t> level_;
  std::map<int64_t, int64_t> slot_portions_;
  std::vector<GarbageItem> garbage_;
};

}  // namespace sim
