#include <gtest/gtest.h>

#include <filesystem>

#include "core/DataFolders.h"
#include "core/Logger.h"
#include "feeds/FeedDumps.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) ++n;
  return n;
}

TEST(FeedDumps, HundredPerPrefixAndDayThenOneRunLogLine) {
  ScopedDataDir data;
  FakeClock clock;
  clock.SetLocal(2024, 3, 15, 10, 0, 0);
  ScopedClock scoped(&clock);
  ResetDumpCounts();
  int written = 0;
  for (int i = 0; i < 105; ++i) written += DumpMalformedRecord("brokenfeed", "<x/>") ? 1 : 0;
  EXPECT_EQ(written, kDumpsPerDay);
  EXPECT_TRUE(DumpMalformedRecord("otherfeed", "<y/>"));  // each prefix counts alone
  const std::string runLog = ReadFileBytes(fs::path(GetLogsFolder()) / TheLogger().RunLogName());
  EXPECT_EQ(Occurrences(runLog, "\"brokenfeed\""), 1);
  clock.SetLocal(2024, 3, 16, 0, 0, 1);
  EXPECT_TRUE(DumpMalformedRecord("brokenfeed", "<x/>"));
  ResetDumpCounts();
}

}  // namespace
