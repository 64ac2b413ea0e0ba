#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "config/BrowserManagment.h"
#include "config/PageOpener.h"
#include "core/DesktopLog.h"
#include "core/UserMessage.h"
#include "platform/Clock.h"
#include "core/DataFolders.h"
#include "platform/Launcher.h"
#include "support/TempDir.h"

namespace {

struct Launch {
  std::vector<std::string> argv;
  std::thread::id thread;
  bool Desktop() const { return !argv.empty() && argv[0] == "xdg-open"; }
  std::string Target() const { return argv.size() == 2 ? argv[1] : "(" + std::to_string(argv.size()) + " Argumente)"; }
};

// Notes every start with the thread it came from.
class PageLauncher : public Launcher {
 public:
  bool IsAvailable(const std::string& program) override {
    std::lock_guard<std::mutex> l(mu);
    existsAsked.push_back(program);
    return existing.count(program) > 0;
  }
  bool Run(const std::vector<std::string>& argv, bool wait) override {
    std::lock_guard<std::mutex> l(mu);
    launches.push_back({argv, std::this_thread::get_id()});
    return true;
  }
  std::mutex mu;
  std::vector<Launch> launches;
  std::vector<std::string> existsAsked;
  std::set<std::string> existing;
};

class FixedDetector : public BrowserDetector {
 public:
  std::string DefaultBrowserProgram() override { return "/usr/bin/firefox-esr"; }
  std::vector<InstalledBrowser> InstalledBrowsers() override { return {{"firefox", "/usr/bin/firefox-esr"}}; }
};

class TestHit : public OpenableHit {
 public:
  TestHit(std::string market, std::string found, std::string url)
      : market_(std::move(market)), found_(std::move(found)), url_(std::move(url)) {}
  std::string MarketKey() const override { return market_; }
  std::string FoundTime() const override { return found_; }
  std::string DetailUrl() const override { return url_; }

 private:
  std::string market_, found_, url_;
};

class PageOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLauncher(&launcher);
    FixedDetector d;
    theBrowserManagment.Detect(d);
    theBrowserManagment.SetBrowser("standard");
    theBrowserManagment.SetUserBrowserPath("");
    ForgetUserBrowserCheck();
    std::filesystem::create_directories(GetHtmlFolder());
    SetDesktopLogSink([this](const std::string& place, const std::string& text) {
      std::lock_guard<std::mutex> l(mu);
      log.push_back(place + ": " + text);
    });
    SetUserMessageHandler([this](const std::string& text, const std::string& caption, int extra) {
      std::lock_guard<std::mutex> l(mu);
      messages.push_back(text + "|" + caption + "|" + std::to_string(extra));
    });
  }
  void TearDown() override {
    EXPECT_TRUE(WaitForPageThreads(std::chrono::seconds(10)));
    SetLauncher(nullptr);
    SetDesktopLogSink(nullptr);
    SetUserMessageHandler(nullptr);
    SetLocalDetailPageFunction(nullptr);
    SetDetailUrlFunction(nullptr);
    theBrowserManagment.SetBrowser("standard");
    theBrowserManagment.SetUserBrowserPath("");
  }

  PageLauncher launcher;
  ScopedDataDir pages;  // the HTML folder of our own pages lies in it
  std::mutex mu;
  std::vector<std::string> log;
  std::vector<std::string> messages;
};

}  // namespace

TEST_F(PageOpenerTest, StandardChoiceUsesTheDesktopOpener) {
  OpenUrlThread("https://www.autoscout24.de/angebote/123");
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].argv, (std::vector<std::string>{"xdg-open", "https://www.autoscout24.de/angebote/123"}));
}

TEST_F(PageOpenerTest, InstalledBrowserGetsTheUrlAsItsOnlyArgument) {
  theBrowserManagment.SetBrowser("firefox");
  const std::string url = "http://example.test/a?b=1&c=\"x\"; rm -rf ~";
  OpenUrlThread(url);
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].argv, (std::vector<std::string>{"/usr/bin/firefox-esr", url}));
}

TEST_F(PageOpenerTest, MissingNamedBrowserFallsBackToTheDesktopOpener) {
  theBrowserManagment.SetBrowser("chrome");
  OpenUrlThread("https://a.test/");
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_TRUE(launcher.launches[0].Desktop());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("chrome"), std::string::npos);
}

TEST_F(PageOpenerTest, MissingUserBrowserIsReportedAndNothingOpens) {
  theBrowserManagment.SetBrowser("user");
  theBrowserManagment.SetUserBrowserPath("/opt/weg/browser");
  OpenUrlThread("https://a.test/");
  EXPECT_TRUE(launcher.launches.empty());
  EXPECT_EQ(messages, std::vector<std::string>{"Der in den Optionen angegebene Browser wurde nicht gefunden.||20"});
}

