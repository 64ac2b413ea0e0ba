// The second start-up stage asks the maker's server for the routing and fills
// the feed readers the window makes from it; customer data entered only
// after the start ask for it then.
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>

#include "app/MainTimers.h"
#include "app/ShutdownSignals.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "config/CustomerData.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "core/WebSupport.h"
#include "feeds/ZRServerReader.h"
#include "lookup/ServerLookup.h"
#include "platform/HttpRedirect.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "core/UserMessage.h"
#include "ui/ODMessageBox.h"
#include "ui/SettingsDialogKit.h"
#include "ui/dlg_options.h"
#include "ui/dlg_optionsExtended.h"
#include "SettingsDialogFixture.h"
#include "UiTestHelpers.h"

namespace {

// The accounts, customer data and routed hosts a test set go back to the
// program's defaults.
void ForgetFeedSettings() {
  theConfig.makerServerPassword = DefaultWebAccount(WebAccountKind::MakerServer).password;
  theConfig.as24FeedPassword = DefaultWebAccount(WebAccountKind::AS24Feed).password;
  theConfig.PushWebAccounts();
  theConfig.SetText(&ApplicationConfig::ClientID, "");
  theConfig.SetText(&ApplicationConfig::ClientKey, "");
  theConfig.SetMarkets(MarketServerConfig{});
  AS24ZRServerReader.baseUrl.clear();
}

// The dealer enters the customer data under "Erweiterte Einstellungen" and
// leaves the extended settings with OK, the options with OK or "Abbrechen".
void EnterCustomerData(TamaroDlg& dlg, bool acceptOptions = true) {
  WhenShown<dlg_options>([acceptOptions](dlg_options* options) {
    WhenShown<dlg_optionsExtended>([](dlg_optionsExtended* extended) {
      FindControl<QLineEdit>(extended, 1796)->setText(QStringLiteral("K9"));
      FindControl<QLineEdit>(extended, 1797)->setText(QStringLiteral("Schl-9"));
      FindControl<QAbstractButton>(extended, IDOK)->click();
    });
    options->OnSysCommand(dlg_options::kExtendedSettings);
    if (acceptOptions) options->accept();
    else options->reject();
  });
  dlg.OnOptions();
}

}  // namespace

TEST(ServerFeedsStartup, RoutingFillsTheReadersTheWindowMakes) {
  ScopedDataDir data;
  TestHttpServer maker;
  ScopedHttpRedirects redirect(MakerServerRedirect(maker.Origin()));
  SetWebAccount(WebAccountKind::MakerServer, {"klwebuser", "StartPw9"});
  maker.RequireBasicAuth("klwebuser", "StartPw9");
  maker.On("/kbphp/server_routing2.php",
           TestHttpResponse::Text("<Markets><Market Typ=\"MobileSpider\"><Host>mobilefeed.maker.example</Host>"
                                  "</Market><Market Typ=\"AutoscoutSpider\"><Host>as24feed.maker.example</Host>"
                                  "</Market></Markets>"));
  theConfig.SetText(&ApplicationConfig::ClientID, "K9");
  {
    TamaroDlg dlg;
    dlg.InitServerReaders();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.MakerRequestsPending(); }, 30000));
    EXPECT_EQ(maker.LastRequest().requestLine, "GET /kbphp/server_routing2.php?ID=K9 HTTP/1.1");
    ASSERT_NE(dlg.Services().mobileReader, nullptr);
    ASSERT_NE(dlg.Services().autoscoutReader, nullptr);
    EXPECT_FALSE(dlg.Services().mobileReader->IsBusy());
    EXPECT_EQ(MobileZRServerReader.baseUrl, "http://mobilefeed.maker.example");
    EXPECT_EQ(MobileZRServerReader.interfacePath, "/MobileInterface/GetData.aspx");
    EXPECT_EQ(MobileZRServerReader.tag, "New");
    EXPECT_EQ(AS24ZRServerReader.baseUrl, "http://as24feed.maker.example");
    EXPECT_EQ(AS24ZRServerReader.tag, "AS24");
  }
  SetWebAccount(WebAccountKind::MakerServer, DefaultWebAccount(WebAccountKind::MakerServer));
  theConfig.SetText(&ApplicationConfig::ClientID, "");
  theConfig.SetMarkets(MarketServerConfig{});
}

