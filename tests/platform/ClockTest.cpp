#include "platform/Clock.h"
#include "platform/Sleeper.h"

#include <gtest/gtest.h>

TEST(Clock, FakeClockDrivesNow) {
  FakeClock fake;
  ScopedClock scope(&fake);
  fake.SetLocal(2024, 2, 29, 23, 59, 30);
  std::tm tm = NowLocal();
  EXPECT_EQ(tm.tm_year, 124);
  EXPECT_EQ(tm.tm_mon, 1);
  EXPECT_EQ(tm.tm_mday, 29);
  fake.Advance(std::chrono::seconds(31));
  tm = NowLocal();
  EXPECT_EQ(tm.tm_mon, 2);
  EXPECT_EQ(tm.tm_mday, 1);
  EXPECT_EQ(tm.tm_sec, 1);
  EXPECT_EQ(fake.TickMs(), 31000u);
}

TEST(Sleeper, TerminateFlagEndsAWait) {
  std::atomic<bool> terminate{true};
  SystemSleeper s;
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(s.Sleep(std::chrono::hours(1), &terminate));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
  InstantSleeper fast;
  SetSleeper(&fast);
  std::atomic<bool> go{false};
  EXPECT_TRUE(SleepUnlessTerminated(std::chrono::minutes(5), &go));
  EXPECT_EQ(fast.totalMs.load(), 300000);
  SetSleeper(nullptr);
}
