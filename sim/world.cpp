#include "ladlewise_sim/world.h"

#include <iterator>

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
  const int64_t now = clock_.EpochSeconds();
  std::lock_guard lock(mutex_);
  return CheckContext{signing_key_, player_qq_, sessions_,      now,    friends_,      garbage_,
                      candidates_,  staff_,     DishesLocked(), level_, slot_portions_};
}

void World::AddFriend(uint32_t qq, uint8_t site) {
  std::lock_guard lock(mutex_);
  friends_[qq] |= site;
}

void World::SetFriends(uint8_t site, const std::set<uint32_t>& qqs) {
  std::lock_guard lock(mutex_);
  for (auto it = friends_.begin(); it != friends_.end();) {
    if (!qqs.count(it->first)) it->second &= ~site;
    it = it->second == 0 ? friends_.erase(it) : std::next(it);
  }
  for (uint32_t qq : qqs) friends_[qq] |= site;
}

std::map<uint32_t, uint8_t> World::friends() const {
  std::lock_guard lock(mutex_);
  return friends_;
}

void World::SetCandidates(std::set<uint32_t> qqs) {
  std::lock_guard lock(mutex_);
  candidates_ = std::move(qqs);
}

std::set<uint32_t> World::candidates() const {
  std::lock_guard lock(mutex_);
  return candidates_;
}

void World::SetStaff(std::set<uint32_t> qqs) {
  std::lock_guard lock(mutex_);
  staff_ = std::move(qqs);
}

std::set<uint32_t> World::staff() const {
  std::lock_guard lock(mutex_);
  return staff_;
}

void World::ShowDishesOnSale(std::set<int64_t> ids) {
  std::lock_guard lock(mutex_);
  dishes_on_sale_ = std::move(ids);
}

void World::ShowRecipes(std::set<int64_t> ids) {
  std::lock_guard lock(mutex_);
  recipes_shown_ = std::move(ids);
}

void World::AddDishes(const std::set<int64_t>& ids) {
  std::lock_guard lock(mutex_);
  dishes_added_.insert(ids.begin(), ids.end());
}

std::set<int64_t> World::DishesLocked() const {
  std::set<int64_t> all = dishes_on_sale_;
  all.insert(recipes_shown_.begin(), recipes_shown_.end());
  all.insert(dishes_added_.begin(), dishes_added_.end());
  return all;
}

std::set<int64_t> World::dishes() const {
  std::lock_guard lock(mutex_);
  return DishesLocked();
}

void World::ShowRestaurant(std::optional<int64_t> level, std::map<int64_t, int64_t> slot_portions) {
  std::lock_guard lock(mutex_);
  level_ = level;
  slot_portions_ = std::move(slot_portions);
}

void World::SetSlotPortions(int64_t dish, int64_t portions) {
  std::lock_guard lock(mutex_);
  slot_portions_[dish] = portions;
}

void World::AddGarbage(GarbageItem item) {
  std::lock_guard lock(mutex_);
  garbage_.push_back(std::move(item));
}

void World::SetGarbage(uint32_t owner, std::vector<GarbageItem> items) {
  std::lock_guard lock(mutex_);
  std::erase_if(garbage_, [owner](const GarbageItem& item) { return item.owner == owner; });
  for (GarbageItem& item : items) {
    item.owner = owner;
    garbage_.push_back(std::move(item));
  }
}

std::vector<GarbageItem> World::garbage() const {
  std::lock_guard lock(mutex_);
  return garbage_;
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
