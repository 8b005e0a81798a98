// SPDX-License-Identifier: GPL-3.0-or-later
#include "friends/visit_reply.h"

#include <cstdlib>

#include "platform/text.h"
#include "protocol/json_util.h"

namespace friends {

namespace json = protocol::json;

namespace {
// Reads a friend's reply into a VisitReply, then decides from it whether the user may eat there.
// Both functions work on passed values alone; the threshold here keeps rounding noise in the
// fractional "tn" from counting as a real amount.
constexpr double kEpsilon = 0.0000001;
}

VisitReply ParseVisitReply(std::string_view json_text) {
  const json::Document reply(json_text);
  json_object* r = reply.root();
  VisitReply out;
  out.restaurant_name = json::MemberText(r, "mz");
  out.figures = json::MemberText(r, "sf");
  json_object* tn = json::Member(r, "tn");
  if (tn == nullptr) {
    out.ingredients = 0;  // missing reads as 0
  } else if (json::IsNumber(tn) && json::ShownNumber(tn) != json::kOutOfRange) {
    // A fraction compares as it stands; a whole number json-c saturated
    // is no figure at all.
    out.ingredients = std::strtod(json::Text(tn).c_str(), nullptr);
  }
  out.garbage = json::MemberText(r, "ru");
  return out;
}

bool AllowsEating(const VisitReply& reply, std::string_view own_qq) {
  const std::string& sf = reply.figures;
  if (sf.empty()) return false;
  // The login keeps blanks typed around the QQ number; the number counts.
  if (sf.find(platform::TrimBlanks(own_qq)) != std::string::npos) return false;
  const std::vector<std::string> fields = platform::Split(sf, ",");
  if (fields.size() < 3) return false;
  // An empty optional must be refused before the last line dereferences it.
  if (!reply.ingredients || !(*reply.ingredients > kEpsilon)) return false;
  const std::vector<std::string> parts = platform::Split(fields[2], "~");
  const int64_t least = parts.empty() ? 0 : platform::ToInt64(parts.front());
  // With "50~90" as the third field the least figure is 50: "tn" 30 leaves 20 and allows eating,
  // "tn" 50 leaves 0 and refuses.
  return static_cast<double>(least) - *reply.ingredients > kEpsilon;
}

}  // namespace friends
