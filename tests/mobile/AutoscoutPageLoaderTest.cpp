// The AutoScout24 page loader against a local server that stands in for the
// marketplace: the page and its fields, the proxy only when switched on (and
// then without an account unless a proxy user is set), and the empty text for
// every failure.
#include "mobile/AutoscoutPageLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "config/ApplicationConfig.h"
#include "mobile/AutoscoutDetailParser.h"
#include "platform/HttpRedirect.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

namespace {

constexpr const char* kUrl = "https://www.autoscout24.de/angebote/vw-golf-1-6-tdi-4711";

class AutoscoutPageLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = theConfig.GetProxy();
    const std::string sent = ReadFileBytes(std::string(TAMARO_TEST_DATA) + "/mobile/autoscout-detail-normal.html");
    site_.On("/angebote/vw-golf-1-6-tdi-4711", TestHttpResponse::Text(sent, "text/html"));
    // The proxy answers the page as well, so only the request logs tell who served it.
    proxy_.On(site_.Url("/angebote/vw-golf-1-6-tdi-4711"), TestHttpResponse::Text(sent, "text/html"));
    // AutoScout24 pages reach the program as one line.
    page_ = sent;
    std::erase(page_, '\n');
  }
  void TearDown() override { theConfig.SetProxy(saved_); }

  void UseProxy(bool on, const std::string& user) {
    ProxySettings p;
    p.useProxy = on;
    p.proxyserver = "127.0.0.1";
    p.proxyPort = std::to_string(proxy_.Port());
    p.proxyuser = user;
    p.proxypass = "geheim";
    theConfig.SetProxy(p);
  }

  TestHttpServer site_, proxy_;
  ScopedHttpRedirects redirect_{"https://www.autoscout24.de=" + site_.Origin()};
  ProxySettings saved_;
  std::string page_;
};

TEST_F(AutoscoutPageLoaderTest, ProxyOffFetchesDirectlyAsTheBrowser) {
  UseProxy(false, "haendler");
  const std::string page = AutoscoutPageLoader().LoadPage(kUrl);
  EXPECT_EQ(page, page_);
  EXPECT_EQ(proxy_.RequestCount(), 0u);
  ASSERT_EQ(site_.RequestCount(), 1u);
  const RecordedRequest req = site_.LastRequest();
  EXPECT_EQ(req.Header("User-Agent"), AutoscoutPageLoader::kUserAgent);
  EXPECT_FALSE(req.HasHeader("Proxy-Authorization"));
  EXPECT_FALSE(req.HasHeader("Authorization"));

  const ExposeData d = AutoscoutDetailParser().Parse(page);
  EXPECT_EQ(d.Price, "12.345 €");
  EXPECT_EQ(d.Status, ExposeData::kFound);
}

TEST_F(AutoscoutPageLoaderTest, ProxyOnWithoutUserSendsNoAccount) {
  UseProxy(true, "");
  EXPECT_EQ(AutoscoutPageLoader().LoadPage(kUrl), page_);
  EXPECT_EQ(site_.RequestCount(), 0u);
  ASSERT_EQ(proxy_.RequestCount(), 1u);
  const RecordedRequest req = proxy_.LastRequest();
  EXPECT_TRUE(req.absoluteForm);
  EXPECT_FALSE(req.HasHeader("Proxy-Authorization"));
  EXPECT_EQ(req.Header("User-Agent"), AutoscoutPageLoader::kUserAgent);
}

TEST_F(AutoscoutPageLoaderTest, ProxyOnWithUserSendsTheAccountToTheProxy) {
  UseProxy(true, "haendler");
  EXPECT_EQ(AutoscoutPageLoader().LoadPage(kUrl), page_);
  ASSERT_EQ(proxy_.RequestCount(), 1u);
  EXPECT_EQ(proxy_.LastRequest().Header("Proxy-Authorization"), "Basic " + TestBase64("haendler:geheim"));
}

TEST_F(AutoscoutPageLoaderTest, StalledPageGivesEmptyTextAtTheTimeOut) {
  UseProxy(false, "");
  site_.On("/angebote/langsam", TestHttpResponse::Stalled());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(AutoscoutPageLoader(300).LoadPage("https://www.autoscout24.de/angebote/langsam"), "");
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(250));
  EXPECT_LT(took, std::chrono::seconds(5));
}

// A page that drips is no stalled page: only the stop ends it (the Parkdeck's
// run at the program's end), within moments, with an empty text.
TEST_F(AutoscoutPageLoaderTest, TheStopEndsADrippingPage) {
  UseProxy(false, "");
  site_.On("/angebote/tropft", TestHttpResponse::Dripping(std::string(30, 'x'), std::chrono::milliseconds(1000)));
  std::atomic<bool> stop{false};
  std::string page = "vorher";
  int status = 0;
  std::thread load([&] {
    page = AutoscoutPageLoader(3000).LoadPage("https://www.autoscout24.de/angebote/tropft", &status, &stop);
  });
  ASSERT_TRUE(site_.WaitForRequests(1, std::chrono::seconds(10)));
  const auto start = std::chrono::steady_clock::now();
  stop.store(true);
  load.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(page, "");
}

TEST_F(AutoscoutPageLoaderTest, FailuresGiveEmptyText) {
  UseProxy(false, "");
  site_.On("/angebote/weg", TestHttpResponse::Status(404, "<html>nicht gefunden</html>"));
  site_.On("/angebote/gross", TestHttpResponse::Text(std::string(5u << 20, 'x')));
  const char* urls[] = {"https://www.autoscout24.de/angebote/weg", "https://www.autoscout24.de/angebote/gross",
                        "file:///etc/passwd", "ftp://www.autoscout24.de/angebote/x", ""};
  for (const char* url : urls) EXPECT_EQ(AutoscoutPageLoader().LoadPage(url), "") << url;
}

}  // namespace
