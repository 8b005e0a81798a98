// SPDX-License-Identifier: GPL-3.0-or-later
// The operation tests' guard against refused frames: a frame the practice
// world refuses fails the test at once with the reason and the frame, and
// ends the session's requests instead of leaving the start retrying; a
// refusal the test expects does neither.
#include "support/refusal_guard.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "ladlewise_sim/test_world.h"
#include "ladlewise_sim/world_restaurant.h"
#include "platform/pump.h"
#include "protocol/packet_frame.h"
#include "support/session_test.h"

namespace {

class RefusalGuardTest : public test_support::SessionTest {
 protected:
  void SetUp() override {
    sim::InstallRestaurant(world_.replies(), sim::RestaurantState{});
    StartSession();
  }
};

TEST_F(RefusalGuardTest, ARefusedFrameFailsWithItsReasonAndFrameAndEndsTheRetries) {
  game_->session.加密 = "not-issued";
  testing::TestPartResultArray failures;
  {
    testing::ScopedFakeTestPartResultReporter intercept(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    // Without the guard this click would retry the refused frame for ever.
    game_->window.按钮2.Click();
    refusals_.Check();
  }
  ASSERT_EQ(failures.size(), 1);
  const std::string message = failures.GetTestPartResult(0).message();
  EXPECT_NE(message.find("session key \"not-issued\" was not issued"), std::string::npos)
      << message;
  EXPECT_NE(message.find("header 03 04 01 01 00 01"), std::string::npos) << message;
  EXPECT_NE(message.find("body   {\"id\":1,\"cid\":1,\"qq\":\""), std::string::npos) << message;
  EXPECT_TRUE(refusals_.tripped());
  // The first refusal ended the requests: no second attempt went out.
  EXPECT_EQ(world_.log().ViolationCount(), 1u);
  EXPECT_EQ(game_->channels.刷自己.attempts(), 1);
  EXPECT_EQ(game_->session.刷自己超时, protocol::RequestChannel::kEnded);
}

// The body is found after the signature, also when a timestamp byte reads
// as '{' (as the clock's third byte does for 256 seconds in every 65536).
TEST(FrameDump, ShowsTheBodyWhateverBytesTheTimestampHolds) {
  protocol::FrameInput input;
  input.body = R"({"id":1})";
  input.qq = "123456789";
  input.session_key = "key";
  input.signing_key = "signing";
  for (const int64_t timestamp : {int64_t{0x6B3AEC5C}, int64_t{0x6B3A7B9B}}) {
    input.timestamp = timestamp;
    const std::string dump = test_support::FrameDump(protocol::BuildFrame(input));
    EXPECT_NE(dump.find("\n  body   {\"id\":1}\\x05\\x06"), std::string::npos) << dump;
  }
}

TEST_F(RefusalGuardTest, AnAllowedRefusalNeitherFailsNorEndsTheRequests) {
  refusals_.Allow("was not issued");
  const std::string issued = game_->session.加密;
  game_->session.加密 = "not-issued";
  // The key comes right again after the first refusal; the start's next
  // attempt is then answered.
  const int timer = platform::Loop().StartTimer(5, [&] {
    if (world_.log().ViolationCount() > 0) game_->session.加密 = issued;
  });
  game_->window.按钮2.Click();
  platform::Loop().StopTimer(timer);
  EXPECT_FALSE(refusals_.tripped());
  EXPECT_GE(world_.log().ViolationCount(), 1u);
  EXPECT_EQ(world_.log().Requests(sim::RequestKind::k刷自己).size(), 1u);
}

}  // namespace
