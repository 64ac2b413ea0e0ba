#include <gtest/gtest.h>

#include "config/BrowserManagment.h"

namespace {

class FixedDetector : public BrowserDetector {
 public:
  std::string defaultProgram;
  std::vector<InstalledBrowser> installed;
  std::string DefaultBrowserProgram() override { return defaultProgram; }
  std::vector<InstalledBrowser> InstalledBrowsers() override { return installed; }
};

}  // namespace

TEST(BrowserManagment, StartsWithStandardAndNothingDetected) {
  browser_managment b;
  EXPECT_EQ(b.GetBrowser(), "standard");
  EXPECT_FALSE(b.IsUserBrowser());
  EXPECT_EQ(b.GetUserBrowserPath(), "");
  EXPECT_EQ(b.GetDefaultBrowserCommand(), "Not found");
  EXPECT_EQ(b.GetBrowserPath(), "Not found");
}

TEST(BrowserManagment, SetBrowserTakesKnownWordsInAnyCase) {
  browser_managment b;
  b.SetBrowser("FIREFOX");
  EXPECT_EQ(b.GetBrowser(), "firefox");
  b.SetBrowser("Netscape 4");
  EXPECT_EQ(b.GetBrowser(), "firefox");
  b.SetBrowser("");
  EXPECT_EQ(b.GetBrowser(), "firefox");
  b.SetBrowser("User");
  EXPECT_TRUE(b.IsUserBrowser());
}

TEST(BrowserManagment, UserPathLosesItsQuotes) {
  browser_managment b;
  b.SetBrowser("user");
  EXPECT_EQ(b.GetBrowserPath(), "");  // no path given yet
  b.SetUserBrowserPath("\"/opt/Mein Browser/browser\"");
  EXPECT_EQ(b.GetUserBrowserPath(), "/opt/Mein Browser/browser");
  EXPECT_EQ(b.GetBrowserPath(), "/opt/Mein Browser/browser");
  b.SetUserBrowserPath("");
  EXPECT_EQ(b.GetBrowserPath(), "");
}

TEST(BrowserManagment, ProgramByChoiceFromTheDetectedBrowsers) {
  FixedDetector d;
  d.defaultProgram = "/usr/lib/firefox-esr/firefox-esr";
  d.installed = {{"firefox", "/usr/bin/firefox-esr"}, {"chrome", "/usr/bin/chromium"}};
  browser_managment b;
  b.Detect(d);
  EXPECT_EQ(b.GetDefaultBrowserCommand(), "/usr/lib/firefox-esr/firefox-esr");  // hyphens stay
  struct Case {
    const char* choice;
    const char* program;
  };
  for (const Case& c : {Case{"standard", "/usr/lib/firefox-esr/firefox-esr"}, Case{"firefox", "/usr/bin/firefox-esr"},
                        Case{"chrome", "/usr/bin/chromium"}, Case{"opera", ""}, Case{"edge", ""},
                        Case{"iexplore", ""}}) {
    b.SetBrowser(c.choice);
    EXPECT_EQ(b.GetBrowserPath(), c.program) << c.choice;
  }
  EXPECT_EQ(b.GetInstalledBrowsers().size(), 2u);
}

TEST(BrowserManagment, NoDefaultBrowserGivesNotFound) {
  FixedDetector d;
  browser_managment b;
  b.Detect(d);
  EXPECT_EQ(b.GetDefaultBrowserCommand(), "Not found");
}
