// The second start-up stage asks the maker's server for the routing and fills
// the feed readers the window makes from it.
#include <gtest/gtest.h>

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
