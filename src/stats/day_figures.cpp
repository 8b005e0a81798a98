// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/day_figures.h"

#include <cstring>

namespace stats {

// Turns a day's log lines into counts and sums per hour, plus outage minutes. AddText splits a
// text into lines for Add, which counts each under its hour and marks failing minutes in one
// bitmap for the whole day; Hour and Total work out the outage minutes from that bitmap when
// asked. Lines should come in time order, since an open failure is extended from the previous
// line's minute to the latest.
Figures& Figures::operator+=(const Figures& m) {
  experience += m.experience;
  coins += m.coins;
  meals += m.meals;
  own_cleanings += m.own_cleanings;
  friend_cleanings += m.friend_cleanings;
  public_cleanings += m.public_cleanings;
  visits += m.visits;
  top_ups += m.top_ups;
  purchases += m.purchases;
  purchase_cost += m.purchase_cost;
  hires += m.hires;
  arrangements += m.arrangements;
  replenishments += m.replenishments;
  dismissals += m.dismissals;
  patrols += m.patrols;
  scans += m.scans;
  outage_minutes += m.outage_minutes;
  other += m.other;
  return *this;
}

void DayFigures::MarkOutage(int from, int to) {
  // The end is exclusive: 600 to 605 sets minutes 600 to 604. Setting a bit twice changes nothing,
  // so operations failing at the same time count a minute once.
  for (int m = from; m < to && m < 24 * 60; ++m) outage_.set(static_cast<std::size_t>(m));
}

void DayFigures::Add(const LogLine& line) {
  if (line.hour < 0) {
    ++hours_[0].other;  // no date-time text: nowhere else to count it
    // Leaving here also skips the line's experience, coins and kind, and keeps open failures as
    // they were.
    return;
  }
  Figures& f = hours_[static_cast<std::size_t>(line.hour)];
  const int minute = line.hour * 60 + line.minute;
  last_minute_ = minute;
  // An ongoing failure covers every minute up to the latest line.
  for (auto& [operation, since] : failing_since_) {
    // A failure open since 10:00 (600) with a line at 10:05 marks 600 to 604, then continues from
    // 605, so the next line adds just the new minutes.
    MarkOutage(since, minute);
    since = minute;
  }
  f.experience += line.experience;
  f.coins += line.coins;
  switch (line.kind) {
    case LineKind::kMeal: ++f.meals; break;
    case LineKind::kOwnCleaning: ++f.own_cleanings; break;
    case LineKind::kFriendCleaning: ++f.friend_cleanings; break;
    case LineKind::kPublicCleaning: ++f.public_cleanings; break;
    case LineKind::kVisit: ++f.visits; break;
    case LineKind::kTopUp: ++f.top_ups; break;
    case LineKind::kPurchase:
      ++f.purchases;
      f.purchase_cost += line.cost;
      break;
    case LineKind::kHire: ++f.hires; break;
    case LineKind::kArrangement: ++f.arrangements; break;
    case LineKind::kReplenishment: ++f.replenishments; break;
    case LineKind::kDismissal: ++f.dismissals; break;
    case LineKind::kPatrol: ++f.patrols; break;
    case LineKind::kScanDone: ++f.scans; break;
    case LineKind::kOutage:
      // The failure is logged once it matters, so the minute of its first
      // line is where the outage shows; a request failing since yesterday
      // starts at this day's first line.
      failing_since_.try_emplace(std::string(line.operation), minute);
      break;
    case LineKind::kRecovered:
      if (auto it = failing_since_.find(line.operation); it != failing_since_.end()) {
        // The loop above has already marked the minutes up to this line, so erasing loses none of
        // them.
        failing_since_.erase(it);
      }
      break;
    case LineKind::kOther: ++f.other; break;
  }
}

void DayFigures::AddText(std::string_view text) {
  // Everything from the first NUL byte on is dropped, including complete lines after it.
  if (const void* nul = std::memchr(text.data(), '\0', text.size())) {
    text = text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()));
  }
  std::size_t start = 0;
  while (start < text.size()) {
    const void* nl = std::memchr(text.data() + start, '\n', text.size() - start);
    // Only lines ended by a newline count: "a\nb" adds "a" and leaves "b" out.
    if (!nl) break;  // a torn last line
    const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(nl) - text.data());
    Add(ReadLogLine(text.substr(start, end - start)));
    start = end + 1;
  }
}

Figures DayFigures::Hour(int hour) const {
  Figures f = hours_[static_cast<std::size_t>(hour)];
  // Hour 2 covers minutes 120 to 179.
  for (int m = hour * 60; m < (hour + 1) * 60; ++m) {
    // The count goes into the copy, so repeated calls do not add up.
    if (outage_.test(static_cast<std::size_t>(m))) ++f.outage_minutes;
  }
  return f;
}

Figures DayFigures::Total() const {
  Figures total;
  // Summing through Hour brings in the outage minutes, which Add does not store in hours_.
  for (int h = 0; h < 24; ++h) total += Hour(h);
  return total;
}

}  // namespace stats
