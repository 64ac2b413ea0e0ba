// The supervision of the live push feed, tick by tick.
#include <gtest/gtest.h>

#include "app/LiveFeedSupervisor.h"
#include "feeds/CDSocketStatus.h"

namespace {

using Start = LiveFeedSupervisor::Start;

// Tick is told whether a Mobile agent is active, the socket status and whether the worker runs.
// Only a tick with an active agent makes the first start; from then on supervision no longer
// depends on the agent.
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

// Each of these ticks reads status 6 with no worker running, so each counts a failure and
// restarts. Failures one to five wait 15000 ms; the sixth, at i == 5, moves to 30000 ms and the
// critical line, and the seventh stays there.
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
    // The worker is reported as running, so this tick clears the failures without asking for a
    // start.
    const auto step = s.Tick(true, reset, true);
    EXPECT_EQ(step.start, Start::None);
    EXPECT_EQ(step.intervalMs, 10000);
    EXPECT_FALSE(s.Failing());
    EXPECT_EQ(s.Tick(true, 1, false).intervalMs, 15000);
  }
}

TEST(LiveFeedSupervisor, ReactionByStatus) {
  // COLORREF holds its bytes as 0x00BBGGRR, so 0x0000FF is pure red and 0x64D94C is red 4C, green
  // D9, blue 64.
  constexpr COLORREF red = 0x0000FF, green = 0x64D94C;
  struct Case {
    int status;
    Start start;
    int interval;
    const char* socketLine;
    int authFailures, errors;  // after one connect error and then this status
    COLORREF lamp;
  };
  // Errors stands at 1 from the connect error that precedes each status. Statuses 1, 3 and 5 raise
  // it to 2; 9, 11, 12 and 13 restart without raising it; 6 is counted apart as an authentication
  // failure; 0 and 7 clear it. The others, 42 included, change no counter and start nothing.
  const Case cases[] = {
      {-1, Start::None, 10000, "", 0, 1, red},
      {0, Start::None, 10000, "", 0, 0, green},
      {1, Start::Again, 15000, "Warning: Restart RI_DA Socket error: CDSocketStatusWinsockError\n", 0, 2, red},
      {2, Start::None, 10000, "", 0, 1, red},
      {3, Start::Again, 15000, "Warning: Restart RI_DA Socket error: CDSocketStatusConnectError\n", 0, 2, red},
      {4, Start::None, 10000, "", 0, 1, red},
      {5, Start::Again, 15000, "Warning: Restart RI_DA Socket error: CDSocketStatusSendAuthentificationFail\n", 0, 2,
       red},
      {6, Start::Again, 15000, "Warning: Restart RI_DA Socket after authentification failure.\n", 1, 1, red},
      {7, Start::None, 10000, "", 0, 0, green},
      {8, Start::None, 10000, "", 0, 1, red},  // stopped: the feed stays down
      {9, Start::Again, 15000, "Warning: Restart RI_DA Socket error: CDSocketStatusError\n", 0, 1, red},
      {10, Start::None, 10000, "", 0, 1, red},
      {11, Start::Again, 15000, "Warning: Restart RI_DA Socket error: CDSocketJsonLengthOverflow\n", 0, 1, red},
      {12, Start::Again, 15000, "Warning: Restart RI_DA Socket error: CDSocketTimeout\n", 0, 1, red},
      {13, Start::Again, 15000, "Warning: Restart RI_DA Socket error: CDSocketStatusVehiclesMissing\n", 0, 1, red},
      {14, Start::None, 10000, "", 0, 1, red},
      {42, Start::None, 10000, "", 0, 1, red},
  };
  for (const Case& c : cases) {
    LiveFeedSupervisor s;
    s.Tick(true, 0, false);
    // An ASSERT, since the counts and lamp expected below rest on this connect error having been
    // taken in.
    ASSERT_EQ(s.Tick(true, 3, false).start, Start::Again);
    const auto step = s.Tick(true, c.status, false);
    EXPECT_EQ(step.start, c.start) << c.status;
    EXPECT_EQ(step.intervalMs, c.interval) << c.status;
    EXPECT_EQ(step.socketLogLine, c.socketLine) << c.status;
    EXPECT_EQ(step.runLogLine, "") << c.status;
    EXPECT_EQ(s.AuthenticationFailures(), c.authFailures) << c.status;
    EXPECT_EQ(s.Errors(), c.errors) << c.status;
    EXPECT_EQ(s.GetStatusColor(), c.lamp) << c.status;
  }
  // Plain restarts leave the counters alone.
  LiveFeedSupervisor s;
  s.Tick(true, 0, false);
  // Eight restarts go past the five after which status 6 gets the long interval, yet these stay at
  // 15000 ms.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s.Tick(true, 9, false).intervalMs, 15000);
  EXPECT_FALSE(s.Failing());
}

TEST(LiveFeedSupervisor, HealthyLampBlinksGreenAndGreyFailingStaysRed) {
  LiveFeedSupervisor s;
  EXPECT_EQ(s.GetStatusColor(), 0xEBEBEBu);
  s.Tick(false, 0, false);  // not supervised yet: no blinking
  EXPECT_EQ(s.GetStatusColor(), 0xEBEBEBu);
  std::vector<COLORREF> lamp;
  // Statuses 4 and 2 start nothing and clear nothing, so the error from 3 keeps the lamp red over
  // three ticks; the next 7 shows green and the one after it grey.
  for (int status : {0, 7, 7, 3, 4, 2, 7, 7}) {
    s.Tick(true, status, false);
    lamp.push_back(s.GetStatusColor());
  }
  // The connect error (3) stays red until a tick reads 0 or 7.
  EXPECT_EQ(lamp, (std::vector<COLORREF>{0x64D94C, 0xEBEBEB, 0x64D94C, 0x0000FF, 0x0000FF, 0x0000FF, 0x64D94C,
                                         0xEBEBEB}));
}

TEST(LiveFeedSupervisor, NoSecondWorkerWhileTheFirstRuns) {
  LiveFeedSupervisor s;
  // The first tick starts the worker; a failure read in that tick waits.
  EXPECT_EQ(s.Tick(true, 6, false).start, Start::First);
  EXPECT_EQ(s.AuthenticationFailures(), 0);
  // While the worker runs, status 6 is neither answered with a restart nor counted. Once the
  // worker has ended, the same status does both.
  const auto busy = s.Tick(true, 6, true);
  EXPECT_EQ(busy.start, Start::None);
  EXPECT_EQ(busy.intervalMs, 10000);
  EXPECT_EQ(s.AuthenticationFailures(), 0);
  EXPECT_EQ(s.Tick(true, 6, false).start, Start::Again);
  EXPECT_EQ(s.AuthenticationFailures(), 1);
}

TEST(LiveFeedSupervisor, StatusNames) {
  EXPECT_EQ(CDSocketStatusText(0), "CDSocketStatusUnkown");
  EXPECT_EQ(CDSocketStatusText(6), "CDSocketStatusRecieveAuthentificationFail");
  EXPECT_EQ(CDSocketStatusText(13), "CDSocketStatusVehiclesMissing");
  // 13 still has a name of its own; 14 and -1, just outside 0 to 13, get the undefined text.
  EXPECT_EQ(CDSocketStatusText(14), "CDSocketStatusUndefined");
  EXPECT_EQ(CDSocketStatusText(-1), "CDSocketStatusUndefined");
}

}  // namespace
