/*
 * Checks IsWithinLastMinute, which measures a stored time stamp (day.month.year - time) against a
 * fake clock put in place by ScopedClock.
 */
#include <gtest/gtest.h>

#include "core/HitAge.h"
#include "platform/Clock.h"

TEST(HitAge, WithinLastMinute) {
  FakeClock clock;
  ScopedClock scoped(&clock);
  clock.SetLocal(2024, 3, 5, 14, 30, 30);
  struct Case {
    const char* found;
    bool expected;
  };
  // The limit is exclusive: at 14:30:30 a hit from 14:29:31 is 59 s old and counts, one from
  // 14:29:30 is 60 s old and does not. Unreadable text gives false.
  for (const Case& c : {Case{"05.03.24 - 14:30:00", true},   // 30 s ago
                        Case{"05.03.24 - 14:29:31", true},   // 59 s
                        Case{"05.03.24 - 14:29:30", false},  // 60 s
                        Case{"05.03.24 - 14:28:30", false},  // two minutes
                        Case{"05.03.24 - 14:30:30 ", true},  // trailing blank of the stored time stamp
                        Case{"04.03.24 - 14:30:00", false},
                        Case{"null", false},
                        Case{"", false},
                        Case{"kaputt", false}}) {
    EXPECT_EQ(IsWithinLastMinute(c.found), c.expected) << c.found;
  }
}

TEST(HitAge, AcrossMidnightAndNewYear) {
  FakeClock clock;
  ScopedClock scoped(&clock);
  // 23:59:50 is 30 s back and 23:59:10 is 70 s back, although day, month and year differ.
  clock.SetLocal(2025, 1, 1, 0, 0, 20);
  EXPECT_TRUE(IsWithinLastMinute("31.12.24 - 23:59:50"));
  EXPECT_FALSE(IsWithinLastMinute("31.12.24 - 23:59:10"));
}
