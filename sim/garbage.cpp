// SPDX-License-Identifier: GPL-3.0-or-later
#include "ladlewise_sim/garbage.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "world_parts.h"

namespace sim {

// Reads and edits a garbage list kept as text, where '~' ends an item and ',' parts its fields. An
// item with a first field of at most one character is a counted piece, its count second; five or
// more characters make it a placed item, with x and y next. The take functions parse the whole
// list, change the first match and write the text back, or leave it untouched and return false.
std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  // A trailing separator adds no empty piece, an inner one does: "a,,b," gives "a", "" and "b".
  while (start < text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

namespace {

std::string Join(const std::vector<std::vector<std::string>>& items) {
  std::string out;
  for (const auto& fields : items) {
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out += ',';
      out += fields[i];
    }
    out += '~';
  }
  return out;
}

std::vector<std::vector<std::string>> Items(std::string_view garbage) {
  std::vector<std::vector<std::string>> items;
  for (const std::string& item : SplitAt(garbage, '~')) items.push_back(SplitAt(item, ','));
  return items;
}

long Count(const std::vector<std::string>& fields) {
  if (fields.size() < 2 || fields[0].size() > 1) return 0;
  // Text that is no number reads as 0, so such an item is passed over.
  return std::strtol(fields[1].c_str(), nullptr, 10);
}

bool IsPlacedAt(const std::vector<std::string>& fields, std::string_view id, std::string_view x,
                std::string_view y) {
  // Positions compare as text, so "07" does not match "7".
  return fields.size() >= 3 && fields[0].size() >= 5 && fields[0] == id && fields[1] == x &&
         fields[2] == y;
}

}  // namespace

bool TakeCountedPiece(std::string& garbage) {
  auto items = Items(garbage);
  for (auto it = items.begin(); it != items.end(); ++it) {
    const long count = Count(*it);
    if (count < 1) continue;
    // "2,3" becomes "2,2", while "2,1" leaves the list, so no zero count remains.
    if (count == 1) {
      items.erase(it);
    } else {
      (*it)[1] = std::to_string(count - 1);
    }
    garbage = Join(items);
    return true;
  }
  return false;
}

bool TakePlacedItem(std::string& garbage, std::string_view id, std::string_view x,
                    std::string_view y) {
  auto items = Items(garbage);
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (!IsPlacedAt(*it, id, x, y)) continue;
    items.erase(it);
    garbage = Join(items);
    return true;
  }
  return false;
}

bool HasPlacedItem(std::string_view garbage, std::string_view id, std::string_view x,
                   std::string_view y) {
  for (const auto& fields : Items(garbage)) {
    if (IsPlacedAt(fields, id, x, y)) return true;
  }
  return false;
}

long CountedPieces(std::string_view garbage) {
  long pieces = 0;
  // A negative count adds nothing: "1,3~2,-1~" gives 3.
  for (const auto& fields : Items(garbage)) pieces += std::max(0L, Count(fields));
  return pieces;
}

}  // namespace sim
