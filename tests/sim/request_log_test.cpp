// SPDX-License-Identifier: GPL-3.0-or-later
// The practice world's request log stays bounded however long it serves:
// the last requests and refusals in full, counts for all of them, and the
// summary and the waits read the counts.
#include "ladlewise_sim/request_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ladlewise_sim/practice_world.h"

namespace sim {
namespace {

using namespace std::chrono_literals;

Request Numbered(RequestKind kind, uint32_t n) {
  Request r;
  r.kind = kind;
  r.channel = std::string(ChannelName(kind));
  r.timestamp = n;
  r.frame = std::string(200, 'x');  // about what a frame weighs
  return r;
}

TEST(RequestLog, KeepsTheLastInFullAndCountsAll) {
  RequestLog log(/*keep=*/10);
  for (uint32_t n = 1; n <= 25; ++n) {
    log.Add(Numbered(n % 5 == 0 ? RequestKind::k菜谱 : RequestKind::k刷自己, n));
  }
  for (uint32_t n = 1; n <= 13; ++n) log.Add(Violation{"refusal " + std::to_string(n), "", {}});

  const std::vector<Request> kept = log.Requests();
  ASSERT_EQ(kept.size(), 10u);
  EXPECT_EQ(kept.front().timestamp, 16u);
  EXPECT_EQ(kept.back().timestamp, 25u);
  EXPECT_EQ(log.Requests(RequestKind::k菜谱).size(), 2u);  // 20 and 25 are kept
  EXPECT_EQ(log.RequestCount(), 25u);
  EXPECT_EQ(log.RequestCount(RequestKind::k菜谱), 5u);
  EXPECT_EQ(log.RequestCount(RequestKind::k刷自己), 20u);
  EXPECT_TRUE(log.WaitForRequests(RequestKind::k刷自己, 20, 0ms));
  EXPECT_FALSE(log.WaitForRequests(RequestKind::k刷自己, 21, 0ms));
  EXPECT_TRUE(log.WaitForRequests(25, 0ms));

  EXPECT_EQ(log.Violations().size(), 10u);
  EXPECT_EQ(log.ViolationCount(), 13u);
  EXPECT_TRUE(log.WaitForViolations(13, 0ms));
  // A look from refusal 1 on finds 4..13 (1..3 are no longer kept); one
  // from the 12th on finds 12 and 13; the next look starts at 13.
  size_t next = 0;
  std::vector<Violation> from = log.ViolationsFrom(0, &next);
  ASSERT_EQ(from.size(), 10u);
  EXPECT_EQ(from.front().reason, "refusal 4");
  EXPECT_EQ(next, 13u);
  from = log.ViolationsFrom(11, &next);
  ASSERT_EQ(from.size(), 2u);
  EXPECT_EQ(from.front().reason, "refusal 12");
  EXPECT_TRUE(log.ViolationsFrom(13, &next).empty());

  const std::string summary = RequestSummary(log);
  EXPECT_NE(summary.find("request 刷自己 20\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("request 菜谱 5\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("refused 3 more, not kept\nrefused refusal 4\n"), std::string::npos)
      << summary;

  log.Clear();
  EXPECT_EQ(log.RequestCount(), 0u);
  EXPECT_EQ(log.RequestCount(RequestKind::k菜谱), 0u);
  EXPECT_TRUE(log.Requests().empty());
}

TEST(RequestLog, AWorldsLogIsBoundedByDefault) {
  RequestLog log;
  for (uint32_t n = 1; n <= 3 * RequestLog::kDefaultKeep; ++n) {
    log.Add(Numbered(RequestKind::k刷自己, n));
  }
  EXPECT_EQ(log.Requests().size(), RequestLog::kDefaultKeep);
  EXPECT_EQ(log.RequestCount(), 3 * RequestLog::kDefaultKeep);
}

}  // namespace
}  // namespace sim
