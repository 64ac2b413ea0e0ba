// Server routing: the request to the maker's server (path, customer id,
// maker account) and how the answer fills the routed hosts and destinations.
#include "feeds/ZRLoadBalancer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../core/WebTestFixture.h"
#include "core/WebSupport.h"
#include "platform/HttpRedirect.h"
#include "support/TestHttpServer.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The host is never contacted: the fixture's redirect sends it to the local test server. The path
// part and its closing slash matter, because the file name is appended to give
// /kbphp/server_routing2.php.
constexpr const char* kBase = "http://maker.example/kbphp/";

// Repeated markets (the later wins), a GetSearch under the ad market (not
// its own: ignored), a method no market knows, a spider ignored.
constexpr const char* kRouting =
    "<?xml version=\"1.0\"?>\n"
    "<Markets>\n"
    " <Market Typ=\"MobileBridgeAd\"><Host>old.example</Host></Market>\n"
    " <Market Typ=\"MobileBridgeAd\"><Host>ad.maker.example:8080</Host>\n"
    "  <MethodDestinations>\n"
    "   <MethodDestination method=\"CheckDeleted\" destination=\"D1\"/>\n"
    "   <MethodDestination method=\"GetAd\" destination=\"D2\"/>\n"
    "   <MethodDestination method=\"GetAdExtras\" destination=\"D3\"/>\n"
    "   <MethodDestination method=\"GetAdImages\" destination=\"D4\"/>\n"
    "   <MethodDestination method=\"GetAdMinimal\" destination=\"D5\"/>\n"
    "   <MethodDestination method=\"GetAdReduced\" destination=\"D6\"/>\n"
    "   <MethodDestination method=\"GetAdSeller\" destination=\"D7\"/>\n"
    "   <MethodDestination method=\"GetAdSeller\" destination=\"D7b\"/>\n"
    "   <MethodDestination method=\"GetSearch\" destination=\"FALSCH\"/>\n"
    "  </MethodDestinations></Market>\n"
    " <Market Typ=\"MobileBridgeSearch\"><Host>search.maker.example</Host>\n"
    "  <MethodDestinations>\n"
    "   <MethodDestination method=\"GetSearch\" destination=\"MobileWebSite\"/>\n"
    "   <MethodDestination method=\"GetSearchCount\" destination=\"S2\"/>\n"
    "   <MethodDestination method=\"GetSearchCountDetailed\" destination=\"S3\"/>\n"
    "   <MethodDestination method=\"GetSearchCustomerStock\" destination=\"S4\"/>\n"
    "   <MethodDestination method=\"GetSearchReduced\" destination=\"S5\"/>\n"
    "   <MethodDestination method=\"Unbekannt\" destination=\"X\"/>\n"
    "  </MethodDestinations></Market>\n"
    " <Market Typ=\"MobileSpider\"><Host>mobilefeed.maker.example</Host></Market>\n"
    " <Market Typ=\"AutoscoutSpider\"><Host>10.1.2.3:81</Host></Market>\n"
    " <Market Typ=\"KlebaySpider\"><Host>klebay.example</Host></Market>\n"
    " <Market Typ=\"Fremd\"><Host>fremd.example</Host></Market>\n"
    " <Market Typ=\"AS24BridgeAd\"><Host>as24.maker.example</Host>\n"
    "  <MethodDestinations><MethodDestination method=\"CheckDeleted\" destination=\"A1\"/></MethodDestinations>\n"
    " </Market>\n"
    "</Markets>\n";

// Runs the balancer against a local HTTP server in place of the maker's. The market settings and
// the logger are shared by the whole process, so they are reset before and after each test to keep
// one test's routing out of the next.
class ZRLoadBalancerTest : public WebTest {
 protected:
  ZRLoadBalancerTest() {
    // The tests for refused routings read the error log file, so writing it has to be on before
    // the balancer runs.
    TheLogger().SetWriteErrorLog(1);
    theConfig.SetMarkets(MarketServerConfig{});
  }
  ~ZRLoadBalancerTest() override {
    TheLogger().SetWriteErrorLog(0);
    theConfig.SetMarkets(MarketServerConfig{});
  }
  // Reads the file anew on each call, so call it after the step whose messages are wanted.
  std::string ErrorLog() const { return ReadFileBytes(Logs() / kErrorLogFile); }

  TestHttpServer maker_;
  // Must stay below maker_: members are initialised in the order of declaration, and this one
  // needs the server's origin. Destruction runs in reverse, so the redirect is gone before the
  // server it points to.
  ScopedHttpRedirects redirect_{"http://maker.example=" + maker_.Origin()};
};

