// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/day_summary.h"

#include <charconv>
#include <vector>

namespace stats {

namespace {

// Turns the counted days into a text table and back. Both directions walk kFigureFields, so a
// figure added there gets its column without a change here. The reader maps columns by the
// heading's names, not by position, and drops a damaged line by itself while keeping the other
// days.
constexpr std::string_view kFile = "file", kSize = "size", kChanged = "changed_ns";

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    // Without a further space, find gives npos, and min turns that into the line's end; two spaces
    // in a row give an empty piece, which is skipped.
    const std::size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

bool Whole(std::string_view word, int64_t* value) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), *value);
  // from_chars stops at the first character that is no digit, so "12x" parses as 12 but ends early
  // and is refused, as is a number beyond int64.
  return error == std::errc() && end == word.data() + word.size();
}

}  // namespace

std::string SummaryText(const CountedDays& days) {
  std::string text = std::string(kFile) + " " + std::string(kSize) + " " + std::string(kChanged);
  for (const FigureField& field : kFigureFields) text += std::string(" ") + field.name;
  text += '\n';
  for (const auto& [name, day] : days) {
    text += name + " " + std::to_string(day.size) + " " + std::to_string(day.changed_ns);
    for (const FigureField& field : kFigureFields) text += " " + std::to_string(day.total.*field.member);
    text += '\n';
  }
  return text;
}

CountedDays ReadSummaryText(std::string_view text) {
  CountedDays days;
  std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return days;
  // Which column holds what: each figure must have one.
  const std::vector<std::string_view> heading = Words(text.substr(0, end));
  if (heading.size() < 3 || heading[0] != kFile || heading[1] != kSize || heading[2] != kChanged) {
    return days;
  }
  // A column of unknown name stays null: its value must still be a whole number, but is then
  // dropped.
  std::vector<int64_t Figures::*> columns(heading.size(), nullptr);
  std::size_t found = 0;
  for (std::size_t c = 3; c < heading.size(); ++c) {
    for (const FigureField& field : kFigureFields) {
      if (heading[c] == field.name && columns[c] == nullptr) {
        columns[c] = field.member;
        ++found;
      }
    }
  }
  if (found != std::size(kFigureFields)) return days;

  for (std::size_t start = end + 1; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    if (end == std::string_view::npos) break;  // a torn last line
    const std::vector<std::string_view> words = Words(text.substr(start, end - start));
    if (words.size() != heading.size()) continue;
    CountedDay day;
    bool whole = Whole(words[1], &day.size) && Whole(words[2], &day.changed_ns);
    for (std::size_t c = 3; whole && c < words.size(); ++c) {
      int64_t value = 0;
      whole = Whole(words[c], &value);
      if (columns[c] != nullptr) day.total.*columns[c] = value;
    }
    // A bad number may already have left a 0 in day, so day is stored only when every word parsed.
    // A later line for the same file replaces the earlier one.
    if (whole && day.size >= 0) days[std::string(words[0])] = day;
  }
  return days;
}

}  // namespace stats
