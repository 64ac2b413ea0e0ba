// The supervision of the live push feed, tick by tick.
#include <gtest/gtest.h>

#include "app/LiveFeedSupervisor.h"

namespace {

using Start = LiveFeedSupervisor::Start;

TEST(LiveFeedSupervisor, NothingHappensBeforeTheFirstActiveMobileAgent) {
  LiveFeedSupervisor s;
  const auto step = s.Tick(false, 0, false);
  EXPECT_FALSE(step.supervised);
  EXPECT_FALSE(s.Started());
  const auto first = s.Tick(true, 0, false);
  EXPECT_EQ(first.start, Start::First);
  EXPECT_EQ(first.intervalMs, 10000);
  EXPECT_EQ(first.runLogLine, "Information: Start RI_DA Socket.\n");
  // Once started the feed is supervised even without a Mobile agent.
  EXPECT_TRUE(s.Tick(false, 7, true).supervised);
}

TEST(LiveFeedSupervisor, SixAuthenticationFailuresGiveFiveShortRestartsThenLongOnes) {
  LiveFeedSupervisor s;
  s.Tick(true, 0, false);
  std::vector<int> intervals;
  for (int i = 0; i < 7; ++i) {
    const auto step = s.Tick(true, 6, false);
    EXPECT_EQ(step.start, Start::Again);
    intervals.push_back(step.intervalMs);
    EXPECT_EQ(step.socketLogLine, i < 5 ? "Warning: Restart RI_DA Socket after authentification failure.\n"
                                        : "Critical: Restart RI_DA Socket after multiple authentification failures.\n");
  }
  EXPECT_EQ(intervals, (std::vector<int>{15000, 15000, 15000, 15000, 15000, 30000, 30000}));
  // A running loop (7) or an unknown state (0) starts the count anew.
  for (int reset : {7, 0}) {
    for (int i = 0; i < 3; ++i) s.Tick(true, 3, false);
    EXPECT_TRUE(s.Failing());
    const auto step = s.Tick(true, reset, true);
    EXPECT_EQ(step.start, Start::None);
    EXPECT_EQ(step.intervalMs, 10000);
    EXPECT_FALSE(s.Failing());
    EXPECT_EQ(s.Tick(true, 1, false).intervalMs, 15000);
  }
}

TEST(LiveFeedSupervisor, ReactionByStatus) {
  struct Case {
    int status;
    Start start;
    int interval;
    const char* socketLine;
  };
  const Case cases[] = {
      {8, Start::None, 10000, ""},  // stopped: the feed stays down
      {2, Start::None, 10000, ""},
      {4, Start::None, 10000, ""},
      {10, Start::None, 10000, ""},
      {42, Start::None, 10000, ""},
      {-1, Start::None, 10000, ""},
      {1, Start::Again, 15000, "Warning: Restart RI_DA Socket error: CDSocketStatusWinsockError\n"},
      {5, Start::Again, 15000, "Warning: Restart RI_DA Socket error: CDSocketStatusSendAuthentificationFail\n"},
      {12, Start::Again, 15000, "Warning: Restart RI_DA Socket error: CDSocketTimeout\n"},
      {13, Start::Again, 15000, "Warning: Restart RI_DA Socket error: CDSocketStatusVehiclesMissing\n"},
  };
  for (const Case& c : cases) {
    LiveFeedSupervisor s;
    s.Tick(true, 0, false);
    const auto step = s.Tick(true, c.status, false);
    EXPECT_EQ(step.start, c.start) << c.status;
    EXPECT_EQ(step.intervalMs, c.interval) << c.status;
    EXPECT_EQ(step.socketLogLine, c.socketLine) << c.status;
  }
  // Plain restarts leave the counters alone.
  LiveFeedSupervisor s;
  s.Tick(true, 0, false);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s.Tick(true, 9, false).intervalMs, 15000);
  EXPECT_FALSE(s.Failing());
}

TEST(LiveFeedSupervisor, NoSecondWorkerWhileTheFirstRuns) {
  LiveFeedSupervisor s;
  // The first tick starts the worker; a failure read in that tick waits.
  EXPECT_EQ(s.Tick(true, 6, false).start, Start::First);
  EXPECT_EQ(s.AuthenticationFailures(), 0);
  const auto busy = s.Tick(true, 6, true);
  EXPECT_EQ(busy.start, Start::None);
  EXPECT_EQ(busy.intervalMs, 10000);
  EXPECT_EQ(s.AuthenticationFailures(), 0);
  EXPECT_EQ(s.Tick(true, 6, false).start, Start::Again);
  EXPECT_EQ(s.AuthenticationFailures(), 1);
}

TEST(LiveFeedSupervisor, StatusNames) {
  EXPECT_EQ(LiveFeedStatusText(0), "CDSocketStatusUnkown");
  EXPECT_EQ(LiveFeedStatusText(6), "CDSocketStatusRecieveAuthentificationFail");
  EXPECT_EQ(LiveFeedStatusText(13), "CDSocketStatusVehiclesMissing");
  EXPECT_EQ(LiveFeedStatusText(14), "CDSocketStatusUndefined");
}

}  // namespace
