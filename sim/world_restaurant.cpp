// SPDX-License-Identifier: GPL-3.0-or-later
#include "ladlewise_sim/world_restaurant.h"

#include <json-c/json.h>

#include <random>
#include <set>
#include <string_view>
#include <utility>

#include "ladlewise_sim/garbage.h"
#include "ladlewise_sim/world.h"
#include "sim_text.h"
#include "value_check.h"
#include "world_parts.h"

namespace sim {

namespace {

// Dish ids the game's catalogue knows, for seeded restaurants.
constexpr int64_t kDishIds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,  11,  12,  15, 16,
                                20, 31, 32, 33, 34, 35, 36, 37, 38, 39,  40,  51,  59, 61,
                                91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 159, 160, 161};
constexpr const char* kRestaurantNames[] = {"练习餐厅", "小馆子", "香满楼", "好味道", "老地方"};
constexpr const char* kStaffNames[] = {"小明", "小红", "阿福", "小刚", "小丽", "阿强", "小芳"};

}  // namespace

// With job 1, 600 worked, -60 stamina left and now 1000, an NPC reads "90000,1,0,600,940,0,小明,1".
// The fifth field is a point in time, already past when the stamina left is negative. The name
// goes in as it is, so a comma or TAB in it would shift the fields.
std::string StaffMember::Entry(int64_t now) const {
  return qq + "," + std::to_string(job) + ",0," + std::to_string(worked) + "," +
         std::to_string(now + stamina_left) + ",0," + name + "," + std::to_string(npc);
}

// Quotes and escapes the text, unlike SetJson, whose argument goes in unchanged and so must be
// JSON already.
void RestaurantState::SetText(const std::string& key, const std::string& text) {
  members[key] = JsonString(text);
}

void RestaurantState::SetJson(const std::string& key, std::string json) {
  members[key] = std::move(json);
}

// Keeps the key with no value. Erasing the key would merely lift an earlier change and let the
// state's own value show again.
void RestaurantState::Omit(const std::string& key) { members[key] = std::nullopt; }

// The same seed repeats the same draws, so their order is part of the result.
RestaurantState SeededRestaurant(uint64_t seed) {
  // The default seed draws nothing and gives the plain member defaults.
  if (seed == WorldOptions{}.seed) return RestaurantState{};
  std::mt19937_64 random(seed);
  auto between = [&random](int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(random);
  };
  auto pick = [&](const auto& list) { return list[between(0, std::size(list) - 1)]; };

  RestaurantState s;
  s.name = pick(kRestaurantNames);
  s.coin = between(500, 200000);
  s.level = between(1, 60);
  // Level 3 gives 1500 here and a cep from 0 to 1499, so cep stays below uep.
  s.uep = s.level * 500;
  s.cep = between(0, s.uep - 1);
  s.cuisine = between(1, 4);
  s.ingredients = between(100, 4000);
  s.recipes.clear();
  // A dish may be drawn twice: the recipe reply then lists it twice, while the set handed to the
  // world holds it once.
  for (int64_t n = between(1, 6); n > 0; --n) s.recipes.push_back(pick(kDishIds));
  // One slot in four is left empty, marked by the id -1.
  for (DishSlot& slot : s.dishes) {
    if (between(0, 3) == 0) {
      slot = {-1, 0};
    } else {
      slot = {pick(kDishIds), between(0, 300)};
    }
  }
  // Fills the first slot if it came out empty, so that at least one dish is on sale.
  if (s.dishes[0].id == -1) s.dishes[0] = {pick(kDishIds), between(0, 300)};
  s.figures = {between(1, 9), between(1, 9), between(50, 1500)};
  s.staff.clear();
  for (int64_t n = between(0, 4), i = 0; i < n; ++i) {
    StaffMember m;
    m.npc = between(0, 2) == 0 ? 1 : 0;
    // The loop index keeps NPC numbers apart within one staff.
    m.qq = std::to_string(m.npc ? 90000 + i : between(10000, 99999999));
    m.job = static_cast<int>(between(0, 2));
    m.worked = between(0, m.npc ? 43200 : 86400);
    // May be negative, which gives staff whose stamina has already run out.
    m.stamina_left = between(-3600, 43200);
    m.name = pick(kStaffNames);
    s.staff.push_back(std::move(m));
  }
  s.garbage.clear();
  for (int64_t n = between(0, 2); n > 0; --n) {
    s.garbage += "1," + std::to_string(between(1, 3)) + "~";
  }
  // Placed garbage: an id of 11 digits, then its X and Y.
  for (int64_t n = between(0, 1); n > 0; --n) {
    s.garbage += std::to_string(between(10000000000, 99999999999)) + "," +
                 std::to_string(between(0, 20)) + "," + std::to_string(between(0, 20)) + "~";
  }
  return s;
}

