// SPDX-License-Identifier: GPL-3.0-or-later
// The staff requests' replies as typed results: the talent market's
// candidates, and the success marks of the hire and the three staff
// operations. Pure functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace staff {

// One candidate of the talent market: the columns of 超级列表框5.
struct Candidate {
  std::string name;   // "mz"
  std::string qq;     // "uin"
  std::string price;  // "pr"
};
using MarketList = std::vector<Candidate>;

// Reads a decoded market reply: the JSON cut out of it, its "d" written back
// to JSON text and parsed again. Numbers become their decimal text, a
// missing member "0"; no "d", or no array, gives no candidates.
MarketList ParseMarketList(std::string_view reply_text);

// A hire's success mark, searched anywhere in the decoded reply (the staff
// operations' marks are in their rows, staff_work.cpp).
inline constexpr const char* kHireMark = "pr";
inline bool ReplyHas(std::string_view reply_text, std::string_view mark) {
  return reply_text.find(mark) != std::string_view::npos;
}

// The job code an arrangement sends for 安排选择: 1 for "厨师", 2 for
// anything else.
int JobCode(std::string_view choice);

}  // namespace staff
