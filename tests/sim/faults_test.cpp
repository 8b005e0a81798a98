// SPDX-License-Identifier: GPL-3.0-or-later
// Reply shaping and the counting of faults.
#include "ladlewise_sim/faults.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ladlewise_sim/reply_table.h"

namespace sim {
namespace {

std::string WithoutZeros(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\0'), s.end());
  return s;
}

const std::string kReply = WrapReply(RequestKind::k刷好友1, R"({"mz":"小明","totalnum":1})");

TEST(ShapeReply, ChunksCarryTheWholeReplyInOrder) {
  for (int n : {1, 2, 3, 7}) {
    auto writes = ShapeReply(kReply, Fault::Chunked(n, 0));
    ASSERT_EQ(writes.size(), static_cast<size_t>(n));
    std::string joined;
    for (const auto& w : writes) {
      EXPECT_FALSE(w.empty());
      joined += w;
    }
    EXPECT_EQ(joined, kReply);
  }
}

TEST(ShapeReply, EachFaultChangesWhatTheClientMustSurvive) {
  // No end marker: the "}" stays, 05 06 go.
  auto cut = ShapeReply(kReply, Fault::NoEndMarker());
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0], kReply.substr(0, kReply.size() - 2));
  EXPECT_EQ(cut[0].back(), '}');

  // 00 bytes: many of them, and nothing else once they are removed.
  auto zeros = ShapeReply(kReply, Fault::ZeroBytes());
  EXPECT_GE(std::count(zeros[0].begin(), zeros[0].end(), '\0'), 5);
  EXPECT_EQ(WithoutZeros(zeros[0]), kReply);

  // Invalid UTF-8 lands inside the first string value, so the JSON around
  // it still parses once the client has replaced the bytes.
  auto bad = ShapeReply(kReply, Fault::InvalidUtf8());
  EXPECT_NE(bad[0].find(std::string(R"({"mz":")") + std::string(kInvalidUtf8) + "小明"),
            std::string::npos);

  // Combined: cut, then sprinkled, then split.
  Fault all = Fault::Chunked(3, 0);
  all.no_end_marker = true;
  all.zero_bytes = true;
  auto writes = ShapeReply(kReply, all);
  std::string joined;
  for (const auto& w : writes) joined += w;
  EXPECT_EQ(writes.size(), 3u);
  EXPECT_EQ(WithoutZeros(joined), kReply.substr(0, kReply.size() - 2));
}

TEST(Faults, CountedFaultsRunOutPersistentOnesStay) {
  Faults faults;
  faults.Set(RequestKind::k菜谱, Fault::NoReply(), 2);
  faults.Set(RequestKind::k蹭饭, Fault::Late(50));
  EXPECT_TRUE(faults.Take(RequestKind::k菜谱).no_reply);
  EXPECT_EQ(faults.Remaining(RequestKind::k菜谱), 1);
  EXPECT_TRUE(faults.Take(RequestKind::k菜谱).no_reply);
  EXPECT_FALSE(faults.Take(RequestKind::k菜谱).no_reply);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(faults.Take(RequestKind::k蹭饭).delay_ms, 50);
  EXPECT_EQ(faults.Remaining(RequestKind::k蹭饭), kPersistent);
  EXPECT_EQ(faults.Take(RequestKind::k补充).delay_ms, 0);  // other kinds untouched
  faults.ClearAll();
  EXPECT_EQ(faults.Take(RequestKind::k蹭饭).delay_ms, 0);
}

}  // namespace
}  // namespace sim
