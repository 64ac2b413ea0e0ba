/*
 * Checks the texts that describe memory, program, process, user and system. Functions that take
 * numbers are tested with fixed values, those that read the machine by their form or against a
 * second source such as getpid or gethostname.
 */
#include "core/SystemInfo.h"
#include "platform/SysProbe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <unistd.h>

TEST(SystemInfo, MemoryTexts) {
  struct Case {
    std::uint64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 MB"},
      {1048575, "0 MB"},
      {1048576, "1 MB"},
      {17179869184ull, "16384 MB"},
      {std::numeric_limits<std::uint64_t>::max(), "17592186044415 MB"},
  };
  for (const auto& c : cases) EXPECT_EQ(MegabyteText(c.bytes), c.text) << c.bytes;
  // The arguments are total and free: 250 free of 1000 gives 75% in use. More free than total
  // yields 0% instead of an unsigned wrap-around.
  EXPECT_EQ(MemoryLoadText(1000, 250), "75%");
  EXPECT_EQ(MemoryLoadText(3, 2), "33%");
  EXPECT_EQ(MemoryLoadText(0, 0), "0%");
  EXPECT_EQ(MemoryLoadText(100, 200), "0%");
  // Multiplying this total by 100 in 64 bits would overflow.
  EXPECT_EQ(MemoryLoadText(std::numeric_limits<std::uint64_t>::max(), 0), "100%");

  for (const std::string& t :
       {GetTotalPhysicalMemory(), GetFreePhysicalMemory(), GetTotalVirtualMemory(), GetFreeVirtualMemory()})
    EXPECT_THAT(t, ::testing::MatchesRegex("[0-9]+ MB"));
  EXPECT_NE(GetTotalPhysicalMemory(), "0 MB");
  // Virtual memory is physical memory and swap: at least the physical
  // memory, never the 128 TiB of a process's address space.
  MemoryReading m;
  ASSERT_TRUE(ProbeMemory(&m));
  EXPECT_EQ(GetTotalVirtualMemory(), MegabyteText(m.totalBytes + m.swapTotalBytes));
  EXPECT_GE(std::stoull(GetTotalVirtualMemory()), std::stoull(GetTotalPhysicalMemory()));
  EXPECT_LT(std::stoull(GetTotalVirtualMemory()), 1024ull * 1024 * 1024);  // below a petabyte in MB
  EXPECT_THAT(GetMemoryLoad(), ::testing::MatchesRegex("[0-9]{1,3}%"));
}

TEST(SystemInfo, ProgramAndProcess) {
  const std::string folder = GetModuleFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
  EXPECT_EQ(GetModulePath(), folder + "/test_core");
  EXPECT_EQ(GetProcessIdText(), std::to_string(getpid()));
  int a = 1, b = 2, c = 3, d = 4;
  // The start values 1, 2, 3, 4 combine to 1234; outputs set to zero would give 0.
  GetFileVersion(GetModulePath(), a, b, c, d);
  EXPECT_EQ(a * 1000 + b * 100 + c * 10 + d, 1234);
}

TEST(SystemInfo, ComputerUserAndSystemName) {
  char host[256] = {};
  // The last byte is held back, so the name stays terminated even if it is cut.
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(GetComputerNameText(), host);
  EXPECT_FALSE(GetUserNameText().empty());
  EXPECT_FALSE(GetWindowsVersion().empty());
}
