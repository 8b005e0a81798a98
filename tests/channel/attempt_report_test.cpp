// SPDX-License-Identifier: GPL-3.0-or-later
// How a request channel counts its attempts for the user: every way an
// attempt gets no reply counts, a reply ends the run with one report, also
// when a nested start of the channel took it over, and time an attempt sat
// frozen under a longer wait nested above it is not failing time.
// Loopback TCP against the practice world, on the real event loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/pump.h"
#include "protocol/request_channel.h"
#include "support/practice_client.h"
#include "support/refusal_guard.h"
#include "support/time_scale.h"

namespace {

using protocol::ChannelId;
using sim::RequestKind;

struct Recorder : protocol::ChannelObserver {
  void OnAttempt(const protocol::AttemptReport& r) override {
    reports.push_back({r.failed, r.failed_attempts, r.failing_ms});
    if (then) then(r);
  }
  struct Report {
    bool failed;
    int failed_attempts;
    uint64_t failing_ms;
  };
  std::vector<Report> reports;
  std::function<void(const protocol::AttemptReport&)> then;
};

class AttemptReportTest : public testing::Test {
 protected:
  AttemptReportTest() {
    qq_ = std::to_string(world_.world().player_qq());
    key_ = test_support::SignIn(world_);
    signing_key_ = world_.world().signing_key();
    protocol::ChannelBinding b;
    b.flag = &flag_;
    b.reply_buffer = &buffer_;
    b.garbage_owner = &garbage_owner_;
    b.friend_site = &friend_site_;
    b.endpoint = {&host_, world_.port(), &signing_key_};
    b.identity = {&qq_, &key_};
    b.observer = &recorder_;
    channel_ = std::make_unique<protocol::RequestChannel>(protocol::Traits(ChannelId::刷自己), b);
    channel_->build_body = [this] { return R"({"id":1,"cid":1,"qq":")" + qq_ + R"("})"; };
    world_.SetReply(RequestKind::k刷自己, R"({"mz":"小店"})");
  }
  ~AttemptReportTest() override { refusals_.Check(); }

  test_support::ScopedTimeScale scale_{20};
  test_support::PracticeWorld world_;
  std::string host_ = "127.0.0.1", qq_, key_, signing_key_;
  std::string flag_, buffer_, garbage_owner_, friend_site_ = "空间";
  Recorder recorder_;
  std::unique_ptr<protocol::RequestChannel> channel_;
  test_support::RefusalGuard refusals_{world_, [this] { channel_->End(); }};
};

TEST_F(AttemptReportTest, EachKindOfSilenceCountsUntilAReplyEndsTheRun) {
  struct Case {
    const char* what;
    std::function<void(bool)> fail;  // true: fail from now on; false: answer again
  };
  const Case cases[] = {
      {"no reply",
       [&](bool on) {
         on ? world_.SetFault(RequestKind::k刷自己, sim::Fault::NoReply())
            : world_.faults().ClearAll();
       }},
      {"closed before any reply byte",
       [&](bool on) {
         on ? world_.SetFault(RequestKind::k刷自己, sim::Fault::CloseEarly())
            : world_.faults().ClearAll();
       }},
      {"connection refused", [&](bool on) { world_.RefuseConnections(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder_.reports.clear();
    c.fail(true);
    recorder_.then = [&](const protocol::AttemptReport& r) {
      if (r.failed && r.failed_attempts == 3) c.fail(false);
    };
    channel_->StartRequest();
    ASSERT_EQ(recorder_.reports.size(), 4u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(recorder_.reports[i].failed);
      EXPECT_EQ(recorder_.reports[i].failed_attempts, i + 1);
    }
    // Each attempt waited its limit (2 s, scaled) before counting.
    EXPECT_GE(recorder_.reports[2].failing_ms, 3 * 2000 / 20u);
    EXPECT_GT(recorder_.reports[1].failing_ms, recorder_.reports[0].failing_ms);
    EXPECT_FALSE(recorder_.reports[3].failed) << "the reply ends the run";
    EXPECT_EQ(recorder_.reports[3].failed_attempts, 3);
    EXPECT_EQ(channel_->failed_attempts(), 0);
    EXPECT_EQ(flag_, protocol::kDone);
  }
  // Every reply is told, also one without failures before it: a reply of
  // any kind shows that the server answers.
  recorder_.reports.clear();
  recorder_.then = nullptr;
  channel_->StartRequest();
  ASSERT_EQ(recorder_.reports.size(), 1u);
  EXPECT_FALSE(recorder_.reports[0].failed);
  EXPECT_EQ(recorder_.reports[0].failed_attempts, 0);
}

TEST_F(AttemptReportTest, AStartNestedInAnotherTakesItsRunOverAndEndsItOnce) {
  world_.SetFault(RequestKind::k刷自己, sim::Fault::NoReply(), 2);
  // While the first attempt waits, the channel is started again (as a timer
  // would): that start's connection replaces the outer one, whose wait is
  // cut short rather than failed. The nested start's silent attempt counts,
  // its reply ends the run, and the outer start, which then sees the reply,
  // reports nothing more.
  platform::Timer again("again");
  again.on_tick = [&] {
    again.SetPeriod(0);
    channel_->StartRequest();
  };
  again.SetPeriod(500);
  channel_->StartRequest();
  ASSERT_EQ(recorder_.reports.size(), 2u);
  EXPECT_TRUE(recorder_.reports[0].failed);
  EXPECT_EQ(recorder_.reports[0].failed_attempts, 1);
  EXPECT_FALSE(recorder_.reports[1].failed);
  EXPECT_EQ(recorder_.reports[1].failed_attempts, 1);
  EXPECT_EQ(channel_->failed_attempts(), 0);
}

TEST_F(AttemptReportTest, TimeFrozenUnderANestedWaitIsNotFailingTime) {
  world_.SetFault(RequestKind::k刷自己, sim::Fault::NoReply(), 1);
  const platform::Clock::State saved = platform::ProcessClock().Save();
  // While the first attempt waits, a friend scan runs nested in its wait:
  // ten minutes by the program's clock, a wait longer than the attempt's
  // limit. The attempt's own wait ran out meanwhile but could only count
  // once the scan had returned.
  platform::Timer scan("scan");
  scan.on_tick = [&] {
    scan.SetPeriod(0);
    platform::ProcessClock().Advance(600);
    world_.world().clock().Advance(600);  // the frames' timestamps stay in step
    platform::PumpWait(4 * 1000000);
  };
  scan.SetPeriod(200);
  channel_->StartRequest();
  platform::ProcessClock().Restore(saved);
  ASSERT_EQ(recorder_.reports.size(), 2u);
  EXPECT_TRUE(recorder_.reports[0].failed);
  // At most its pause and wait limit, and a second of slack.
  EXPECT_LE(recorder_.reports[0].failing_ms, 2000u + 1000u);
  EXPECT_FALSE(recorder_.reports[1].failed);
  EXPECT_LE(recorder_.reports[1].failing_ms, 2000u + 1000u) << "the run ends as it counted";
}

}  // namespace