// The complete path: account, request, answer, settings. The routing has to arrive in theConfig,
// because GetServerRouting itself only reports success.
TEST_F(ZRLoadBalancerTest, RoutingFillsEveryFieldFromTheMakerServer) {
  SetWebAccount(WebAccountKind::MakerServer, {"klwebuser", "RoutingPw1"});
  // The server asks for the same account that was just stored, so the routing is delivered only if
  // the balancer signs in with it.
  maker_.RequireBasicAuth("klwebuser", "RoutingPw1");
  maker_.On("/kbphp/server_routing2.php", TestHttpResponse::Text(kRouting, "text/xml"));

  ZRLoadBalancer balancer;
  // An ASSERT, since without a routing every comparison below would fail and hide the cause.
  ASSERT_TRUE(balancer.GetServerRouting(kBase, "K123", "Kolibra Tamaro Client"));
  const RecordedRequest req = maker_.LastRequest();
  // The customer id is sent as the ID parameter, and the file name is joined directly to the base
  // address.
  EXPECT_EQ(req.requestLine, "GET /kbphp/server_routing2.php?ID=K123 HTTP/1.1");
  EXPECT_EQ(req.Header("User-Agent"), "Kolibra Tamaro Client");

  const MarketServerConfig m = theConfig.GetMarkets();
  // The market occurs twice in the document: the second entry replaces old.example, and the port
  // stays part of the host.
  EXPECT_EQ(m.mobileBridgeAdHost, "ad.maker.example:8080");
  EXPECT_EQ(m.mobileBridgeSearchHost, "search.maker.example");
  EXPECT_EQ(m.mobileSpiderHost, "mobilefeed.maker.example");
  EXPECT_EQ(m.autoscoutSpiderHost, "10.1.2.3:81");
  EXPECT_EQ(m.as24BridgeAdHost, "as24.maker.example");
  EXPECT_EQ(m.checkDeletedDestination, "D1");
  EXPECT_EQ(m.getAdDestination, "D2");
  EXPECT_EQ(m.getAdExtrasDestination, "D3");
  EXPECT_EQ(m.getAdImagesDestination, "D4");
  EXPECT_EQ(m.getAdMinimalDestination, "D5");
  EXPECT_EQ(m.getAdReducedDestination, "D6");
  // The rule that the later entry wins also holds inside one market: GetAdSeller is listed with D7
  // and then D7b.
  EXPECT_EQ(m.getAdSellerDestination, "D7b");
  EXPECT_EQ(m.getSearchDestination, "MobileWebSite");  // the ad market's GetSearch is not its own
  EXPECT_EQ(m.getSearchCountDestination, "S2");
  EXPECT_EQ(m.getSearchCountDetailedDestination, "S3");
  EXPECT_EQ(m.getSearchCustomerStockDestination, "S4");
  EXPECT_EQ(m.getSearchReducedDestination, "S5");
  // CheckDeleted of the AS24 market has a field of its own. It comes later in the document than D1
  // and must not replace it.
  EXPECT_EQ(m.as24CheckDeletedDestination, "A1");
  // Basic authentication sends name and password joined by a colon in Base64, which is easily
  // turned back, so the logs are searched for that form as well as for the plain password.
  EXPECT_THAT(AllLogs(), Not(HasSubstr("RoutingPw1")));
  EXPECT_THAT(AllLogs(), Not(HasSubstr(TestBase64("klwebuser:RoutingPw1"))));
}

// The server would answer if asked, so a request count of zero shows that the balancer stops by
// itself on an empty password. The settings stay at their defaults and the failure is logged.
TEST_F(ZRLoadBalancerTest, WithoutTheMakerPasswordNothingIsSent) {
  SetWebAccount(WebAccountKind::MakerServer, {"klwebuser", ""});
  maker_.On("/kbphp/server_routing2.php", TestHttpResponse::Text(kRouting));
  ZRLoadBalancer balancer;
  EXPECT_FALSE(balancer.GetServerRouting(kBase, "K123", "Kolibra Tamaro Client"));
  EXPECT_EQ(maker_.RequestCount(), 0u);
  EXPECT_EQ(theConfig.GetMarkets(), MarketServerConfig{});
  EXPECT_THAT(ErrorLog(), HasSubstr("Keine Serverrouting gefunden"));
}

// The market inside is well formed; the attribute on the root element alone makes the answer count
// as no routing. The call returns false, the settings stay untouched, and the log names both the
// method and the message.
TEST_F(ZRLoadBalancerTest, RootWithAttributesIsNoRouting) {
  SetWebAccount(WebAccountKind::MakerServer, {"klwebuser", "RoutingPw1"});
  maker_.On("/kbphp/server_routing2.php",
            TestHttpResponse::Text("<Markets foo=\"1\"><Market Typ=\"MobileSpider\"><Host>x.example</Host></Market>"
                                   "</Markets>"));
  ZRLoadBalancer balancer;
  EXPECT_FALSE(balancer.GetServerRouting(kBase, "K1", "Kolibra Tamaro Client"));
  EXPECT_EQ(theConfig.GetMarkets(), MarketServerConfig{});
  EXPECT_THAT(ErrorLog(), HasSubstr("ZRLoadBalancer::GetServerRouting"));
  EXPECT_THAT(ErrorLog(), HasSubstr("Keine Serverrouting gefunden"));
}

