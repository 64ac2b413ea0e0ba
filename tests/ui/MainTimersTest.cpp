// The timer table: what the second start-up stage arms, what the exit kills,
// the feed-reader starters' decisions and the memory log.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/MainTimers.h"

namespace {

using namespace main_timers;

TEST(MainTimers, ArmedBySettings) {
  struct Case {
    SearchSettings settings;
    std::vector<std::pair<int, int>> armed;
  };
  const Case cases[] = {
      {{true, false, true, true},
       {{261, 5000}, {102, 15000}, {181, 5000}, {192, 5000}, {190, 2000}, {191, 5000}, {101, 1000}, {381, 2000}}},
      {{true, true, false, false}, {{261, 5000}, {102, 15000}, {181, 5000}, {185, 5000}, {191, 5000}, {101, 1000}, {381, 2000}}},
      {{true, true, true, true},
       {{261, 5000}, {102, 15000}, {181, 5000}, {185, 5000}, {192, 5000}, {190, 2000}, {191, 5000}, {101, 1000},
        {381, 2000}}},
      // Search off: the agents' own searches, the table and the quick filter only.
      {{false, true, true, true}, {{261, 5000}, {102, 15000}, {381, 2000}}},
  };
  for (const Case& c : cases) EXPECT_EQ(StartupTimers(c.settings), c.armed);
}

TEST(MainTimers, TheExitKillsEveryPeriodicTimer) {
  const std::vector<int> killed = TimersKilledAtExit();
  for (int id : {101, 102, 106, 181, 185, 190, 191, 192, 261, 381})
    EXPECT_NE(std::find(killed.begin(), killed.end(), id), killed.end()) << id;
}

TEST(MainTimers, FeedReaderTicks) {
  struct Case {
    bool terminating, condition, busy;
    ReaderTick tick;
  };
  const Case cases[] = {
      {false, true, false, {true, true, true, true}},
      {false, true, true, {true, true, false, true}},    // busy: lamp and 2000 ms, no start
      {false, false, false, {false, false, false, false}},  // no agent or gate closed: the timer runs on
      {true, true, false, {true, false, false, false}},   // ending: stops for good
      {true, false, false, {true, false, false, false}},
  };
  for (const Case& c : cases) {
    const ReaderTick t = FeedReaderTick(c.terminating, c.condition, c.busy);
    EXPECT_EQ(t.kill, c.tick.kill);
    EXPECT_EQ(t.rearm, c.tick.rearm);
    EXPECT_EQ(t.start, c.tick.start);
    EXPECT_EQ(t.paintLamp, c.tick.paintLamp);
  }
}

TEST(MainTimers, BcaGateOpensAfterTheFirstLiveSearchEnded) {
  EXPECT_FALSE(BcaGateOpen(true, true, false));
  EXPECT_TRUE(BcaGateOpen(true, true, true));
  EXPECT_TRUE(BcaGateOpen(false, true, false));
  EXPECT_TRUE(BcaGateOpen(true, false, false));
}

TEST(MainTimers, MemoryLogLines) {
  const char* meminfo =
      "MemTotal:       16384000 kB\nMemFree:          100000 kB\nMemAvailable:    8192000 kB\n"
      "CommitLimit:    20480000 kB\nCommitted_AS:   10240000 kB\n";
  EXPECT_EQ(MemoryLogLines(meminfo),
            (std::vector<std::string>{"TotalPhysicalMemory: 16000 MB", "FreePhysicalMemory: 8000 MB",
                                      "TotalVirtualMemory: 20000 MB", "FreeVirtualMemory: 10000 MB"}));
  EXPECT_EQ(MemoryLogLines("Unsinn")[0], "TotalPhysicalMemory: 0 MB");
}

}  // namespace