// The routing request names the customer: without an id it stays unsent, the
// readers are made all the same and the run log says why.
TEST(ServerFeedsStartup, WithoutTheCustomerIdNoRoutingIsAsked) {
  ScopedDataDir data;
  TestHttpServer maker;
  ScopedHttpRedirects redirect(MakerServerRedirect(maker.Origin()));
  SetWebAccount(WebAccountKind::MakerServer, {"klwebuser", "StartPw9"});
  theConfig.SetText(&ApplicationConfig::ClientID, "");
  ForgetCustomerDataRefusals();
  {
    TamaroDlg dlg;
    dlg.InitServerReaders();
    EXPECT_EQ(maker.RequestCount(), 0u);
    EXPECT_NE(dlg.Services().mobileReader, nullptr);
  }
  const std::string log = ReadFileBytes(data.path() / "Logs" / TheLogger().RunLogName());
  EXPECT_NE(log.find("Serverrouting: Kundendaten fehlen"), std::string::npos) << log;
  SetWebAccount(WebAccountKind::MakerServer, DefaultWebAccount(WebAccountKind::MakerServer));
}

// Started without customer data, the dealer enters them under "Erweiterte
// Einstellungen" and leaves the options with "Abbrechen": the routing is asked
// then, once, and the AutoScout24 feed reader's next run reaches the routed
// host.
TEST(ServerFeedsStartup, CustomerDataEnteredAfterTheStartAskTheRoutingAndStartTheFeeds) {
  using namespace std::chrono_literals;
  ScopedDataDir data;
  TestHttpServer maker;
  TestHttpServer feed;
  ScopedHttpRedirects redirect(MakerServerRedirect(maker.Origin()) + ";http://as24feed.maker.example=" +
                               feed.Origin());
  // In the settings: the dialog's OK saves them and hands their accounts on.
  theConfig.makerServerPassword = "StartPw9";
  theConfig.as24FeedPassword = "FeedPw12";
  theConfig.PushWebAccounts();
  maker.On("/kbphp/server_routing2.php",
           TestHttpResponse::Text("<Markets><Market Typ=\"AutoscoutSpider\"><Host>as24feed.maker.example</Host>"
                                  "</Market></Markets>"));
  feed.On("/AutoscoutInterface/GetData.aspx",
          TestHttpResponse::Text("<html><form id=\"AutoscoutInterface\">Anzahl Fahrzeuge: 0</form></html>"));
  theConfig.SetText(&ApplicationConfig::ClientID, "");
  theConfig.SetText(&ApplicationConfig::ClientKey, "");
  ForgetCustomerDataRefusals();
  SetUserMessageHandler([](const std::string&, const std::string&, int) {});
  {
    TamaroDlg dlg;
    dlg.InitServerReaders();
    EXPECT_EQ(maker.RequestCount(), 0u);
    EXPECT_EQ(AS24ZRServerReader.baseUrl, "");

    EnterCustomerData(dlg, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.MakerRequestsPending(); }, 30000));
    EXPECT_EQ(theConfig.GetText(&ApplicationConfig::ClientID), "K9");
    EXPECT_EQ(theConfig.GetText(&ApplicationConfig::ClientKey), "Schl-9");
    ASSERT_EQ(maker.RequestCount(), 1u) << ReadFileBytes(data.path() / "Logs" / TheLogger().RunLogName());
    EXPECT_EQ(maker.LastRequest().requestLine, "GET /kbphp/server_routing2.php?ID=K9 HTTP/1.1");
    EXPECT_EQ(AS24ZRServerReader.baseUrl, "http://as24feed.maker.example");
    EXPECT_EQ(dlg.StartupText(), "Kundendaten übernommen: Fahrzeugserver werden abgefragt");

    ASSERT_NE(dlg.Services().autoscoutReader, nullptr);
    dlg.Services().autoscoutReader->Start();
    ASSERT_TRUE(feed.WaitForRequests(1, 30s));
    EXPECT_EQ(feed.LastRequest().path, "/AutoscoutInterface/GetData.aspx");
    EXPECT_EQ(feed.LastRequest().Header("ClientID"), "K9");

    // The options once more: the routing is not asked again.
    WhenShown<dlg_options>([](dlg_options* options) { options->reject(); });
    dlg.OnOptions();
    EXPECT_EQ(maker.RequestCount(), 1u);
  }
  const std::string log = ReadFileBytes(data.path() / "Logs" / TheLogger().RunLogName());
  EXPECT_NE(log.find("Kundendaten eingetragen: Serverrouting geladen, Fahrzeugserver werden abgefragt"),
            std::string::npos)
      << log;
  SetUserMessageHandler({});
  ForgetFeedSettings();
}