// Three hosts are refused, each for its own cause: a path, a user part, and a port of six digits.
// Each field keeps its earlier value, which differs per market so that a mix-up would show.
TEST_F(ZRLoadBalancerTest, HostsThatAreNoPlainHostKeepTheirValue) {
  MarketServerConfig before;
  before.mobileSpiderHost = "alt.example";
  before.autoscoutSpiderHost = "alt2.example";
  before.mobileBridgeSearchHost = "alt3.example";
  before.mobileBridgeAdHost = "alt4.example";
  // Takes a document and starting settings and returns the result, so this rule can be tested
  // without a server or an account.
  const MarketServerConfig after = ApplyRoutingDocument(
      "<Markets>"
      "<Market Typ=\"MobileSpider\"><Host>evil.example/pfad</Host></Market>"
      "<Market Typ=\"AutoscoutSpider\"><Host>user@evil.example</Host></Market>"
      "<Market Typ=\"MobileBridgeSearch\"><Host>a.example:123456</Host></Market>"
      "<Market Typ=\"MobileBridgeAd\"></Market>"
      "</Markets>",
      before);
  EXPECT_EQ(after.mobileSpiderHost, "alt.example");
  EXPECT_EQ(after.autoscoutSpiderHost, "alt2.example");
  EXPECT_EQ(after.mobileBridgeSearchHost, "alt3.example");
  EXPECT_EQ(after.mobileBridgeAdHost, "");  // a market without Host empties it
  const std::string log = ErrorLog();
  EXPECT_THAT(log, HasSubstr("MobileSpider"));
  EXPECT_THAT(log, HasSubstr("AutoscoutSpider"));
  // The log tells which market was refused but does not repeat the host text taken from the
  // document.
  EXPECT_THAT(log, Not(HasSubstr("evil.example")));
}

// An accepted host is a name or IPv4 address with an optional port. The empty text counts as
// valid, in line with a market without Host emptying its field. A colon needs digits after it and
// a name before it; bracketed IPv6 addresses, spaces and bytes outside ASCII are refused.
TEST(RoutableHost, Table) {
  struct Case {
    const char* host;
    bool ok;
  };
  const Case cases[] = {
      {"", true},           {"feed.example", true},   {"10.0.0.1:8080", true}, {"a-b.example:1", true},
      {"h:65535", true},    {"h:123456", false},      {"h:", false},           {":80", false},
      {"a/b", false},       {"u@h", false},           {"h:80:81", false},      {"h h", false},
      {"h:8a", false},      {"[::1]", false},         {"h\xE4.example", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsRoutableHost(c.host), c.ok) << c.host;
}

// Two rules at once. A missing MethodDestinations block leaves the stored destinations alone, so
// "Vorher" stays, whereas a missing Host empties the host. An inner Markets element makes the
// reading start over, so only markets after it count.
TEST(RoutingDocument, BridgeMarketWithoutDestinationsKeepsThemAndNestedMarketsCount) {
  MarketServerConfig before;
  before.getAdDestination = "Vorher";
  const MarketServerConfig after =
      ApplyRoutingDocument("<Markets><Market Typ=\"MobileSpider\"><Host>vor.example</Host></Market>"
                           "<Markets/>"
                           "<Market Typ=\"MobileBridgeAd\"><Host>ad.example</Host></Market></Markets>",
                           before);
  EXPECT_EQ(after.mobileBridgeAdHost, "ad.example");
  EXPECT_EQ(after.getAdDestination, "Vorher");
  EXPECT_EQ(after.mobileSpiderHost, "");  // before the nested Markets: not taken
}

// Nothing is taken over in part: the third document holds a complete market but never closes its
// root, and its host is still not used. The last one is well formed but has the wrong root name.
TEST(RoutingDocument, BrokenDocumentsChangeNothing) {
  const MarketServerConfig before;
  for (const char* doc : {"", "<Markets>", "<Markets><Market Typ=\"MobileSpider\"><Host>x</Host>", "kein xml",
                          "<Other><Market Typ=\"MobileSpider\"><Host>x</Host></Market></Other>"}) {
    // The starting settings are all defaults, so a single host taken from a document would break
    // the equality.
    EXPECT_EQ(ApplyRoutingDocument(doc, before), before) << doc;
  }
}

}  // namespace
