#include "ladlewise_sim/world.h"

namespace sim {

World::World(WorldOptions options)
    : player_qq_(options.player_qq),
      signing_key_(std::move(options.signing_key)),
      seed_(options.seed),
      random_(options.seed) {}

uint32_t World::player_qq() const {
  std::lock_guard lock(mutex_);
  return player_qq_;
}

void World::SetPlayerQq(uint32_t qq) {
  std::lock_guard lock(mutex_);
  player_qq_ = qq;
}

std::string World::signing_key() const {
  std::lock_guard lock(mutex_);
  return signing_key_;
}

void World::SetSigningKey(std::string key) {
  std::lock_guard lock(mutex_);
  signing_key_ = std::move(key);
}

void World::IssueSession(uint32_t qq, std::string key) {
  std::lock_guard lock(mutex_);
  sessions_.emplace(qq, std::move(key));
}

void World::RevokeSessions() {
  std::lock_guard lock(mutex_);
  sessions_.clear();
}

std::set<std::pair<uint32_t, std::string>> World::sessions() const {
  std::lock_guard lock(mutex_);
  return sessions_;
}

CheckContext World::MakeCheckContext() const {
  std::lock_guard lock(mutex_);
  return CheckContext{signing_key_, player_qq_, sessions_};
}

uint64_t World::seed() const {
  std::lock_guard lock(mutex_);
  return seed_;
}

void World::Reseed(uint64_t seed) {
  std::lock_guard lock(mutex_);
  seed_ = seed;
  random_.seed(seed);
}

int64_t World::Random(int64_t lo, int64_t hi) {
  std::lock_guard lock(mutex_);
  return std::uniform_int_distribution<int64_t>(lo, hi)(random_);
}

}  // namespace sim
