// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/log_line.h"

#include <array>
#include <limits>
#include <vector>

namespace stats {

namespace {

constexpr std::string_view kYear = "年", kMonth = "月", kDay = "日";
constexpr std::string_view kHour = "时", kMinute = "分", kSecond = "秒";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the decimal number that ends at `end` (at most `most` digits);
// moves `end` to its first digit. False when there is none.
bool NumberBefore(std::string_view text, std::size_t& end, int most, int64_t* value) {
  std::size_t start = end;
  while (start > 0 && end - start < static_cast<std::size_t>(most) && IsDigit(text[start - 1])) {
    --start;
  }
  if (start == end) return false;
  int64_t v = 0;
  for (std::size_t i = start; i < end; ++i) v = v * 10 + (text[i] - '0');
  *value = v;
  end = start;
  return true;
}

// The fixed texts are a few bytes: compared here rather than through a
// memcmp call per mark, since every line of a day's file passes by.
bool Same(const char* a, std::string_view b) {
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

bool Before(std::string_view text, std::size_t& end, std::string_view mark) {
  if (end < mark.size() || !Same(text.data() + end - mark.size(), mark)) return false;
  end -= mark.size();
  return true;
}

// The digits at the start of `text`, saturated; 0 when there are none.
int64_t LeadingNumber(std::string_view text) {
  int64_t v = 0;
  for (std::size_t i = 0; i < text.size() && IsDigit(text[i]); ++i) {
    if (v > (std::numeric_limits<int64_t>::max() - 9) / 10) return std::numeric_limits<int64_t>::max();
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && Same(text.data(), prefix);
}

// The last place of `mark` in `text`, as rfind, without a memcmp call at
// every place tried.
std::size_t LastOf(std::string_view text, std::string_view mark) {
  if (mark.empty() || text.size() < mark.size()) return std::string_view::npos;
  for (std::size_t at = text.size() - mark.size() + 1; at-- > 0;) {
    if (text[at] == mark[0] && Same(text.data() + at, mark)) return at;
  }
  return std::string_view::npos;
}

// Whether `text` has the shape of `row` (its texts in order, data between
// them); fills `data` when it has. The data are found from the right, the
// last fixed text of each piece: the name, which may hold any of them,
// always comes first.
bool Matches(std::string_view text, const shell::LineText& row,
             std::array<std::string_view, 3>& data) {
  const std::string_view first = row.texts[0];
  if (row.data == 0) return text.size() == first.size() && Same(text.data(), first);
  const std::string_view last = row.texts[static_cast<std::size_t>(row.data)];
  if (text.size() < first.size() + last.size() || !StartsWith(text, first) ||
      !Same(text.data() + text.size() - last.size(), last)) {
    return false;
  }
  std::string_view rest = text.substr(first.size(), text.size() - first.size() - last.size());
  for (int k = row.data - 1; k >= 1; --k) {
    const std::string_view mark = row.texts[static_cast<std::size_t>(k)];
    const std::size_t at = LastOf(rest, mark);
    if (at == std::string_view::npos) return false;
    data[static_cast<std::size_t>(k)] = rest.substr(at + mark.size());
    rest = rest.substr(0, at);
  }
  data[0] = rest;
  return true;
}

// The table's rows by the first byte their line can start with, in the
// table's order: every line of a day's file passes by, and most rows are
// ruled out by that byte alone. Rows whose line starts with data come in
// every list.
using RowLists = std::array<std::vector<const shell::LineText*>, 256>;
const RowLists& RowsStartingWith() {
  static const RowLists lists = [] {
    RowLists made;
    for (const shell::LineText& row : shell::kLineTexts) {
      for (std::size_t byte = 0; byte < made.size(); ++byte) {
        if (row.texts[0].empty() || static_cast<unsigned char>(row.texts[0][0]) == byte) {
          made[byte].push_back(&row);
        }
      }
    }
    return made;
  }();
  return lists;
}

}  // namespace

std::size_t FindStamp(std::string_view line, Stamp* stamp) {
  std::size_t end = line.size();
  // The time reads "H时M分S秒", "H时M分", "H时" or nothing: it ends at the
  // first of its marks that ends the line, and every coarser part stands
  // before it.
  constexpr std::string_view kTimeMarks[] = {kSecond, kMinute, kHour};
  int64_t parts[3] = {0, 0, 0};  // second, minute, hour
  int first = 0;
  for (std::size_t probe = end; first < 3 && !Before(line, probe, kTimeMarks[first]);) ++first;
  for (int k = first; k < 3; ++k) {
    if (!Before(line, end, kTimeMarks[k]) || !NumberBefore(line, end, 2, &parts[k])) {
      return std::string_view::npos;
    }
  }
  const int64_t second = parts[0], minute = parts[1], hour = parts[2];
  int64_t value = 0;
  // The date: day, month, then a year of up to four digits (a name that ends
  // in digits may stand right before it).
  if (!Before(line, end, kDay) || !NumberBefore(line, end, 2, &value) ||
      !Before(line, end, kMonth) || !NumberBefore(line, end, 2, &value) ||
      !Before(line, end, kYear) || !NumberBefore(line, end, 4, &value)) {
    return std::string_view::npos;
  }
  if (hour > 23 || minute > 59 || second > 59) return std::string_view::npos;
  stamp->hour = static_cast<int>(hour);
  stamp->minute = static_cast<int>(minute);
  stamp->second = static_cast<int>(second);
  return end;
}

LogLine ReadLogLine(std::string_view line) {
  LogLine out;
  Stamp stamp;
  const std::size_t at = FindStamp(line, &stamp);
  if (at == std::string_view::npos) return out;  // not a line of the log's shape
  out.hour = stamp.hour;
  out.minute = stamp.minute;
  const std::string_view text = line.substr(0, at);
  std::array<std::string_view, 3> data;
  const std::vector<const shell::LineText*>& rows =
      RowsStartingWith()[static_cast<unsigned char>(text.empty() ? '\0' : text[0])];
  for (const shell::LineText* candidate : rows) {
    const shell::LineText& row = *candidate;
    if (!Matches(text, row, data)) continue;
    const bool names_operation = row.kind == LineKind::kOutage || row.kind == LineKind::kRecovered;
    if (names_operation && data[0].empty()) continue;
    out.kind = row.kind;
    out.experience = row.experience;
    if (row.coins >= 0) out.coins = LeadingNumber(data[static_cast<std::size_t>(row.coins)]);
    if (row.cost >= 0) out.cost = LeadingNumber(data[static_cast<std::size_t>(row.cost)]);
    if (names_operation) out.operation = data[0];
    break;
  }
  return out;
}

}  // namespace stats
