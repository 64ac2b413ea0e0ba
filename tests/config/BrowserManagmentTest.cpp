/*
 * Checks how the chosen browser word, the user's own path and the detected programs together
 * decide which program GetBrowserPath names. Detect or DetectInBackground fills in the default
 * program and the installed list, SetBrowser picks among them. Detectors with prepared answers
 * replace the desktop, and one of them holds its answer back until the test releases it.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "config/BrowserManagment.h"

namespace {

// With its fields left alone it reports no default program and no installed browsers, which
// NoDefaultBrowserGivesNotFound relies on.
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
  // An unknown word, like the empty one below, leaves the earlier choice in place.
  b.SetBrowser("Netscape 4");
  EXPECT_EQ(b.GetBrowser(), "firefox");
  b.SetBrowser("");
  EXPECT_EQ(b.GetBrowser(), "firefox");
  b.SetBrowser("User");
  EXPECT_TRUE(b.IsUserBrowser());
}

// Only the surrounding quotes go; the blank inside the path stays. With "user" chosen and no path
// the answer is empty, not "Not found".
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
  // A known browser that was not detected gives an empty program and does not fall back to the
  // default one.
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

namespace {

// A detector that answers only when the test lets it, as xdg-settings does
// after its seconds.
class GatedDetector : public FixedDetector {
 public:
  std::string DefaultBrowserProgram() override {
    std::unique_lock<std::mutex> l(mu);
    asked = true;
    changed.notify_all();
    // The condition also covers a Release that came before this wait, so no wake-up is lost.
    changed.wait(l, [this] { return released; });
    return FixedDetector::DefaultBrowserProgram();
  }
  void Release() {
    std::lock_guard<std::mutex> l(mu);
    released = true;
    changed.notify_all();
  }
  void WaitUntilAsked() {
    std::unique_lock<std::mutex> l(mu);
    changed.wait(l, [this] { return asked; });
  }
  std::mutex mu;
  std::condition_variable changed;
  bool asked = false;
  bool released = false;
};

}  // namespace

// Start-up does not wait for the desktop's tools; the first question that
// needs their answer does, and gets the detected program.
TEST(BrowserManagment, DetectionInTheBackgroundAnswersTheFirstQuestion) {
  // Declared before b and therefore destroyed after it, so the detector outlives the object that
  // uses it.
  GatedDetector d;
  d.defaultProgram = "/usr/bin/firefox-esr";
  d.installed = {{"chrome", "/usr/bin/chromium"}};
  browser_managment b;
  b.DetectInBackground(d);  // returns while the detector is still blocked
  d.WaitUntilAsked();
  b.SetBrowser("firefox");  // the choices of the settings need no detection
  EXPECT_EQ(b.GetBrowser(), "firefox");
  b.SetBrowser("standard");
  std::string program;
  // The question may block until the release, so it runs on a thread of its own and leaves this
  // one free to call Release. The join comes before program is read.
  std::thread opener([&] { program = b.GetBrowserPath(); });
  d.Release();
  opener.join();
  EXPECT_EQ(program, "/usr/bin/firefox-esr");
  EXPECT_EQ(b.GetInstalledBrowsers().size(), 1u);
  b.WaitForDetection();
  b.DetectInBackground(d);  // once only
  EXPECT_EQ(b.GetDefaultBrowserCommand(), "/usr/bin/firefox-esr");
}