// ---- The window never waits on the maker's server ----

namespace {

using namespace std::chrono_literals;

// The longest pause of the window's event loop within `span`.
std::chrono::milliseconds LongestLoopPause(std::chrono::milliseconds span) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0;
  qint64 longest = 0;
  QTimer tick;
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  tick.start();
  QTest::qWait(static_cast<int>(span.count()));
  return std::chrono::milliseconds(std::max(longest, clock.elapsed() - last));
}

std::chrono::milliseconds Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

constexpr const char* kAs24Routing =
    "<Markets><Market Typ=\"AutoscoutSpider\"><Host>as24feed.maker.example</Host></Market></Markets>";

// The maker's server as it misbehaves: silent after the request, or sending
// its headers and then a byte every two seconds.
struct ServerCase {
  const char* name;
  TestHttpResponse (*answer)();
};

TestHttpResponse SilentAnswer() {
  TestHttpResponse r = TestHttpResponse::Stalled();
  r.stallLimit = 60s;
  return r;
}
TestHttpResponse DrippingAnswer() { return TestHttpResponse::Dripping(kAs24Routing, 2s, "text/xml"); }

const ServerCase kServerCases[] = {{"schweigt", SilentAnswer}, {"tröpfelt", DrippingAnswer}};

class MakerServerWait : public QuietWindowTest {
 protected:
  void SetUp() override {
    QuietWindowTest::SetUp();
    SetUserMessageHandler([](const std::string&, const std::string&, int) {});
    theConfig.makerServerPassword = "StartPw9";
    theConfig.as24FeedPassword = "FeedPw12";
    theConfig.PushWebAccounts();
    ForgetCustomerDataRefusals();
  }
  void TearDown() override {
    ForgetFeedSettings();
    QuietWindowTest::TearDown();
  }
  ScopedDataDir data_;
  TestHttpServer maker_;
  ScopedHttpRedirects redirect_{MakerServerRedirect(maker_.Origin())};
};

}  // namespace

// At the start the version check and the routing wait on a server that keeps
// silent or drips: the window's loop never pauses for them, and the close is
// handled at once, the requests ended.
TEST_F(MakerServerWait, TheStartAsksWithoutWaiting) {
  for (const ServerCase& c : kServerCases) {
    TerminateFlag().store(false);  // the last round ended its window
    maker_.On("/kbphp/server_routing2.php", c.answer());
    maker_.On("/kbphp/version.php", c.answer());
    theConfig.SetText(&ApplicationConfig::ClientID, "K9");
    const std::size_t before = maker_.RequestCount();
    TamaroDlg dlg;
    auto start = std::chrono::steady_clock::now();
    dlg.StartVersionCheck(true);
    dlg.InitServerReaders();
    EXPECT_LT(Since(start), 100ms) << c.name;
    ASSERT_TRUE(maker_.WaitForRequests(before + 2, 30s)) << c.name;
    EXPECT_TRUE(dlg.MakerRequestsPending()) << c.name;
    EXPECT_LT(LongestLoopPause(1s), 100ms) << c.name;
    start = std::chrono::steady_clock::now();
    dlg.OnClose();
    EXPECT_TRUE(dlg.IsTerminating()) << c.name;
    EXPECT_LT(Since(start), 3s) << c.name;
    EXPECT_EQ(AS24ZRServerReader.baseUrl, "") << c.name;  // no routing came
  }
}

// A SIGTERM that waits to be delivered while the version check and the
// routing drip: the start does not wait on them, so the loop delivers the
// signal at once, and the end's stop ends the requests the workers make.
TEST_F(MakerServerWait, ASignalEndsTheRequestsTheWorkersMake) {
  maker_.On("/kbphp/server_routing2.php", DrippingAnswer());
  maker_.On("/kbphp/version.php", TestHttpResponse::Dripping("5.77.5", 2s));
  theConfig.SetText(&ApplicationConfig::ClientID, "K9");
  ShutdownSignals shutdown;
  ASSERT_TRUE(shutdown.Installed());
  ASSERT_EQ(::raise(SIGTERM), 0);  // waits in the pipe: the loop does not run here
  ASSERT_TRUE(ShutdownSignals::Arrived());
  TamaroDlg dlg;
  QObject::connect(&shutdown, &ShutdownSignals::terminationRequested, &dlg,
                   [&dlg](int number) { dlg.OnTerminationSignal(number); });
  const auto start = std::chrono::steady_clock::now();
  dlg.StartVersionCheck(true);
  dlg.InitServerReaders();
  EXPECT_LT(Since(start), 100ms);
  ASSERT_TRUE(maker_.WaitForRequests(2, 30s));
  EXPECT_TRUE(dlg.MakerRequestsPending());
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.IsTerminating(); }, 3000));
  EXPECT_FALSE(ShutdownSignals::Arrived());
  EXPECT_LT(Since(start), 3s);
  EXPECT_EQ(AS24ZRServerReader.baseUrl, "");  // the cut answer was no routing
  // The end joined both workers within its bound.
  EXPECT_EQ(RunLog().find("Anfrage an den Herstellerserver beim Beenden noch aktiv"), std::string::npos);
}

