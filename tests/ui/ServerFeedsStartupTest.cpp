// The second start-up stage asks the maker's server for the routing and fills
// the feed readers the window makes from it; customer data entered only
// after the start ask for it then.
#include <QAbstractButton>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include "app/ShutdownSignals.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "config/CustomerData.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "core/WebSupport.h"
#include "feeds/ZRServerReader.h"
#include "platform/HttpRedirect.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "core/UserMessage.h"
#include "ui/ODMessageBox.h"
#include "ui/SettingsDialogKit.h"
#include "ui/dlg_options.h"
#include "ui/dlg_optionsExtended.h"
#include "UiTestHelpers.h"

TEST(ServerFeedsStartup, RoutingFillsTheReadersTheWindowMakes) {
  ScopedDataDir data;
  TestHttpServer maker;
  const std::string base = GetServerBaseUrl();  // "http://<maker host>/kbphp/"
  ScopedHttpRedirects redirect(base.substr(0, base.size() - 7) + "=" + maker.Origin());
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
  const std::string base = GetServerBaseUrl();
  ScopedHttpRedirects redirect(base.substr(0, base.size() - 7) + "=" + maker.Origin());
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
  const std::string base = GetServerBaseUrl();
  ScopedHttpRedirects redirect(base.substr(0, base.size() - 7) + "=" + maker.Origin() +
                               ";http://as24feed.maker.example=" + feed.Origin());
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

    WhenShown<dlg_options>([](dlg_options* options) {
      WhenShown<dlg_optionsExtended>([](dlg_optionsExtended* extended) {
        FindControl<QLineEdit>(extended, 1796)->setText(QStringLiteral("K9"));
        FindControl<QLineEdit>(extended, 1797)->setText(QStringLiteral("Schl-9"));
        FindControl<QAbstractButton>(extended, IDOK)->click();
      });
      options->OnSysCommand(dlg_options::kExtendedSettings);
      options->reject();
    });
    dlg.OnOptions();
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
  theConfig.makerServerPassword = DefaultWebAccount(WebAccountKind::MakerServer).password;
  theConfig.as24FeedPassword = DefaultWebAccount(WebAccountKind::AS24Feed).password;
  theConfig.PushWebAccounts();
  theConfig.SetText(&ApplicationConfig::ClientID, "");
  theConfig.SetText(&ApplicationConfig::ClientKey, "");
  theConfig.SetMarkets(MarketServerConfig{});
  AS24ZRServerReader.baseUrl.clear();
}

// The routing and the version check are asked on the UI thread: a SIGTERM that
// waits to be delivered ends the request at once (the maker's server would
// drip its answer for minutes), so the event loop can deliver it.
TEST(ServerFeedsStartup, ASignalEndsTheRequestsTheUiThreadWaitsOn) {
  ScopedDataDir data;
  TestHttpServer maker;
  const std::string base = GetServerBaseUrl();
  ScopedHttpRedirects redirect(base.substr(0, base.size() - 7) + "=" + maker.Origin());
  const std::string routing = "<Markets><Market Typ=\"MobileSpider\"><Host>mobilefeed.maker.example</Host>"
                              "</Market></Markets>";
  SetWebAccount(WebAccountKind::MakerServer, {"klwebuser", "StartPw9"});
  maker.On("/kbphp/server_routing2.php", TestHttpResponse::Dripping(routing, std::chrono::milliseconds(2000)));
  maker.On("/kbphp/version.php", TestHttpResponse::Dripping("5.77.5", std::chrono::milliseconds(2000)));
  theConfig.SetText(&ApplicationConfig::ClientID, "K9");
  {
    ShutdownSignals shutdown;
    ASSERT_TRUE(shutdown.Installed());
    ASSERT_EQ(::raise(SIGTERM), 0);  // waits in the pipe: the loop does not run here
    ASSERT_TRUE(ShutdownSignals::Arrived());
    TamaroDlg dlg;
    const auto start = std::chrono::steady_clock::now();
    dlg.InitServerReaders();
    dlg.CheckVersion();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_EQ(MobileZRServerReader.baseUrl, "");  // the cut answer was no routing
  }
  SetWebAccount(WebAccountKind::MakerServer, DefaultWebAccount(WebAccountKind::MakerServer));
  theConfig.SetText(&ApplicationConfig::ClientID, "");
  theConfig.SetMarkets(MarketServerConfig{});
}