TEST_F(PageOpenerTest, UserBrowserIsLookedForOncePerPath) {
  launcher.existing = {"/opt/a/browser", "/opt/b/browser"};
  theBrowserManagment.SetBrowser("user");
  theBrowserManagment.SetUserBrowserPath("/opt/a/browser");
  OpenUrlThread("https://a.test/1");
  OpenUrlThread("https://a.test/2");
  EXPECT_EQ(launcher.existsAsked, std::vector<std::string>{"/opt/a/browser"});
  ASSERT_EQ(launcher.launches.size(), 2u);
  EXPECT_EQ(launcher.launches[1].argv, (std::vector<std::string>{"/opt/a/browser", "https://a.test/2"}));

  // A path changed in the options is looked for again.
  theBrowserManagment.SetUserBrowserPath("/opt/weg/browser");
  OpenUrlThread("https://a.test/3");
  EXPECT_EQ(launcher.launches.size(), 2u);
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(PageOpenerTest, OnlyWebAddressesAndOwnPagesAreOpened) {
  const std::string html = GetHtmlFolder();
  std::filesystem::create_directories(pages.path() / "Config");
  struct Case {
    std::string target;
    bool opened;
  };
  const Case cases[] = {
      {"http://a.test/", true},
      {"HTTPS://A.TEST/x", true},
      {html + "/Detail_1.html", true},
      {"file://" + html + "/Expose%20Max.html", true},
      {"file://" + html + "/../Config/TamaroConfig.xml", false},
      {html + "/../Config/TamaroConfig.xml", false},
      {html, false},
      {html + "_andere/x.html", false},
      {"file:///etc/passwd", false},
      {"/etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://user:geheim@a.test/", false},
      {"mailto:a@b.test", false},
      {"--new-window", false},
      {"http:/a.test", false},
      {"http://", false},
      {"www.a.test", false},
      {"", false},
      {"C:\\Programme\\x.html", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOpenablePage(c.target, html), c.opened) << c.target;

  // Without a page folder, no file opens.
  EXPECT_FALSE(IsOpenablePage(html + "/Detail_1.html", ""));
}

TEST_F(PageOpenerTest, RefusedAddressIsLoggedWithoutItsCredentials) {
  OpenUrlThread("ftp://user:geheim@a.test/");
  OpenUrlThread("javascript:alert(1)");
  EXPECT_TRUE(launcher.launches.empty());
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("Schema \"ftp\""), std::string::npos);
  EXPECT_EQ(log[0].find("geheim"), std::string::npos);
  EXPECT_NE(log[1].find("javascript"), std::string::npos);
}

TEST_F(PageOpenerTest, OwnPageOpensWithTheChosenBrowser) {
  theBrowserManagment.SetBrowser("firefox");
  const std::string page = GetHtmlFolder() + "/Detail_7.html";
  OpenUrlThread(page);
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].Target(), page);
}

TEST_F(PageOpenerTest, FreshMobileHitOpensTheLocalPageOlderOrOtherHitsTheirUrl) {
  FakeClock clock;
  ScopedClock scoped(&clock);
  clock.SetLocal(2024, 6, 1, 12, 0, 30);
  std::vector<std::string> localPages;
  SetLocalDetailPageFunction([&](const std::shared_ptr<const OpenableHit>& hit) { localPages.push_back(hit->DetailUrl()); });

  auto mobile = std::make_shared<TestHit>("Mobile (PKW)", "01.06.24 - 12:00:00", "https://suchen.mobile.test/1");
  OpenVehicleThread(mobile);  // 30 s old
  EXPECT_EQ(localPages, std::vector<std::string>{"https://suchen.mobile.test/1"});
  EXPECT_TRUE(launcher.launches.empty());

  clock.Advance(std::chrono::seconds(90));  // two minutes old
  OpenVehicleThread(mobile);
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].Target(), "https://suchen.mobile.test/1");

  clock.SetLocal(2024, 6, 1, 12, 0, 1);
  OpenVehicleThread(std::make_shared<TestHit>("AutoScout24", "01.06.24 - 12:00:00", "https://as24.test/2"));
  OpenVehicleThread(std::make_shared<TestHit>("Mobile", "01.06.24 - 12:00:00", "https://m.test/3"));  // no "Mobile ("
  ASSERT_EQ(launcher.launches.size(), 3u);
  EXPECT_EQ(launcher.launches[1].Target(), "https://as24.test/2");
  EXPECT_EQ(launcher.launches[2].Target(), "https://m.test/3");
  EXPECT_EQ(localPages.size(), 1u);
}

TEST_F(PageOpenerTest, FreshMobileHitWithoutLocalPageOpensItsUrl) {
  FakeClock clock;
  ScopedClock scoped(&clock);
  clock.SetLocal(2024, 6, 1, 12, 0, 30);
  OpenVehicleThread(std::make_shared<TestHit>("Mobile (LKW über 7,5t)", "01.06.24 - 12:00:20", "https://m.test/9"));
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].Target(), "https://m.test/9");
}

TEST_F(PageOpenerTest, DetailUrlComesFromTheUrlBuilder) {
  SetDetailUrlFunction([](const OpenableHit& hit) { return "https://built.test/" + hit.MarketKey(); });
  OpenVehicleThread(std::make_shared<TestHit>("AutoScout24", "null", ""));
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].Target(), "https://built.test/AutoScout24");
}

TEST_F(PageOpenerTest, ThreadsKeepTheirHitAndRunApart) {
  std::weak_ptr<TestHit> watch;
  {
    auto hit = std::make_shared<TestHit>("AutoScout24", "null", "https://as24.test/5");
    watch = hit;
    StartOpenVehicleThread(std::move(hit));
  }  // the list dropped its hit before the thread read it
  StartOpenUrlThread("https://a.test/6");
  ASSERT_TRUE(WaitForPageThreads(std::chrono::seconds(10)));
  EXPECT_TRUE(watch.expired());
  std::lock_guard<std::mutex> l(launcher.mu);
  ASSERT_EQ(launcher.launches.size(), 2u);
  for (const Launch& launch : launcher.launches) EXPECT_NE(launch.thread, std::this_thread::get_id());
}
