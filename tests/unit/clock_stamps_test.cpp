// SPDX-License-Identifier: GPL-3.0-or-later
// What the program writes of "now" under a fixed clock: the stamp of a log
// line, and the timestamp and signature of a frame.
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/controls.h"
#include "protocol/packet_frame.h"
#include "shell/operations_log.h"

namespace {

// 2010-09-09 02:40:00 UTC, so 10:40 on a UTC+8 clock.
constexpr int64_t kMoment = 1284000000;

TEST(FixedClock, LogStampAndFrameTimestampComeFromTheFixedMoment) {
  platform::ScopedFixedClock fixed(kMoment);

  platform::ListView list("超级列表框4", /*newest_first=*/true);
  shell::OperationsLog log(list);
  log.InsertStamped("获取菜品信息失败，");
  ASSERT_EQ(log.LineCount(), 1);
  EXPECT_EQ(log.Line(0), "获取菜品信息失败，2010年9月9日10时40分");

  protocol::FrameInput in;
  in.service = 1;
  in.command = 2;
  in.site = 2;
  in.body = R"({"id":1,"cid":1,"qq":"123456789"})";
  in.qq = "123456789";
  in.session_key = "@AbCdEfGhI";
  in.signing_key = "ladlewise-practice-signing-key-1";
  in.timestamp = protocol::EpochSeconds();
  const std::string frame = protocol::BuildFrame(in);
  // After the 32 header bytes and the 10 of the session key.
  ASSERT_GE(frame.size(), 78u);
  EXPECT_EQ(frame.substr(42, 4), std::string("\x4C\x88\x49\x00", 4));
  EXPECT_EQ(frame.substr(46, 32), protocol::RequestSignature(kMoment, in.signing_key));
}

}  // namespace
