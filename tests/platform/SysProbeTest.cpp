/*
 * Feeds fixed texts in the layouts of /proc/meminfo, /proc/self/status, /proc/self/maps and
 * os-release to the parsers, where exact results can be expected. The Probe functions read the
 * running machine, so they are checked only for plausible values or against a second source such
 * as gethostname.
 */
#include "platform/SysProbe.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(SysProbe, MemInfo) {
  MemoryReading m;
  ASSERT_TRUE(ParseMemInfo("MemTotal:       16303428 kB\nMemFree:          512000 kB\nMemAvailable:   "
                           "10485760 kB\nBuffers:  1 kB\n",
                           &m));
  // The kernel's "kB" are units of 1024 bytes. The ull suffix keeps the product in 64 bits.
  EXPECT_EQ(m.totalBytes, 16303428ull * 1024);
  EXPECT_EQ(m.availableBytes, 10485760ull * 1024);
  EXPECT_EQ(m.swapTotalBytes, 0u);  // no swap lines: none
  // SwapCached stands before SwapTotal and must not be taken for it.
  ASSERT_TRUE(ParseMemInfo("MemTotal: 4096 kB\nMemAvailable: 1024 kB\nSwapCached: 7 kB\nSwapTotal: 2048 kB\n"
                           "SwapFree: 512 kB\n",
                           &m));
  EXPECT_EQ(m.swapTotalBytes, 2048ull * 1024);
  EXPECT_EQ(m.swapFreeBytes, 512ull * 1024);
  // An old kernel without MemAvailable: the free memory stands in.
  ASSERT_TRUE(ParseMemInfo("MemTotal: 2048 kB\nMemFree: 1024 kB\n", &m));
  EXPECT_EQ(m.availableBytes, 1024ull * 1024);
  // m still holds 2048 kB of swap from the text before, so the zeros show that a parse clears what
  // its text doesn't name.
  EXPECT_EQ(m.swapTotalBytes, 0u);
  EXPECT_EQ(m.swapFreeBytes, 0u);
  // The total is required; free memory alone is no reading.
  EXPECT_FALSE(ParseMemInfo("MemFree: 1024 kB\n", &m));
  EXPECT_FALSE(ParseMemInfo("", &m));
  // Numbers too big for 64 bits are not read (no overflow).
  EXPECT_FALSE(ParseMemInfo("MemTotal: 99999999999999999999999 kB\n", &m));
  EXPECT_FALSE(ParseMemInfo("MemTotalX: 5 kB\n", &m));
}

TEST(SysProbe, StatusAndMaps) {
  std::uint64_t bytes = 0;
  // VmPeak comes first with another number: only the exact name counts.
  ASSERT_TRUE(ParseStatusVmSize("Name:\tx\nVmPeak:\t  9999 kB\nVmSize:\t  4096 kB\n", &bytes));
  EXPECT_EQ(bytes, 4096ull * 1024);
  EXPECT_FALSE(ParseStatusVmSize("Name:\tx\n", &bytes));
  // The result is the highest end address among the ordinary mappings, here the end of the stack.
  // The vsyscall page lies higher, in the kernel's half of the address space, and is passed over,
  // as is the line that doesn't parse.
  EXPECT_EQ(ParseMapsTop("55d0a0000000-55d0a0001000 r--p 00000000 08:01 1 /bin/x\n"
                         "7ffd1c000000-7ffd1c021000 rw-p 00000000 00:00 0 [stack]\n"
                         "ffffffffff600000-ffffffffff601000 --xp 00000000 00:00 0 [vsyscall]\n"
                         "garbage\n"),
            0x7ffd1c021000ull);
  EXPECT_EQ(ParseMapsTop(""), 0u);
  EXPECT_GT(ProbeAddressSpaceBytes(), 0u);
  EXPECT_GT(ProbeProcessVirtualBytes(), 0u);
}

TEST(SysProbe, OsReleasePrettyName) {
  struct Case {
    const char* text;
    const char* name;
  } cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "Debian GNU/Linux 12 (bookworm)"},
      {"PRETTY_NAME='Arch Linux'\n", "Arch Linux"},
      {"PRETTY_NAME=Plain\n", "Plain"},
      {"PRETTY_NAME=\"With \\\"quotes\\\"\"\n", "With \"quotes\""},
      {"NAME=x\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseOsReleasePrettyName(c.text), c.name) << c.text;
  EXPECT_FALSE(ProbeSystemName().empty());
}

TEST(SysProbe, ProgramHostAndUser) {
  std::string exe = ProbeExecutablePath();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe[0], '/');
  // Bound to the name of the test binary: renaming that target breaks this line.
  EXPECT_NE(exe.find("test_platform"), std::string::npos);
  char host[256] = {};
  // One byte less than the buffer, because gethostname need not terminate a name it cuts off; the
  // last zero stays.
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(ProbeHostName(), host);
  EXPECT_FALSE(ProbeUserName().empty());
}
