// SPDX-License-Identifier: GPL-3.0-or-later
// The player's staff and the talent market: a hire (雇佣好友) takes a
// candidate off the market into "epl" as an unassigned hired friend with
// full stamina, for the candidate's price; arranging (安排工作) sets a staff
// member's job; replenishing (补充) restores the stamina; dismissal (解除)
// removes the member. NPC staff cannot be replenished or dismissed. A
// request naming nobody the world knows is turned down.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "ladlewise_sim/world.h"
#include "ladlewise_sim/world_restaurant.h"
#include "world_parts.h"

namespace sim {
namespace {

// Seconds of stamina a hired or replenished friend has.
constexpr int64_t kFullStamina = 43200;
constexpr int64_t kReplenishCost = 100;

std::string JsonText(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The QQ number of a candidate or member as the world's checker knows it.
std::optional<uint32_t> Qq(const std::string& text) {
  const std::optional<int64_t> n = BodyNumber(text);
  if (!n || *n <= 0 || *n > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(*n);
}

std::string Market(PlayerRestaurant& restaurant, World& world) {
  const RestaurantState s = restaurant.State(world.seed());
  // The candidates shown may be named by a hire from now on.
  std::set<uint32_t> shown;
  for (const Candidate& c : s.market) {
    if (const auto qq = Qq(c.qq)) shown.insert(*qq);
  }
  world.SetCandidates(std::move(shown));
  std::string d;
  for (const Candidate& c : s.market) {
    if (!d.empty()) d += ',';
    d += R"({"mz":)" + JsonText(c.name) + R"(,"uin":)" + c.qq + R"(,"pr":)" +
         std::to_string(c.price) + "}";
  }
  return R"({"d":[)" + d + "]}";
}

StaffMember* Member(RestaurantState& s, const std::string& qq) {
  for (StaffMember& m : s.staff) {
    if (m.qq == qq) return &m;
  }
  return nullptr;
}

std::string Hire(PlayerRestaurant& restaurant, const Request& request, World& world) {
  std::string reply = kRefused;
  restaurant.Update(
      [&](RestaurantState& s) {
        const std::string qq = request.Value("fuin");
        const auto it = std::find_if(s.market.begin(), s.market.end(),
                                     [&](const Candidate& c) { return c.qq == qq; });
        if (it == s.market.end() || Member(s, qq) || it->price > s.coin) return;
        if (BodyNumber(request.Value("le")) != s.level) return;
        s.coin -= it->price;
        s.staff.push_back({qq, 0, 0, kFullStamina, it->name, 0});
        reply = R"({"pr":)" + std::to_string(it->price) + "}";
        // Off the market from now on; the client's list still shows the
        // candidate until its next market refresh, so the world goes on
        // knowing the name (a second hire is turned down, not refused).
        s.market.erase(it);
      },
      world.seed());
  if (reply != kRefused) {
    // The new member of staff may be arranged, replenished and dismissed
    // before the next refresh shows the staff.
    std::set<uint32_t> staff = world.staff();
    if (const auto qq = Qq(request.Value("fuin"))) staff.insert(*qq);
    world.SetStaff(std::move(staff));
  }
  return reply;
}

std::string Arrange(PlayerRestaurant& restaurant, const Request& request, World& world) {
  std::string reply = kRefused;
  restaurant.Update(
      [&](RestaurantState& s) {
        StaffMember* m = Member(s, request.Value("fuin"));
        const std::optional<int64_t> job = BodyNumber(request.Value("job"));
        if (!m || m->npc != 0 || !job || (*job != 1 && *job != 2)) return;
        m->job = static_cast<int>(*job);
        reply = R"({"r":1})";
      },
      world.seed());
  return reply;
}

std::string Replenish(PlayerRestaurant& restaurant, const Request& request, World& world) {
  std::string reply = kRefused;
  restaurant.Update(
      [&](RestaurantState& s) {
        StaffMember* m = Member(s, request.Value("fuin"));
        if (!m || m->npc != 0 || s.coin < kReplenishCost) return;
        m->stamina_left = kFullStamina;
        s.coin -= kReplenishCost;
        reply = R"({"pr":)" + std::to_string(kReplenishCost) + "}";
      },
      world.seed());
  return reply;
}

std::string Dismiss(PlayerRestaurant& restaurant, const Request& request, World& world) {
  std::string reply = kRefused;
  restaurant.Update(
      [&](RestaurantState& s) {
        StaffMember* m = Member(s, request.Value("fuin"));
        if (!m || m->npc != 0) return;
        s.staff.erase(s.staff.begin() + (m - s.staff.data()));
        reply = R"({"r":1})";
      },
      world.seed());
  if (reply != kRefused) {
    // Gone from the staff: a second dismissal, an arrangement or a
    // replenishment of the member is refused until a hire brings them back.
    std::set<uint32_t> staff = world.staff();
    if (const auto qq = Qq(request.Value("fuin"))) staff.erase(*qq);
    world.SetStaff(std::move(staff));
  }
  return reply;
}

}  // namespace

void InstallStaffReplies(ReplyTable& table, std::shared_ptr<PlayerRestaurant> restaurant) {
  using K = RequestKind;
  table.SetDefault(K::k好友市场,
                   [restaurant](const Request&, World& w) { return Market(*restaurant, w); });
  table.SetDefault(K::k雇佣好友,
                   [restaurant](const Request& r, World& w) { return Hire(*restaurant, r, w); });
  table.SetDefault(K::k安排工作,
                   [restaurant](const Request& r, World& w) { return Arrange(*restaurant, r, w); });
  table.SetDefault(
      K::k补充, [restaurant](const Request& r, World& w) { return Replenish(*restaurant, r, w); });
  table.SetDefault(K::k解除,
                   [restaurant](const Request& r, World& w) { return Dismiss(*restaurant, r, w); });
}

}  // namespace sim
