// SPDX-License-Identifier: GPL-3.0-or-later
#include "value_check.h"

#include <charconv>
#include <vector>

#include "sim_text.h"

namespace sim {
namespace {

std::string Quoted(std::string_view text) { return "\"" + PrintableBytes(text) + "\""; }

const char* SiteName(uint8_t site) { return site == kSite1 ? "空间" : "校友"; }

std::string SitesOf(uint8_t sites) {
  if (sites == (kSite1 | kSite2)) return "sites 1 (空间) and 2 (校友)";
  const uint8_t site = sites & kSite1 ? kSite1 : kSite2;
  return "site " + std::to_string(site) + " (" + SiteName(site) + ")";
}

// The state of one check: the request, the world, and the garbage item the
// body names (found by its id before anything is compared with it).
class ValueCheck {
 public:
  ValueCheck(const RequestInfo& info, const Request& request, const CheckContext& context)
      : info_(info), request_(request), context_(context) {}

  std::string Run() {
    for (size_t i = 0; i < info_.keys.size(); ++i) {
      if (info_.keys[i].names == Names::kGarbage) garbage_id_ = &request_.fields[i].text;
      if (info_.keys[i].names == Names::kDish) dish_ = PlainWhole(request_.fields[i].text);
    }
    for (size_t i = 0; i < info_.keys.size(); ++i) {
      const BodyKey& key = info_.keys[i];
      if (key.fixed != nullptr) continue;
      std::string why = key.type == JsonType::kNumber ? Number(key, request_.fields[i].text)
                                                      : Text(key, request_.fields[i].text);
      if (!why.empty()) return why;
    }
    return TopUp();
  }

 private:
  std::string Number(const BodyKey& key, const std::string& text) {
    const std::string name = std::string("\"") + key.name + "\"";
    const auto value = PlainWhole(text);
    if (!value) return name + " is " + text + ", not a plain whole number";
    if (*value < key.range.min || *value > key.range.max) {
      return name + " is " + text + ", outside " + std::to_string(key.range.min) + ".." +
             std::to_string(key.range.max);
    }
    if (key.names == Names::kDish && !context_.dishes.count(*value)) {
      return name + " is " + text + ", a dish neither on sale nor among the recipes shown";
    }
    if (key.names == Names::kLevel && context_.level && *value != *context_.level) {
      return name + " is " + text + ", but the player is at level " +
             std::to_string(*context_.level);
    }
    if (key.names == Names::kTopUp) top_up_ = {name, text, *value};
    if (key.names == Names::kGarbageX || key.names == Names::kGarbageY) {
      const GarbageItem* item = Garbage();
      if (item == nullptr) return "";  // the id's own check has spoken
      const int64_t want = key.names == Names::kGarbageX ? item->x : item->y;
      if (*value != want) {
        return name + " is " + text + ", but garbage " + item->id + " lies at x " +
               std::to_string(item->x) + ", y " + std::to_string(item->y);
      }
    }
    return "";
  }

  std::string Text(const BodyKey& key, const std::string& text) {
    const std::string name = std::string("\"") + key.name + "\"";
    if (key.names == Names::kGarbage) {
      for (const GarbageItem& item : context_.garbage) {
        if (item.id == text) return "";
      }
      return name + " " + Quoted(text) + " is no garbage the world knows";
    }
    // The client keeps the player's QQ number as the login box held it,
    // blanks at either end included, and sends it so wherever it names the
    // player (a "uin", or the "fuin" of a cleaning at home); the number
    // itself is what counts, in every QQ field alike.
    std::string_view number = text;
    while (number.starts_with(' ')) number.remove_prefix(1);
    while (number.ends_with(' ')) number.remove_suffix(1);
    const auto qq = QqNumber(number);
    if (!qq) return name + " is " + Quoted(text) + ", not a QQ number";
    const std::string who = name + " " + std::string(number);
    switch (key.names) {
      case Names::kPlayer:
        if (*qq != context_.player_qq) {
          return who + " is not the player's QQ " + std::to_string(context_.player_qq);
        }
        return "";
      case Names::kFriend:
        return Friend(who, *qq);
      case Names::kOwner:
        return Owner(who, *qq);
      case Names::kCandidate:
        if (!context_.candidates.count(*qq)) return who + " is not in the talent market";
        return "";
      case Names::kStaff:
        if (!context_.staff.count(*qq)) return who + " is not on the player's staff";
        return "";
      default:
        return "";
    }
  }

