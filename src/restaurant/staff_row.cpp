// SPDX-License-Identifier: GPL-3.0-or-later
#include "restaurant/staff_row.h"

#include "platform/text.h"
#include "protocol/json_util.h"

namespace restaurant {

namespace {

constexpr int64_t kHalfDay = 43200;

// Nearest whole percent of a half day. Multiplying first keeps the halves
// exact (R / 432 is representable whenever it ends in .5), so they round
// away from zero as they should.
int64_t HalfDayPercent(int64_t seconds) {
  return platform::RoundHalfAway(static_cast<double>(seconds) * 100.0 /
                                 static_cast<double>(kHalfDay));
}

const char* JobText(int32_t job) {
  if (job == 0) return "未分配";
  if (job == 1) return "厨师";
  return "服务员";
}

}  // namespace

std::optional<StaffColumns> StaffRow(const std::vector<std::string>& fields, int64_t now) {
  if (fields.size() < static_cast<std::size_t>(kStaffFields)) return std::nullopt;
  auto field = [&fields](int n) -> const std::string& { return fields[n - 1]; };
  // A figure past int64 would be read at its end, a moment and a count the
  // entry never held, and the upkeep decides from them: the entry is
  // skipped like a short one.
  for (int n : {2, 4, 5, 8}) {
    if (!platform::ToInt64Exact(field(n))) return std::nullopt;
  }

  const bool hired_friend = platform::ToInt32(field(8)) == 0;
  // A hired friend works a whole day, an NPC half of one; both are shown
  // against half a day, so a fresh friend reads 200%.
  const int64_t work_period = hired_friend ? 2 * kHalfDay : kHalfDay;
  const int64_t work_left = work_period - platform::ToInt32(field(4));
  const int64_t work_percent = HalfDayPercent(work_left);
  // Negative once the stamina has run out.
  const int64_t stamina_left = platform::ToInt32(field(5)) - now;
  const int64_t stamina_percent = HalfDayPercent(stamina_left);

  StaffColumns row;
  row[0] = field(7);
  row[1] = field(1);
  row[2] = platform::DateTimeText(platform::ToInt64(field(5)));
  row[3] = platform::IntText(work_left) + "(" + platform::IntText(work_percent) + "%)";
  row[4] = platform::IntText(stamina_left) + "(" + platform::IntText(stamina_percent) + "%)";
  row[5] = field(8);
  if (hired_friend) row[6] = platform::IntText(work_percent);
  row[7] = platform::IntText(stamina_left);
  row[8] = JobText(platform::ToInt32(field(2)));
  return row;
}

std::vector<StaffColumns> StaffRows(std::string_view epl_json_text, int64_t now) {
  const std::string text = platform::ReplaceAll(epl_json_text, "\"", "");
  std::vector<StaffColumns> rows;
  // The entries are separated by TABs, which the serialized form escapes.
  if (text.find("\\t") == std::string::npos) return rows;
  // As many rows as a list of the game holds, and no more: each row may
  // become a request of the upkeep.
  for (const std::string& entry : platform::Split(text, "\\t")) {
    if (rows.size() == protocol::json::kMostListElements) break;
    if (auto row = StaffRow(platform::Split(entry, ","), now)) rows.push_back(std::move(*row));
  }
  return rows;
}

}  // namespace restaurant