namespace {

using Members = JsonMembers;

// Builds the members as raw JSON text and not yet as one object, so that Publish can read the very
// values that are sent.
Members RefreshMembers(const RestaurantState& state, int64_t now) {
  std::string td;
  for (const DishSlot& slot : state.dishes) {
    if (!td.empty()) td += ',';
    // Empty slots are written too: slots (1, 50) and (-1, 0) give "1,50,-1,0". Ids thus stay at
    // the even places, where Publish looks for them.
    td += std::to_string(slot.id) + "," + std::to_string(slot.portions);
  }
  const std::string sf = std::to_string(state.figures[0]) + "," + std::to_string(state.figures[1]) +
                         "," + std::to_string(state.figures[2]) + "~";
  std::string epl;
  // The last entry ends with a TAB as well; Split makes no empty piece of it.
  for (const StaffMember& member : state.staff) epl += member.Entry(now) + "\t";

  Members members = {
      {"mz", JsonString(state.name)},
      {"coin", std::to_string(state.coin)},
      {"le", std::to_string(state.level)},
      {"cep", std::to_string(state.cep)},
      {"uep", std::to_string(state.uep)},
      {"s", std::to_string(state.cuisine)},
      {"tn", std::to_string(state.ingredients)},
      {"td", JsonString(td)},
      {"sf", JsonString(sf)},
      {"epl", JsonString(epl)},
      {"ru", JsonString(state.garbage)},
  };
  // Comes last so that a change wins over the state, even one that makes a member malformed or
  // leaves it out.
  ApplyMemberChanges(state.members, members);
  return members;
}

// The text of a member as the reply holds it; "" when it is missing or no
// JSON string.
std::string MemberText(const Members& members, std::string_view key) {
  for (const auto& [name, json] : members) {
    if (name != key) continue;
    // Null for text that does not parse and for a JSON null alike; json_object_put accepts null,
    // so one release serves every case.
    json_object* value = json_tokener_parse(json.c_str());
    std::string text;
    if (value != nullptr && json_object_is_type(value, json_type_string)) {
      // Copied by length, which keeps NUL bytes, and before the release, which frees the string.
      text.assign(json_object_get_string(value), json_object_get_string_len(value));
    }
    json_object_put(value);
    return text;
  }
  return "";
}

// A member holding a whole number (or the text of one); nullopt when it is
// missing or anything else.
std::optional<int64_t> MemberWhole(const Members& members, std::string_view key) {
  for (const auto& [name, json] : members) {
    if (name != key) continue;
    json_object* value = json_tokener_parse(json.c_str());
    std::optional<int64_t> number;
    // A number with a fraction is of another type in json-c and gives no value.
    if (value != nullptr && json_object_is_type(value, json_type_int)) {
      number = json_object_get_int64(value);
    } else if (value != nullptr && json_object_is_type(value, json_type_string)) {
      number = PlainWhole(json_object_get_string(value));
    }
    json_object_put(value);
    return number;
  }
  return std::nullopt;
}

// "a,,b," gives "a", "" and "b"; empty text gives nothing.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  while (!text.empty()) {
    const size_t end = text.find(separator);
    pieces.emplace_back(text.substr(0, end));
    // Leaves before the line below, where npos + 1 would wrap to 0, remove nothing and loop for
    // ever.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return pieces;
}

