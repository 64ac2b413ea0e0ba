// Re-reading a missing number: which page is fetched for which hit, the host
// check, and the pages served from a local server under the marketplace's
// own address.
#include "actions/PhoneNumberReloader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "platform/HttpRedirect.h"
#include "platform/Launcher.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

namespace {

TEST(PhoneNumberReloader, OnlyWebAddressesOnTheMarketplacesHostsAreFetched) {
  struct Case {
    const char* url;
    bool fetched;
  };
  const Case cases[] = {
      {"https://www.autoscout24.de/angebote/x", true},
      {"http://WWW.AutoScout24.DE:443/classified/x", true},
      {"https://autoscout24.de/x", true},
      {"https://m.autoscout24.de/x", true},
      {"https://evilautoscout24.de/x", false},
      {"https://www.autoscout24.de.evil.example/x", false},
      {"https://user@www.autoscout24.de/x", false},
      {"ftp://www.autoscout24.de/x", false},
      {"file:///etc/passwd", false},
      {"12345678", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PhoneNumberReloader::IsAutoscoutPage(c.url), c.fetched) << c.url;
}

class ReloadFromPages : public ::testing::Test {
 protected:
  void SetUp() override {
    server.On("/angebote/golf-1",
              TestHttpResponse::Text("<A HREF=\"TEL:0111\"></A><H3>Kontakt</SPAN><P><A HREF=\"TEL:+49 (0)30 1234\">",
                                     "text/html"));
    server.On("/classified/polo-2", TestHttpResponse::Text("<div><a href=\"tel:0171 2222\">", "text/html"));
    server.On("/moto/3", TestHttpResponse::Text("<a href=\"tel:0172 3\">", "text/html"));
  }
  PhoneNumberReloader Reloader(const std::string& detailUrl) {
    return PhoneNumberReloader([detailUrl](const CarContainer&) { return detailUrl; },
                               [this](const std::string& id) {
                                 mobileAsked.push_back(id);
                                 return std::string("+49 171/1");
                               });
  }

  ScopedDataDir data;
  TestHttpServer server;
  ScopedHttpRedirects redirect{"https://www.autoscout24.de=" + server.Origin()};
  std::vector<std::string> mobileAsked;
};

TEST_F(ReloadFromPages, EachMarketReadsItsSource) {
  struct Case {
    const char* market;
    std::string detailUrl;
    const char* urlId;
    const char* number;
    std::vector<std::string> paths;  // requested from the server
    bool mobile;
  };
  const Case cases[] = {
      {"AutoScout24", "https://www.autoscout24.de/angebote/golf-1", "", "+49 (0)30 1234", {"/angebote/golf-1"}, false},
      {"AutoScout24", "https://www.autoscout24.de/classified/polo-2", "", "0171 2222", {"/classified/polo-2"}, false},
      // Neither known form: no fetch.
      {"AutoScout24", "https://www.autoscout24.de/lst/golf", "", "", {}, false},
      // The right form on a strange host: refused.
      {"AutoScout24", "https://evil.example/autoscout24.de/angebote/golf-1", "", "", {}, false},
      {"AutoScout24 (Moto)", "", "https://www.autoscout24.de/moto/3", "0172 3", {"/moto/3"}, false},
      {"AutoScout24 (Moto)", "", "12345", "", {}, false},
      {"AutoScout24 (Moto)", "", "file:///etc/passwd", "", {}, false},
      {"Mobile (PKW)", "", "4711", "+49 171/1", {}, true},
      {"Caraworld", "https://www.autoscout24.de/angebote/golf-1", "1", "", {}, false},
  };
  for (const Case& c : cases) {
    server.ClearRequests();
    mobileAsked.clear();
    PhoneNumberReloader reloader = Reloader(c.detailUrl);
    CarContainer hit;
    hit.Boerse = c.market;
    hit.URLID = c.urlId;
    EXPECT_EQ(reloader.TryReloadPhonenumber(hit), c.number) << c.market << " " << c.detailUrl << c.urlId;
    std::vector<std::string> paths;
    for (const auto& r : server.Requests()) paths.push_back(r.path);
    EXPECT_EQ(paths, c.paths) << c.market << " " << c.detailUrl << c.urlId;
    EXPECT_EQ(mobileAsked.size(), c.mobile ? 1u : 0u);
    if (c.mobile) EXPECT_EQ(mobileAsked[0], c.urlId);
    if (std::string(c.market) == "AutoScout24") EXPECT_EQ(hit.detailurl.str(), c.detailUrl);
  }
}

TEST_F(ReloadFromPages, ThePagesNumberReachesTheDialler) {
  ApplicationConfig config;
  RecordingLauncher launcher;
  ScopedLauncher scoped(&launcher);
  PhoneNumberReloader reloader = Reloader("https://www.autoscout24.de/angebote/golf-1");
  SellerCallingController controller(config, &reloader, {});
  CarContainer hit;
  hit.Boerse = "AutoScout24";
  controller.CallSeller(hit);
  EXPECT_EQ(launcher.Calls(), (std::vector<std::vector<std::string>>{{"xdg-open", "tel:0049301234"}}));
}

}  // namespace
