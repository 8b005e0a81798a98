// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garbage_list.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/text.h"

namespace game {

namespace {

// Turns a garbage list into cleaning steps in one pass, dropping each item that yields no valid
// step. The helpers below vet a placed item's id and coordinates as text, because GarbageSteps
// copies those texts unchanged into the step.
constexpr int64_t kMaxCoordinate = 2147483647;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A body text: printable ASCII without a quote or a backslash.
bool FitsBodyText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    // Compared as unsigned, since a byte from 0x80 up may be negative as a plain char.
    return b >= 0x20 && b < 0x7F && c != '"' && c != '\\';
  });
}

// "0", or digits without a leading zero, within 0..kMaxCoordinate.
bool IsCoordinate(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) return false;
  if (text.front() == '0') return text.size() == 1;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value <= kMaxCoordinate;
}

bool FitsGarbageId(std::string_view id) {
  if (!FitsBodyText(id)) return false;
  // An id with any non-digit passes here, while an empty one counts as all digits and is then
  // refused because from_chars finds no number.
  if (!std::all_of(id.begin(), id.end(), IsDigit)) return true;
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
  // Parsing unsigned still admits 9223372036854775808, so the signed maximum is checked
  // separately; longer numbers fail with a range error.
  return error == std::errc() && end == id.data() + id.size() &&
         value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
}

}  // namespace

bool PlacedItemFitsRequest(std::string_view id, std::string_view x, std::string_view y) {
  return FitsGarbageId(id) && IsCoordinate(x) && IsCoordinate(y);
}

std::vector<GarbageStep> GarbageSteps(std::string_view garbage, const GarbageRules& rules,
                                      bool* cut) {
  std::vector<GarbageStep> steps;
  if (cut) *cut = false;
  if (garbage.find('~') == std::string_view::npos) return steps;
  int64_t pieces_left = kMostCountedPieces;
  for (const std::string& item : platform::Split(garbage, "~")) {
    const std::vector<std::string> f = platform::Split(item, ",");
    if (f.empty()) continue;  // an empty item
    const std::size_t length = platform::GbkLength(f[0]);
    if (length <= 1) {
      const int64_t count = f.size() > 1 ? platform::ToInt64(f[1]) : 0;
      if (count < 1) continue;
      if (count > pieces_left && cut) *cut = true;
      if (pieces_left == 0) continue;
      const int64_t taken = std::min(count, pieces_left);
      pieces_left -= taken;
      steps.push_back({GarbageStep::Kind::kCounted, taken});
    } else if (length >= rules.placed_min_bytes && f.size() >= 3 &&
               PlacedItemFitsRequest(f[0], f[1], f[2])) {
      steps.push_back({GarbageStep::Kind::kPlaced, 1, f[0], f[1], f[2]});
    }
  }
  return steps;
}

}  // namespace game