// Tells the world what this reply has shown the client: the staff of
// "epl" (each entry's first field) and the placed garbage of "ru" (items
// whose first field is longer than 10 bytes, with a whole X and Y), which
// the client may then name in its requests.
void Publish(World& world, const Members& members) {
  std::set<uint32_t> staff;
  for (const std::string& entry : Split(MemberText(members, "epl"), '\t')) {
    // An entry without a comma is taken whole, because substr with npos reaches to the end. One
    // whose first field is no QQ number is skipped.
    if (auto qq = QqNumber(entry.substr(0, entry.find(',')))) staff.insert(*qq);
  }
  std::vector<GarbageItem> garbage;
  for (const std::string& item : Split(MemberText(members, "ru"), '~')) {
    const std::vector<std::string> fields = Split(item, ',');
    if (fields.size() < 3 || fields[0].size() <= 10) continue;
    const auto x = PlainWhole(fields[1]);
    const auto y = PlainWhole(fields[2]);
    if (x && y) garbage.push_back({fields[0], 0, *x, *y});
  }
  world.SetStaff(std::move(staff));
  world.SetGarbage(world.player_qq(), std::move(garbage));
  // The dish slots: ids at the even places of "td" up to its first TAB,
  // each followed by its portions.
  std::set<int64_t> dishes;
  std::map<int64_t, int64_t> portions;
  const std::string td = MemberText(members, "td");
  const std::vector<std::string> slots = Split(td.substr(0, td.find('\t')), ',');
  // "1,50,-1,0,7" puts dishes 1 and 7 on sale with 50 and 0 portions: the empty slot is skipped,
  // and a last id without portions counts as 0.
  for (std::size_t i = 0; i < slots.size(); i += 2) {
    const auto id = PlainWhole(slots[i]);
    if (!id || *id <= 0) continue;
    dishes.insert(*id);
    const auto left = i + 1 < slots.size() ? PlainWhole(slots[i + 1]) : std::nullopt;
    // When two slots sell the same dish, the later one's portions stand.
    portions[*id] = left.value_or(0);
  }
  world.ShowDishesOnSale(std::move(dishes));
  // The level is passed on without a value when "le" is missing or not whole.
  world.ShowRestaurant(MemberWhole(members, "le"), std::move(portions));
}

}  // namespace

// Builds the text alone and tells the world nothing; RefreshReply does both.
std::string RefreshReplyJson(const RestaurantState& state, int64_t now) {
  return JsonObject(RefreshMembers(state, now));
}

std::string RecipeReplyJson(const RestaurantState& state) {
  std::string d = "[";
  for (int64_t id : state.recipes) {
    // The text starts with "[", so a size above 1 means an id is already there. No recipes give
    // "[]".
    if (d.size() > 1) d += ',';
    d += std::to_string(id);
  }
  d += ']';
  return JsonObject({{"d", d}});
}

// The state is made on first use, and the seed counts just that once: later seeds are ignored, and
// a state given through Set beforehand is not seeded over. The caller must hold mutex_, also while
// using the reference.
RestaurantState& PlayerRestaurant::StateLocked(uint64_t seed) {
  if (!state_) state_ = SeededRestaurant(seed);
  return *state_;
}

// Gives a copy, so a reply can be built from it without holding the lock.
RestaurantState PlayerRestaurant::State(uint64_t seed) {
  std::lock_guard lock(mutex_);
  return StateLocked(seed);
}

void PlayerRestaurant::Set(RestaurantState state) {
  std::lock_guard lock(mutex_);
  state_ = std::move(state);
}

// Seeds the state first if there is none yet, then runs the change under the lock; the change must
// not call back into this object.
void PlayerRestaurant::Update(const std::function<void(RestaurantState&)>& change, uint64_t seed) {
  std::lock_guard lock(mutex_);
  change(StateLocked(seed));
}