// The customer id entered after the start: the options' OK returns at once,
// the window's loop runs while the routing server keeps silent or drips, and
// a close sent meanwhile ends the program at once.
TEST_F(MakerServerWait, TheLateRoutingLeavesTheWindowFree) {
  for (const ServerCase& c : kServerCases) {
    TerminateFlag().store(false);  // the last round ended its window
    maker_.On("/kbphp/server_routing2.php", c.answer());
    theConfig.SetText(&ApplicationConfig::ClientID, "");
    theConfig.SetText(&ApplicationConfig::ClientKey, "");
    const std::size_t before = maker_.RequestCount();
    TamaroDlg dlg;
    dlg.InitServerReaders();
    EnterCustomerData(dlg);
    ASSERT_TRUE(maker_.WaitForRequests(before + 1, 30s)) << c.name;
    EXPECT_TRUE(dlg.MakerRequestsPending()) << c.name;
    EXPECT_LT(LongestLoopPause(1s), 100ms) << c.name;
    // The window manager's close, while the request still runs.
    const auto start = std::chrono::steady_clock::now();
    dlg.close();
    EXPECT_TRUE(dlg.IsTerminating()) << c.name;
    EXPECT_LT(Since(start), 3s) << c.name;
    EXPECT_EQ(RunLog().find("Anfrage an den Herstellerserver beim Beenden noch aktiv"), std::string::npos);
  }
}

// A late routing that fails is said in the status line, once, and asked
// again at the next OK; the feeds take the hosts of the routing that answers.
TEST_F(MakerServerWait, AFailedLateRoutingIsSaidAndAskedAgain) {
  maker_.Queue("/kbphp/server_routing2.php", TestHttpResponse::Status(500, "Wartung"));
  maker_.On("/kbphp/server_routing2.php", TestHttpResponse::Text(kAs24Routing, "text/xml"));
  theConfig.SetText(&ApplicationConfig::ClientID, "");
  theConfig.SetText(&ApplicationConfig::ClientKey, "");
  TamaroDlg dlg;
  dlg.InitServerReaders();
  EnterCustomerData(dlg);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.MakerRequestsPending(); }, 30000));
  EXPECT_EQ(maker_.RequestCount(), 1u);
  EXPECT_EQ(dlg.StartupText(), "Kein Serverrouting erhalten: neuer Versuch beim nächsten OK der Optionen");
  EXPECT_EQ(AS24ZRServerReader.baseUrl, "");
  const std::string log = RunLog();
  EXPECT_NE(log.find("Kundendaten eingetragen: kein Serverrouting erhalten"), std::string::npos) << log;

  // The next OK asks again; this time the routing comes and the reader takes its host.
  WhenShown<dlg_options>([](dlg_options* options) { options->accept(); });
  dlg.OnOptions();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.MakerRequestsPending(); }, 30000));
  EXPECT_EQ(maker_.RequestCount(), 2u);
  EXPECT_EQ(dlg.StartupText(), "Kundendaten übernommen: Fahrzeugserver werden abgefragt");
  EXPECT_TRUE(QTest::qWaitFor([&] { return AS24ZRServerReader.baseUrl == "http://as24feed.maker.example"; }, 5000));
  // Routed: a third OK asks no more.
  WhenShown<dlg_options>([](dlg_options* options) { options->accept(); });
  dlg.OnOptions();
  QTest::qWait(50);
  EXPECT_EQ(maker_.RequestCount(), 2u);
}

