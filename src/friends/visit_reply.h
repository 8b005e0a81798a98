// A friend's restaurant as the visit reads it (读好友), and the two
// decisions taken from it: whether to eat there and which garbage to
// clean. Pure functions: no session, no window, no channel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace friends {

struct VisitReply {
  std::string restaurant_name;  // "mz" as text
  std::string figures;          // "sf" as text ("0" when missing)
  // "tn", the ingredients left; none when it is there but no number.
  std::optional<double> ingredients;
  std::string garbage;  // "ru" as text
};

// Reads the JSON text of a complete reply. A text that is not JSON reads
// as a reply whose members are all missing.
VisitReply ParseVisitReply(std::string_view json_text);

// Whether the restaurant lets the user eat: "sf" is not empty, does not
// hold the user's QQ number, has at least three fields; "tn" is positive;
// and the least-ingredient figure (the whole number before the first "~"
// of the third field) exceeds "tn". A "tn" that is no number allows
// nothing.
bool AllowsEating(const VisitReply& reply, std::string_view own_qq);

// One step of the garbage loop: a friend cleaning `times` times (counted
// garbage), or one public cleaning of the item `id` at `x`, `y` (placed
// garbage).
struct GarbageStep {
  enum class Kind { kFriendCleaning, kPublicCleaning };
  Kind kind;
  int64_t times = 1;
  std::string id{}, x{}, y{};
  bool operator==(const GarbageStep&) const = default;
};

// The steps for a friend's garbage list, in list order. Nothing when the
// list holds no "~". Items split at "~", fields at ","; counted garbage
// has a first field of at most one GBK byte and a count of at least 1;
// placed garbage has a first field of five GBK bytes or more. A placed
// item whose position is missing or no plain whole number, or whose id
// could not stand between quotes, is skipped: its cleaning could not be
// written as a request.
std::vector<GarbageStep> FriendGarbageSteps(std::string_view garbage);

}  // namespace friends