  // The game fills a top-up's dish to the limit of the player's level: a
  // count reckoned from other figures (a stale slot, another level) is not
  // what it would take. Looked at once the dish itself has passed.
  std::string TopUp() const {
    if (!top_up_ || !context_.level || !dish_) return "";
    const int64_t limit = PortionLimit(*context_.level);
    const auto slot = context_.slot_portions.find(*dish_);
    const int64_t in_slot = slot == context_.slot_portions.end() ? 0 : slot->second;
    if (top_up_->value == limit - in_slot) return "";
    return top_up_->name + " is " + top_up_->text + ", but dish " + std::to_string(*dish_) +
           " takes " + std::to_string(limit - in_slot) + " to the limit " + std::to_string(limit) +
           " of level " + std::to_string(*context_.level) + " (" + std::to_string(in_slot) +
           " in its slot)";
  }

  // A friend's restaurant is addressed on the site the friend is on.
  std::string Friend(const std::string& who, uint32_t qq) {
    if (qq == context_.player_qq) return who + " is the player, not a friend";
    const auto found = context_.friends.find(qq);
    if (found == context_.friends.end()) return who + " is no friend of the player";
    if (!(found->second & request_.site)) {
      return "site byte " + std::to_string(request_.site) + ", but " + who + " is a friend on " +
             SitesOf(found->second);
    }
    return "";
  }

  // The garbage's owner: the player, whose restaurant is addressed on
  // site 2, or a friend.
  std::string Owner(const std::string& who, uint32_t qq) {
    if (garbage_id_ == nullptr) return "";
    owner_ = qq;
    const GarbageItem* item = Garbage();
    if (item == nullptr) {
      for (const GarbageItem& other : context_.garbage) {
        if (other.id == *garbage_id_) {
          return "garbage " + other.id + " lies in the restaurant of " +
                 std::to_string(other.owner) + ", not of " + who;
        }
      }
      return "";  // an unknown id: the id's own check has spoken
    }
    if (qq == context_.player_qq) {
      if (request_.site != kSite2) {
        return "site byte " + std::to_string(request_.site) +
               ", but garbage in the player's own restaurant is cleaned on site 2";
      }
      return "";
    }
    return Friend(who + " (the garbage's owner)", qq);
  }

  // The garbage item of the body's id and owner (any owner while the owner
  // is not read yet); nullptr when there is none.
  const GarbageItem* Garbage() const {
    if (garbage_id_ == nullptr) return nullptr;
    for (const GarbageItem& item : context_.garbage) {
      if (item.id == *garbage_id_ && (!owner_ || item.owner == *owner_)) return &item;
    }
    return nullptr;
  }

  const RequestInfo& info_;
  const Request& request_;
  const CheckContext& context_;
  const std::string* garbage_id_ = nullptr;
  std::optional<int64_t> dish_;  // the dish a top-up names
  struct Count {
    std::string name;
    std::string text;
    int64_t value;
  };
  std::optional<Count> top_up_;  // a top-up's count, checked last
  std::optional<uint32_t> owner_;
};

}  // namespace

std::optional<int64_t> PlainWhole(std::string_view text) {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty() || (digits[0] == '0' && (digits.size() > 1 || digits != text))) {
    return std::nullopt;  // empty, a leading zero, or "-0"
  }
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<uint32_t> QqNumber(std::string_view text) {
  const auto value = PlainWhole(text);
  if (!value || *value < 1 || *value > 0xFFFFFFFFLL) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

std::string CheckValues(const RequestInfo& info, const Request& request,
                        const CheckContext& context) {
  return ValueCheck(info, request, context).Run();
}

}  // namespace sim