namespace {

// The auctions as the window drives them: the load and the live searches counted.
struct CountingAuctions : AuctionService {
  void InitLookups() override { ++loads; }
  bool IsBusy() const override { return false; }
  void ClearLiveSearch() override {}
  void StartLiveSearch() override { ++liveSearches; }
  bool FirstLiveSearchEnded() const override { return true; }
  int loads = 0;
  int liveSearches = 0;
};

// The window with those auctions and one BCA agent.
struct BcaWindow {
  BcaWindow() {
    MainWindowServices services;
    services.auctions = &auctions;
    dlg.SetServices(services);
    auto agent = std::make_shared<suchparameter>();
    agent->Boerse = "BCA";
    agent->Agentname = agent->ID = "Auktion";
    dlg.m_Agents.push_back(agent);
  }
  CountingAuctions auctions;
  TamaroDlg dlg;
};

}  // namespace

// With BCA on, the start asks the auction data server's id pool on a worker:
// the window's loop never pauses for a server that keeps silent or drips, the
// live search waits for the id pool, and the close ends the request at once.
// An id pool that comes fills the table; only then are the auctions loaded
// and the live search let run.
TEST_F(MakerServerWait, TheIdPoolIsAskedWithoutWaiting) {
  ScopedHttpRedirects redirect(MakerServerRedirect(maker_.Origin()) +
                               ";https://auktion.kolibra-tamaro.de=" + maker_.Origin());
  // In the settings: the end hands the settings' accounts on again.
  theConfig.auctionServerUser = "auktion";
  theConfig.auctionServerPassword = "Auk710nPw";
  theConfig.PushWebAccounts();
  const bool bca = theConfig.filterBcaVehicles;
  theConfig.filterBcaVehicles = true;
  for (const ServerCase& c : kServerCases) {
    TerminateFlag().store(false);  // the last round ended its window
    maker_.On("/v1/idpool", c.answer());
    const std::size_t before = maker_.RequestCount();
    BcaWindow window;
    TamaroDlg& dlg = window.dlg;
    const CountingAuctions& auctions = window.auctions;
    auto start = std::chrono::steady_clock::now();
    dlg.InitBcaLookups();
    EXPECT_LT(Since(start), 100ms) << c.name;
    ASSERT_TRUE(maker_.WaitForRequests(before + 1, 30s)) << c.name;
    EXPECT_EQ(maker_.LastRequest().requestLine, "GET /v1/idpool HTTP/1.1") << c.name;
    EXPECT_TRUE(dlg.MakerRequestsPending()) << c.name;
    EXPECT_LT(LongestLoopPause(1s), 100ms) << c.name;
    dlg.OnTimer(main_timers::kBcaLiveSearch);
    EXPECT_EQ(auctions.liveSearches, 0) << c.name;
    EXPECT_EQ(auctions.loads, 0) << c.name;
    start = std::chrono::steady_clock::now();
    dlg.OnClose();
    EXPECT_TRUE(dlg.IsTerminating()) << c.name;
    EXPECT_LT(Since(start), 3s) << c.name;
    EXPECT_EQ(auctions.loads, 0) << c.name;
    EXPECT_EQ(RunLog().find("Anfrage an den Herstellerserver beim Beenden noch aktiv"), std::string::npos);
  }

  // An id pool that comes slowly: the system menu's live search asked
  // meanwhile runs once it is in.
  TerminateFlag().store(false);
  maker_.On("/v1/idpool",
            TestHttpResponse::Dripping("<idpool><elements><element><id>Q7</id><text>Halbautomatik</text>"
                                       "<name>gear_type</name></element></elements></idpool>",
                                       10ms, "text/xml"));
  const std::size_t before = maker_.RequestCount();
  BcaWindow window;
  TamaroDlg& dlg = window.dlg;
  const CountingAuctions& auctions = window.auctions;
  dlg.InitBcaLookups();
  ASSERT_TRUE(maker_.WaitForRequests(before + 1, 30s));
  dlg.OnSysCommand(IDM_BCA_LIVESEARCH);
  EXPECT_EQ(auctions.liveSearches, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.MakerRequestsPending(); }, 30000));
  EXPECT_EQ(theBCALookup.GetName("Q7"), "Halbautomatik");
  EXPECT_EQ(auctions.loads, 1);
  EXPECT_EQ(auctions.liveSearches, 1);
  dlg.OnTimer(main_timers::kBcaLiveSearch);
  EXPECT_EQ(auctions.liveSearches, 2);
  theConfig.filterBcaVehicles = bca;
  theConfig.auctionServerUser = DefaultWebAccount(WebAccountKind::AuctionServer).user;
  theConfig.auctionServerPassword = DefaultWebAccount(WebAccountKind::AuctionServer).password;
  theConfig.PushWebAccounts();
}
