// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/day_figures.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace stats {

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t Figures::cleanings() const {
  return SaturatingAdd(SaturatingAdd(own_cleanings, friend_cleanings), public_cleanings);
}

static_assert(sizeof(Figures) == std::size(kFigureFields) * sizeof(int64_t),
              "every figure has its field, or the sums and the summary leave it out");

Figures& Figures::operator+=(const Figures& m) {
  for (const FigureField& field : kFigureFields) {
    this->*field.member = SaturatingAdd(this->*field.member, m.*field.member);
  }
  return *this;
}

void DayFigures::Mark(Minutes& minutes, int from, int to) {
  for (int m = std::max(0, from); m < to && m < 24 * 60; ++m) minutes.set(static_cast<std::size_t>(m));
}

void DayFigures::Add(const LogLine& line) {
  if (line.hour < 0) {
    ++hours_[0].other;  // no date-time text: nowhere else to count it
    return;
  }
  Figures& f = hours_[static_cast<std::size_t>(line.hour)];
  const int minute = line.hour * 60 + line.minute;
  // An ongoing failure, and the automatic mode, cover every minute up to
  // the latest line.
  for (auto& [operation, since] : failing_since_) {
    Mark(outage_, since, minute);
    since = minute;
  }
  if (automatic_since_ >= 0) {
    Mark(automatic_, automatic_since_, minute);
    automatic_since_ = minute;
  }
  f.experience = SaturatingAdd(f.experience, line.experience);
  f.coins = SaturatingAdd(f.coins, line.coins);
  // The counts below grow by one a line: no file holds enough lines to
  // bring them near the limit.
  switch (line.kind) {
    case LineKind::kMeal: ++f.meals; break;
    case LineKind::kOwnCleaning: ++f.own_cleanings; break;
    case LineKind::kFriendCleaning: ++f.friend_cleanings; break;
    case LineKind::kPublicCleaning: ++f.public_cleanings; break;
    case LineKind::kVisit: ++f.visits; break;
    case LineKind::kTopUp: ++f.top_ups; break;
    case LineKind::kPurchase:
      ++f.purchases;
      f.purchase_cost = SaturatingAdd(f.purchase_cost, line.cost);
      break;
    case LineKind::kHire: ++f.hires; break;
    case LineKind::kArrangement: ++f.arrangements; break;
    case LineKind::kReplenishment: ++f.replenishments; break;
    case LineKind::kDismissal: ++f.dismissals; break;
    case LineKind::kPatrol: ++f.patrols; break;
    case LineKind::kScanDone:
      ++f.scans;
      // Only the automatic mode scans: a day whose first lines of it are a
      // scan's began with the mode running since an earlier day.
      if (!automatic_seen_ && automatic_since_ < 0) {
        Mark(automatic_, 0, minute);
        automatic_since_ = minute;
      }
      automatic_seen_ = true;
      break;
    case LineKind::kAutomaticStarted:
      if (automatic_since_ < 0) automatic_since_ = minute;
      automatic_seen_ = true;
      break;
    case LineKind::kAutomaticStopped:
      // Stopped without a start this day: it ran since midnight.
      if (!automatic_seen_ && automatic_since_ < 0) Mark(automatic_, 0, minute);
      automatic_since_ = -1;
      automatic_seen_ = true;
      break;
    case LineKind::kOutage:
      // The failure is logged once it matters, so the minute of its first
      // line is where the outage shows; a request failing since yesterday
      // starts at this day's first line.
      failing_since_.try_emplace(std::string(line.operation), minute);
      break;
    case LineKind::kRecovered:
      if (auto it = failing_since_.find(line.operation); it != failing_since_.end()) {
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
  for (int m = hour * 60; m < (hour + 1) * 60; ++m) {
    if (outage_.test(static_cast<std::size_t>(m))) ++f.outage_minutes;
    if (automatic_.test(static_cast<std::size_t>(m))) ++f.automatic_minutes;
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
