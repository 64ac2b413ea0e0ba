// The pricing request against a local fake of the pricing service, reached
// through the redirect table: what is sent, and what each kind of answer
// gives; the worker delivers once, or not at all after a cancel.
#include "actions/EinpreiserRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "core/MarketHosts.h"
#include "lookup/MESALookUpManager.h"
#include "platform/HttpRedirect.h"
#include "support/TestHttpServer.h"

using namespace std::chrono_literals;

namespace {

constexpr const char* kPath = "/kolibrapricingapi/route.php";

std::string RedirectTo(const std::string& origin) { return GetMarketHosts().pricingService + "=" + origin; }

EinpreiserVehicle Vehicle() {
  EinpreiserVehicle v;
  v.make = "Unbekannt";
  v.mileage = "45.000 km";
  v.price = "12.000 €";
  return v;
}

EinpreiserSettings Settings() {
  EinpreiserSettings s;
  s.zipCode = "10115";
  s.customerId = "K-4711";
  return s;
}

TEST(EinpreiserClient, ServiceAddressIsHttpsWithTheFixedPath) {
  const std::string url = EinpreiserClient::Url();
  EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
  EXPECT_EQ(url.substr(url.size() - std::string(kPath).size()), kPath);
  EXPECT_EQ(EinpreiserClient::Headers("K-1"), "Content-Type: application/json\r\nkolibra-license: K-1");
}

TEST(EinpreiserClient, PostsTheBodyWithBothHeaders) {
  TestHttpServer server;
  server.On(kPath, TestHttpResponse::Text("{\"optimal\":13000,\"pricingId\":\"P1\"}", "application/json"));
  ScopedHttpRedirects redirect(RedirectTo(server.Origin()));
  MESALookUpManager lookup;
  const EinpreiserResult r = EinpreiserThread(Vehicle(), Settings(), lookup);
  ASSERT_EQ(server.RequestCount(), 1u);
  const RecordedRequest request = server.LastRequest();
  EXPECT_EQ(request.requestLine, std::string("POST ") + kPath + " HTTP/1.1");
  EXPECT_EQ(request.Header("Content-Type"), "application/json");
  EXPECT_EQ(request.Header("kolibra-license"), "K-4711");
  EXPECT_EQ(request.body, "{\n\"pricingData\": {\n\"zipCode\": \"10115\",\n\"mileage\": 45000\n}\n}\n");
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.optimalPrice, 13000);
  EXPECT_EQ(r.margin, 1000);
  EXPECT_EQ(r.pricingId, "P1");
}

// The margin of an answered request: the proposal minus the asking price,
// read with dots or blanks between the digit groups and without the cents.
TEST(EinpreiserClient, TheMarginReadsTheAskingPriceAsAGermanNumber) {
  TestHttpServer server;
  server.On(kPath, TestHttpResponse::Text("{\"optimal\":13000,\"pricingId\":\"P1\"}", "application/json"));
  ScopedHttpRedirects redirect(RedirectTo(server.Origin()));
  MESALookUpManager lookup;
  for (const char* price : {"12 500 €", "12.500 €", "12.500,50 €"}) {
    EinpreiserVehicle vehicle = Vehicle();
    vehicle.price = price;
    const EinpreiserResult r = EinpreiserThread(vehicle, Settings(), lookup);
    ASSERT_TRUE(r.Ok()) << price;
    EXPECT_EQ(r.margin, 500) << price;
  }
  EXPECT_EQ(server.RequestCount(), 3u);
}

TEST(EinpreiserClient, FailuresGiveTheirErrors) {
  struct Case {
    const char* name;
    TestHttpResponse response;
    const char* code;
    const char* text;
  } cases[] = {
      {"status 500", TestHttpResponse::Status(500, "{\"optimal\":1}"), "-1", "No Response"},
      {"empty 200", TestHttpResponse::Text(""), "-1", "No Response"},
      {"error object", TestHttpResponse::Text("{\"error\":{\"code\":401,\"apiDescription\":\"Lizenz\"}}"), "401",
       "Lizenz"},
      {"not JSON", TestHttpResponse::Text("<html>Wartung</html>"), "-2", "Antwort nicht lesbar"},
  };
  MESALookUpManager lookup;
  for (const Case& c : cases) {
    TestHttpServer server;
    server.On(kPath, c.response);
    ScopedHttpRedirects redirect(RedirectTo(server.Origin()));
    const EinpreiserResult r = EinpreiserThread(Vehicle(), Settings(), lookup);
    EXPECT_EQ(r.errorCode, c.code) << c.name;
    EXPECT_EQ(r.errorText, c.text) << c.name;
    EXPECT_EQ(r.margin, 0) << c.name;
  }
}

TEST(EinpreiserClient, NoServerIsNoResponse) {
  std::string origin;
  {
    TestHttpServer gone;
    origin = gone.Origin();
  }
  ScopedHttpRedirects redirect(RedirectTo(origin));
  MESALookUpManager lookup;
  const EinpreiserResult r = EinpreiserThread(Vehicle(), Settings(), lookup);
  EXPECT_EQ(r.errorCode, "-1");
  EXPECT_EQ(r.errorText, "No Response");
}

TEST(EinpreiserRequestWorker, DeliversOnceAndNothingAfterACancel) {
  TestHttpServer server;
  server.On(kPath, TestHttpResponse::Text("{\"optimal\":13000}"));
  ScopedHttpRedirects redirect(RedirectTo(server.Origin()));
  MESALookUpManager lookup;
  std::mutex mu;
  int delivered = 0;
  long long optimal = 0;
  {
    EinpreiserRequest request(Vehicle(), Settings(), lookup);
    request.Start([&](const EinpreiserResult& r) {
      std::lock_guard<std::mutex> lock(mu);
      ++delivered;
      optimal = r.optimalPrice;
    });
    ASSERT_TRUE(request.WaitUntilDone(30s));
    EXPECT_FALSE(request.Running());
  }
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(optimal, 13000);

  // The answer comes late; the request is cancelled before it.
  TestHttpResponse late = TestHttpResponse::Text("{\"optimal\":1}");
  late.delay = 300ms;
  server.On(kPath, late);
  auto request = std::make_unique<EinpreiserRequest>(Vehicle(), Settings(), lookup);
  request->Start([&](const EinpreiserResult&) {
    std::lock_guard<std::mutex> lock(mu);
    ++delivered;
  });
  ASSERT_TRUE(server.WaitForRequests(2, 30s));
  request->Cancel();
  ASSERT_TRUE(request->WaitUntilDone(30s));
  EXPECT_EQ(delivered, 1);
}

TEST(EinpreiserRequestWorker, ClosingEndsAPostToASilentServiceAndJoinsTheWorker) {
  TestHttpServer server;
  TestHttpResponse silent = TestHttpResponse::Text("{\"optimal\":1}");
  silent.sendOnly = 10;
  silent.stall = true;
  silent.stallLimit = 60s;
  server.On(kPath, silent);
  ScopedHttpRedirects redirect(RedirectTo(server.Origin()));
  MESALookUpManager lookup;
  std::atomic<int> delivered{0};
  auto request = std::make_unique<EinpreiserRequest>(Vehicle(), Settings(), lookup);
  request->Start([&](const EinpreiserResult&) { ++delivered; });
  ASSERT_TRUE(server.WaitForRequests(1, 30s));
  const auto start = std::chrono::steady_clock::now();
  request.reset();  // the dialog closes (also at the program's end)
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  // Joined, not left running in the background.
  EXPECT_EQ(EinpreiserRequest::RunningWorkers(), 0);
  EXPECT_EQ(delivered.load(), 0);
}

}  // namespace
