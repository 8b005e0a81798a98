// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/log_line.h"

#include <limits>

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

// The digits right after `mark`, saturated; 0 when there are none.
int64_t NumberAfter(std::string_view text, std::string_view mark) {
  const std::size_t at = text.find(mark);
  if (at == std::string_view::npos) return 0;
  int64_t v = 0;
  for (std::size_t i = at + mark.size(); i < text.size() && IsDigit(text[i]); ++i) {
    if (v > (std::numeric_limits<int64_t>::max() - 9) / 10) return std::numeric_limits<int64_t>::max();
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && Same(text.data(), prefix);
}
bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && Same(text.data() + text.size() - suffix.size(), suffix);
}

// The fixed texts the operations write (blanks included), before the
// date-time text.
constexpr std::string_view kMealStart = "成功到好友", kMealMid = "份饭菜，价值";
constexpr std::string_view kMealEnd = "大洋   ";
constexpr std::string_view kFriendStart = "给好友";
constexpr std::string_view kPublicEnd = "打扫垃圾成功,G经验+10！    ";
constexpr std::string_view kFriendEnd = "打扫垃圾成功经验+10！    ";
constexpr std::string_view kOwn = "给自己打扫垃圾成功经验+10！   ";
constexpr std::string_view kTopUpStart = "加食材", kTopUpEnd = "成功 ！   ";
constexpr std::string_view kPurchaseStart = "成功购买食材，共花费", kPurchaseEnd = "大洋~";
constexpr std::string_view kHire = "雇佣好友成功！    ";
constexpr std::string_view kArrangeStart = "安排工作为", kArrangeEnd = "成功！    ";
constexpr std::string_view kReplenish = "补充好友成功！    ";
constexpr std::string_view kDismiss = "解雇好友成功！    ";
constexpr std::string_view kPatrol = "【例行巡查自己餐厅】";
constexpr std::string_view kScanDone = "所有好友扫描完成 请等待";
constexpr std::string_view kNoAnswer = "：服务器没有回应，";
constexpr std::string_view kRecovered = "：已恢复";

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

  if (StartsWith(text, kFriendStart)) {
    if (EndsWith(text, kPublicEnd)) {
      out.kind = LineKind::kPublicCleaning;
      out.experience = 10;
    } else if (EndsWith(text, kFriendEnd)) {
      out.kind = LineKind::kFriendCleaning;
      out.experience = 10;
    }
  } else if (text == kOwn) {
    out.kind = LineKind::kOwnCleaning;
    out.experience = 10;
  } else if (StartsWith(text, kMealStart) && EndsWith(text, kMealEnd)) {
    // The value stands between the last "份饭菜，价值" and "大洋": a name
    // may hold the fixed texts too.
    const std::size_t mid = text.rfind(kMealMid);
    if (mid != std::string_view::npos) {
      out.kind = LineKind::kMeal;
      out.coins = NumberAfter(text.substr(mid), kMealMid);
    }
  } else if (StartsWith(text, kVisitRecord)) {
    out.kind = LineKind::kVisit;
  } else if (StartsWith(text, kTopUpStart) && EndsWith(text, kTopUpEnd)) {
    out.kind = LineKind::kTopUp;
  } else if (StartsWith(text, kPurchaseStart) && EndsWith(text, kPurchaseEnd)) {
    out.kind = LineKind::kPurchase;
    out.cost = NumberAfter(text, kPurchaseStart);
  } else if (text == kHire) {
    out.kind = LineKind::kHire;
  } else if (StartsWith(text, kArrangeStart) && EndsWith(text, kArrangeEnd)) {
    out.kind = LineKind::kArrangement;
  } else if (text == kReplenish) {
    out.kind = LineKind::kReplenishment;
  } else if (text == kDismiss) {
    out.kind = LineKind::kDismissal;
  } else if (StartsWith(text, kPatrol)) {
    out.kind = LineKind::kPatrol;
  } else if (StartsWith(text, kScanDone)) {
    out.kind = LineKind::kScanDone;
  } else if (const std::size_t f = text.find(kNoAnswer); f != std::string_view::npos && f > 0) {
    out.kind = LineKind::kOutage;
    out.operation = text.substr(0, f);
  } else if (const std::size_t r = text.find(kRecovered); r != std::string_view::npos && r > 0) {
    // "刷自己：已恢复", with how long it failed in brackets after it.
    out.kind = LineKind::kRecovered;
    out.operation = text.substr(0, r);
  }
  return out;
}

}  // namespace stats
