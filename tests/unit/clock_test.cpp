// SPDX-License-Identifier: GPL-3.0-or-later
// The program's clock: fixed, moved and released.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

#include "platform/pump.h"
#include "platform/text.h"

namespace {

using platform::ProcessClock;

// 2010-09-09 02:40:00 UTC, so 10:40 on a UTC+8 clock.
constexpr int64_t kMoment = 1284000000;

// On a UTC+8 zone the system's reading is Unix time itself, which the test
// can bracket with std::time.
class ClockTest : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) saved_tz_ = tz;
    setenv("TZ", "CST-8", 1);
    tzset();
  }
  void TearDown() override {
    ProcessClock().UseSystem();
    if (saved_tz_) {
      setenv("TZ", saved_tz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  // The clock reads the system: within the Unix times around the reading,
  // shifted by `offset`.
  static void ExpectSystemPlus(int64_t offset) {
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const int64_t now = platform::EpochSecondsNow();
    const int64_t after = static_cast<int64_t>(std::time(nullptr));
    EXPECT_GE(now, before + offset);
    EXPECT_LE(now, after + offset);
  }

 private:
  std::optional<std::string> saved_tz_;
};

TEST_F(ClockTest, FixAdvanceAndBackToTheSystem) {
  EXPECT_FALSE(ProcessClock().fixed());
  ExpectSystemPlus(0);

  ProcessClock().Fix(kMoment);
  EXPECT_TRUE(ProcessClock().fixed());
  EXPECT_EQ(platform::EpochSecondsNow(), kMoment);
  ProcessClock().Advance(90);
  EXPECT_EQ(platform::EpochSecondsNow(), kMoment + 90);
  ProcessClock().Advance(-30);
  EXPECT_EQ(platform::EpochSecondsNow(), kMoment + 60);

  ProcessClock().UseSystem();
  EXPECT_FALSE(ProcessClock().fixed());
  ExpectSystemPlus(0);

  // A running clock moved on keeps running from its new moment.
  ProcessClock().Advance(3600);
  EXPECT_FALSE(ProcessClock().fixed());
  ExpectSystemPlus(3600);
  ProcessClock().UseSystem();
  ExpectSystemPlus(0);
}

TEST_F(ClockTest, TicksRunWhileTheMomentIsFixedAndOnlyMoveForward) {
  ProcessClock().Fix(kMoment);
  const uint64_t start = platform::TickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GE(platform::TickCount(), start + 20) << "a fixed moment must not stop the ticks";

  const uint64_t before_advance = platform::TickCount();
  ProcessClock().Advance(10);
  EXPECT_GE(platform::TickCount(), before_advance + 10000);
  const uint64_t before_back = platform::TickCount();
  ProcessClock().Advance(-10);
  EXPECT_GE(platform::TickCount(), before_back);
  EXPECT_EQ(platform::EpochSecondsNow(), kMoment);
  // Released, the ticks keep what they were moved: they never go back.
  ProcessClock().UseSystem();
  EXPECT_GE(platform::TickCount(), before_back);
}

TEST_F(ClockTest, ScopedFixedClockPutsBackWhatWasThere) {
  {
    platform::ScopedFixedClock outer(kMoment);
    {
      platform::ScopedFixedClock inner(kMoment + 5);
      EXPECT_EQ(platform::EpochSecondsNow(), kMoment + 5);
    }
    EXPECT_EQ(platform::EpochSecondsNow(), kMoment);
  }
  EXPECT_FALSE(ProcessClock().fixed());

  ProcessClock().Advance(-7200);  // a running clock, moved
  { platform::ScopedFixedClock fixed(kMoment); }
  ExpectSystemPlus(-7200);

  // A clock of its own leaves the process's alone.
  platform::Clock own;
  {
    platform::ScopedFixedClock fixed(kMoment, own);
    EXPECT_EQ(own.EpochSeconds(), kMoment);
    ExpectSystemPlus(-7200);
  }
  EXPECT_FALSE(own.fixed());
}

TEST_F(ClockTest, FixedMomentSeenFromAnotherThread) {
  ProcessClock().Fix(kMoment);
  int64_t seen = 0;
  std::thread reader([&] { seen = platform::EpochSecondsNow(); });
  reader.join();
  EXPECT_EQ(seen, kMoment);
}

}  // namespace
