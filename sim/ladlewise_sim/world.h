// The state of the practice world. Every method locks, so the server thread
// and a test thread may use one World at the same time.
//
// Growing the world: add the state here (guarded by mutex_) and the replies
// that read and change it in a new world_<topic>.cpp that registers them on
// the ReplyTable (see reply_table.h); the server core stays untouched.
#pragma once

#include <cstdint>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "ladlewise_sim/frame.h"
#include "ladlewise_sim/game_clock.h"

namespace sim {

inline constexpr char kDefaultSigningKey[] = "ladlewise-practice-signing-key-1";
inline constexpr uint32_t kDefaultPlayerQq = 123456789;

struct WorldOptions {
  // QQ number every frame must carry while no session is issued; 0 = any.
  uint32_t player_qq = kDefaultPlayerQq;
  std::string signing_key = kDefaultSigningKey;
  uint64_t seed = 1;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  uint32_t player_qq() const;
  void SetPlayerQq(uint32_t qq);
  std::string signing_key() const;
  void SetSigningKey(std::string key);

  // Session keys handed out at login. While none is issued, frames may carry
  // any key; afterwards only an issued (QQ, key) pair is accepted.
  void IssueSession(uint32_t qq, std::string key);
  void RevokeSessions();
  std::set<std::pair<uint32_t, std::string>> sessions() const;

  // What the frame checker needs, as one consistent snapshot.
  CheckContext MakeCheckContext() const;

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
  mutable std::mutex mutex_;
  uint32_t player_qq_;
  std::string signing_key_;
  std::set<std::pair<uint32_t, std::string>> sessions_;
  uint64_t seed_;
  std::mt19937_64 random_;
  GameClock clock_;  // locks by itself
};

}  // namespace sim
