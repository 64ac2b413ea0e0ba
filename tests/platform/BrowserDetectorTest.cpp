#include <gtest/gtest.h>

#include "platform/BrowserDetector.h"

TEST(BrowserDetector, ProgramOfADesktopEntry) {
  struct Case {
    const char* entry;
    const char* program;
  };
  const Case cases[] = {
      {"[Desktop Entry]\nName=Firefox ESR\nExec=/usr/lib/firefox-esr/firefox-esr %u\n", "/usr/lib/firefox-esr/firefox-esr"},
      {"[Desktop Entry]\r\nExec=chromium %U\r\n", "chromium"},
      {"[Desktop Entry]\nExec = \"/opt/Mein Browser/run\" --private %u\n", "/opt/Mein Browser/run"},
      {"[Desktop Entry]\nExec=\"/opt/a\\\"b/run\" %u\n", "/opt/a\"b/run"},
      {"[Desktop Entry]\nExec=/opt/Mein\\sBrowser/run\n", "/opt/Mein"},  // \s is a blank, unquoted it ends the argument
      // The Exec of another group does not count; comments and localised keys are skipped.
      {"# Exec=/bin/false\n[Desktop Action new-window]\nExec=/bin/wrong\n[Desktop Entry]\nExec[de]=/bin/x\nExec=/bin/right %u\n",
       "/bin/right"},
      {"[Desktop Entry]\nName=ohne\n", ""},
      {"", ""},
      {"Exec=/bin/ohne-gruppe\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DesktopEntryProgram(c.entry), c.program) << c.entry;
}

TEST(BrowserDetector, KnownProgramNames) {
  EXPECT_EQ(BrowserProgramNames("firefox").front(), "firefox");
  EXPECT_FALSE(BrowserProgramNames("chrome").empty());
  EXPECT_TRUE(BrowserProgramNames("iexplore").empty());
}
