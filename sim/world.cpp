// SPDX-License-Identifier: GPL-3.0-or-later
#include "ladlewise_sim/world.h"

#include <iterator>

namespace sim {

namespace {
// The player acting on this thread, and in which world.
thread_local const World* acting_world = nullptr;
// Has a meaning only together with acting_world, so the two are set and restored as a pair.
thread_local uint32_t acting_qq = 0;
}  // namespace

// Saves the thread's previous pair so that scopes can nest: a scope for 20 inside one for 10 gives
// 10 back when it ends. Scopes must end on the thread that opened them, innermost first.
World::ActingPlayer::ActingPlayer(const World& world, uint32_t qq)
    : previous_world_(acting_world), previous_qq_(acting_qq) {
  acting_world = &world;
  acting_qq = qq;
}

World::ActingPlayer::~ActingPlayer() {
  acting_world = previous_world_;
  acting_qq = previous_qq_;
}

World::World(WorldOptions options)
    : player_qq_(options.player_qq),
      second_player_qq_(options.second_player_qq),
      signing_key_(std::move(options.signing_key)),
      session_lifetime_s_(options.session_lifetime_s),
      seed_(options.seed),
      random_(options.seed) {}

// Inside an ActingPlayer scope for this very world the thread's own player is the answer, and no
// lock is needed. A scope for another world does not count, and the stored number is returned.
uint32_t World::player_qq() const {
  if (acting_world == this) return acting_qq;
  std::lock_guard lock(mutex_);
  return player_qq_;
}

uint32_t World::second_player_qq() const {
  std::lock_guard lock(mutex_);
  return second_player_qq_;
}

bool World::IsPlayer(uint32_t qq) const {
  std::lock_guard lock(mutex_);
  // Zero is ruled out first, so a player number left at 0 never makes 0 a player.
  return qq != 0 && (qq == player_qq_ || qq == second_player_qq_);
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

// Issuing the same pair again restarts its lifetime; one player can hold several keys at once.
void World::IssueSession(uint32_t qq, std::string key) {
  const int64_t now = clock_.EpochSeconds();
  std::lock_guard lock(mutex_);
  sessions_[{qq, std::move(key)}] = now;
}

void World::RevokeSessions() {
  std::lock_guard lock(mutex_);
  sessions_.clear();
}

// Ages are worked out when sessions are read, so a new lifetime applies to sessions already issued
// too.
void World::SetSessionLifetime(int64_t seconds) {
  std::lock_guard lock(mutex_);
  session_lifetime_s_ = seconds;
}

int64_t World::session_lifetime() const {
  std::lock_guard lock(mutex_);
  return session_lifetime_s_;
}

namespace {

// Splits the issued sessions into those alive at `now` and those past
// their lifetime (none when it is 0).
void SplitSessions(const std::map<std::pair<uint32_t, std::string>, int64_t>& issued,
                   int64_t lifetime_s, int64_t now,
                   std::set<std::pair<uint32_t, std::string>>& alive,
                   std::set<std::pair<uint32_t, std::string>>* expired) {
  for (const auto& [session, issued_at] : issued) {
    // With a lifetime of 60, a session issued at 100 is alive at 159 and expired at 160.
    if (lifetime_s > 0 && now - issued_at >= lifetime_s) {
      if (expired) expired->insert(session);
    } else {
      alive.insert(session);
    }
  }
}

}  // namespace

// Expired sessions are left out of the result but stay in sessions_, from where MakeCheckContext
// can still report them as expired.
std::set<std::pair<uint32_t, std::string>> World::sessions() const {
  const int64_t now = clock_.EpochSeconds();
  std::lock_guard lock(mutex_);
  std::set<std::pair<uint32_t, std::string>> alive;
  SplitSessions(sessions_, session_lifetime_s_, now, alive, nullptr);
  return alive;
}

// Copies the state under a single lock, so its parts agree with each other and the check can run
// later without holding the mutex.
CheckContext World::MakeCheckContext() const {
  const int64_t now = clock_.EpochSeconds();
  // Must come before the lock below, because player_qq() may take mutex_ itself.
  const uint32_t player = player_qq();
  std::lock_guard lock(mutex_);
  CheckContext context;
  context.signing_key = signing_key_;
  context.player_qq = player;
  context.now = now;
  context.friends = friends_;
  context.garbage = garbage_;
  context.candidates = candidates_;
  context.staff = staff_;
  context.dishes = DishesLocked();
  context.level = level_;
  context.slot_portions = slot_portions_;
  SplitSessions(sessions_, session_lifetime_s_, now, context.sessions,
                &context.expired_sessions);
  return context;
}

void World::AddFriend(uint32_t qq, uint8_t site) {
  std::lock_guard lock(mutex_);
  // Site bits add up: a friend added on site 1 and then on site 2 holds 3.
  friends_[qq] |= site;
}

// Replaces the friend list of one site and leaves the other site's bits alone. From 10 on both
// sites and 20 on site 1, setting site 1 to just 30 leaves 10 on site 2 and 30 on site 1.
void World::SetFriends(uint8_t site, const std::set<uint32_t>& qqs) {
  std::lock_guard lock(mutex_);
  for (auto it = friends_.begin(); it != friends_.end();) {
    if (!qqs.count(it->first)) it->second &= ~site;
    // A friend left with no site is dropped; erase returns the next entry, which keeps the loop
    // valid.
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

// Adds to what earlier calls added, whereas the two Show methods replace their own set; neither of
// them removes a dish added here.
void World::AddDishes(const std::set<int64_t>& ids) {
  std::lock_guard lock(mutex_);
  dishes_added_.insert(ids.begin(), ids.end());
}

// The caller must hold mutex_. The union is built anew on each call, so a dish stays known as long
// as one of the three sets has it.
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

// Replaces all the slots, including any set by SetSlotPortions. Without a level, the checks of a
// level and of a top-up's count are skipped.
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

// Replaces one owner's garbage and leaves that of others; an empty list clears it. The owner given
// here overrides the one in each item, so a later call finds and removes them all.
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
  // Restarts the sequence along with the stored seed, so seed() names the seed of the numbers now
  // being drawn.
  random_.seed(seed);
}

// Both ends are included and lo must not exceed hi. All threads draw from one engine, so which
// value a caller gets depends on the order of calls.
int64_t World::Random(int64_t lo, int64_t hi) {
  std::lock_guard lock(mutex_);
  return std::uniform_int_distribution<int64_t>(lo, hi)(random_);
}

}  // namespace sim