// The seed and the time are read before locking and the world is told after unlocking, so mutex_
// is not held during calls into the world. The published and the sent members are the same copy,
// even if the state changes in between.
std::string PlayerRestaurant::RefreshReply(World& world) {
  const uint64_t seed = world.seed();
  const int64_t now = world.Now();
  Members members;
  {
    std::lock_guard lock(mutex_);
    members = RefreshMembers(StateLocked(seed), now);
  }
  Publish(world, members);
  return JsonObject(members);
}

std::string PlayerRestaurant::RecipeReply(World& world) {
  const uint64_t seed = world.seed();
  std::string reply;
  std::set<int64_t> recipes;
  {
    std::lock_guard lock(mutex_);
    const RestaurantState& state = StateLocked(seed);
    reply = RecipeReplyJson(state);
    // Copied under the same lock as the reply text, so the world is told exactly the recipes
    // listed.
    recipes.insert(state.recipes.begin(), state.recipes.end());
  }
  // The recipes listed may be topped up in an empty slot, bought and asked
  // for their farm crops, until the next recipe reply lists others.
  world.ShowRecipes(std::move(recipes));
  return reply;
}

// Works on the stored garbage text itself, which is what the next refresh sends as "ru". If this
// is the first request, the state is seeded here.
bool PlayerRestaurant::CleanCounted(World& world) {
  const uint64_t seed = world.seed();
  std::lock_guard lock(mutex_);
  return TakeCountedPiece(StateLocked(seed).garbage);
}

bool PlayerRestaurant::CleanPlaced(World& world, std::string_view id, std::string_view x,
                                   std::string_view y) {
  const uint64_t seed = world.seed();
  std::lock_guard lock(mutex_);
  return TakePlacedItem(StateLocked(seed).garbage, id, x, y);
}

// Makes a restaurant when given none. The handlers share it, so what one request changes shows in
// the replies to later ones.
std::shared_ptr<PlayerRestaurant> InstallRestaurant(ReplyTable& table,
                                                    std::shared_ptr<PlayerRestaurant> restaurant) {
  if (!restaurant) restaurant = std::make_shared<PlayerRestaurant>();
  table.SetDefault(RequestKind::k自己扫垃圾, [restaurant](const Request&, World& world) {
    return restaurant->CleanCounted(world) ? kCleanedReply : kNotCleanedReply;
  });
  // Must be read before being replaced below. In RegisterWorldReplies the friends register
  // earlier, so this is their handler, and a cleaning elsewhere than at the player's goes on to
  // it.
  ReplyFunction elsewhere = table.Default(RequestKind::k公共扫垃圾);
  table.SetDefault(RequestKind::k公共扫垃圾,
                   [restaurant, elsewhere](const Request& request, World& world) -> std::string {
                     // Blanks around the player's QQ number name the player all the same.
                     const std::string fuin = request.Value("fuin");
                     // A view into fuin, which is therefore a named string: a view of a temporary
                     // would dangle after this line.
                     std::string_view owner = fuin;
                     while (owner.starts_with(' ')) owner.remove_prefix(1);
                     while (owner.ends_with(' ')) owner.remove_suffix(1);
                     // On another site, even the player's own number goes on to the earlier
                     // handler.
                     if (request.site == 2 && owner == std::to_string(world.player_qq())) {
                       return restaurant->CleanPlaced(world, request.Value("ruin"),
                                                      request.Value("x"), request.Value("y"))
                                  ? kCleanedReply
                                  : kNotCleanedReply;
                     }
                     return elsewhere ? elsewhere(request, world) : std::string(kNotCleanedReply);
                   });
  table.SetDefault(RequestKind::k刷自己, [restaurant](const Request&, World& world) {
    return restaurant->RefreshReply(world);
  });
  table.SetDefault(RequestKind::k菜谱, [restaurant](const Request&, World& world) {
    return restaurant->RecipeReply(world);
  });
  // Given the same restaurant, so top-ups, purchases and staff changes appear in the next refresh.
  InstallIngredientReplies(table, restaurant);
  InstallStaffReplies(table, restaurant);
  return restaurant;
}

// The handlers in the table keep the restaurant alive after the returned pointer is dropped.
void RegisterRestaurantReplies(ReplyTable& table) { InstallRestaurant(table); }

}  // namespace sim
