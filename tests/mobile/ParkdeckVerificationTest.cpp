// The Parkdeck's update run end to end: AutoScout24 detail pages from a local
// server standing in for the marketplace (reached through the redirect
// table), Mobile ads from the fake bridge. Checks the statuses, old and
// current values, the verification time, the progress texts, and that a
// failed fetch never marks an offer gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "MobileDocumentFixtures.h"
#include "actions/ParkdeckUpdateRun.h"
#include "mobile/ParkdeckOfferReaders.h"
#include "platform/Clock.h"
#include "support/TestHttpServer.h"

namespace {

// Runs ParkdeckUpdateRun over hand-made entries and checks what it writes back into them. Pages on
// site_ and ad answers queued at bridge_ have to be in place before Start, because the run fetches
// from both. The test and the run share the entries through shared pointers, so results appear in
// the test's own objects and are read after Join. The first test sends one mixed list through a
// single run; the second gives each kind of answer a run of its own.
constexpr const char* kSite = "https://www.autoscout24.de";

std::string Fixture(const std::string& name) {
  return ReadFileBytes(std::string(TAMARO_TEST_DATA) + "/mobile/" + name);
}

// A live Mobile ad: the dealer's car with its detail page.
std::string LiveMobileAd() {
  // The detail-page element is what makes this ad count as live: the same document without it is
  // expected to end as "gelöscht" in StatusOfEachAnswer.
  return AdDocument("ad", "seller", DealerCarVehicle("ad"),
                    DealerCarRest("ad") + "<ad:detail-page url=\"https://suchen.mobile.de/fahrzeuge/details.html?id=1\"/>");
}

// Builds an entry as an earlier check would have left it: current values and a check time are
// filled in, the old values and the status are not. A test can therefore see whether a run moved
// the current values over or left them alone.
ParkdeckCarContainerPtr Entry(const std::string& market, const std::string& url, const std::string& id = "") {
  auto e = std::make_shared<ParkdeckCarContainer>();
  e->vehicle.Boerse = market;
  e->vehicle.detailurl = url;
  e->vehicle.URLID = id;
  e->Uhrzeit = "17.06.26 - 10:00:00";
  e->PreisAktuell = "13.000 €";
  e->EZAktuell = "01/08";
  e->KMAktuell = "99.000 km";
  e->KWAktuell = "66 kW";
  e->vehicle.Farbe = "rot";
  return e;
}

class ParkdeckVerification : public BridgeFixture {
 protected:
  void SetUp() override {
    BridgeFixture::SetUp();
    LoadMobileLookupOnce();
    // Requests to kSite end up at site_, while the bridge's own redirects stay in the same table,
    // so one run can reach both.
    SetHttpRedirects(bridge_.RedirectTable() + ";" + kSite + "=" + site_.Origin());
    // This time appears in the expected check times as "20.06.26 - 12:00:00", three days after the
    // one Entry writes.
    clock_.SetLocal(2026, 6, 20, 12, 0, 0);
  }

  TestHttpServer site_;
  FakeClock clock_;
  // Declared after clock_ because it takes its address; members are destroyed in reverse order, so
  // the clock outlives its installation.
  ScopedClock installed_{&clock_};
};

TEST_F(ParkdeckVerification, StatusesValuesAndProgressOfAMixedParkdeck) {
  // The page fixture's vehicle costs 12.345 €.
  site_.On("/angebote/changed", TestHttpResponse::Text(Fixture("autoscout-detail-normal.html"), "text/html"));
  site_.On("/angebote/gone", TestHttpResponse::Text(Fixture("autoscout-detail-gone.html"), "text/html"));
  site_.On("/angebote/untitled", TestHttpResponse::Text(Fixture("autoscout-detail-unrelated.html"), "text/html"));
  site_.On("/angebote/error", TestHttpResponse::Status(500, "kaputt"));
  bridge_.QueueAd(FakeBridgeAnswer::Ad(LiveMobileAd()));
  // The live ad is queued first and goes to entry 1001. The empty answers are for 1002, enough of
  // them that asking again still brings no ad.
  for (int i = 0; i < 3; ++i) bridge_.QueueAd(FakeBridgeAnswer::Empty());

  const std::vector<ParkdeckCarContainerPtr> entries = {
      Entry("AutoScout24", std::string(kSite) + "/angebote/changed"),
      Entry("AutoScout24", std::string(kSite) + "/angebote/gone"),
      Entry("AutoScout24", std::string(kSite) + "/angebote/untitled"),
      Entry("AutoScout24", std::string(kSite) + "/angebote/error"),
      Entry("Mobile (PKW)", "https://suchen.mobile.de/x?id=1", "1001"),
      Entry("Mobile (PKW)", "https://suchen.mobile.de/x?id=2", "1002"),
  };
  // Both variables are filled by the run's callbacks without a lock, so they may be read only
  // after Join has returned.
  std::vector<std::string> progress;
  int finished = 0;
  ParkdeckUpdateRun run(std::make_shared<ParkdeckOfferReaders>(2000), nullptr);
  ASSERT_TRUE(run.Start(entries, {[&](const std::string& t) { progress.push_back(t); }, [&] { ++finished; }}));
  ASSERT_TRUE(run.Join(std::chrono::seconds(60)));

  // Six entries give eight texts: 0 of 0 at the start, one text per entry, and -1 of -1 as the end
  // mark. The comparison also fixes their order.
  EXPECT_EQ(progress, (std::vector<std::string>{
                          "<pos>0</pos><of>0</of>", "<pos>1</pos><of>6</of>", "<pos>2</pos><of>6</of>",
                          "<pos>3</pos><of>6</of>", "<pos>4</pos><of>6</of>", "<pos>5</pos><of>6</of>",
                          "<pos>6</pos><of>6</of>", "<pos>-1</pos><of>-1</of>"}));
  EXPECT_EQ(finished, 1);

  // An online offer shifts its values: the 13.000 € from Entry becomes PreisAlt, the page's 12.345
  // € becomes PreisAktuell, and the former Uhrzeit moves to UhrzeitGefunden.
  const ParkdeckCarContainer& changed = *entries[0];
  EXPECT_EQ(changed.Status, "Bestand");
  EXPECT_EQ(changed.PreisAktuell, "12.345 €");
  EXPECT_EQ(changed.PreisAlt, "13.000 €");
  EXPECT_EQ(changed.EZAlt, "01/08");
  EXPECT_EQ(changed.KMAlt, "99.000 km");
  EXPECT_EQ(changed.KWAlt, "66 kW");
  EXPECT_EQ(changed.Uhrzeit, "20.06.26 - 12:00:00");
  EXPECT_EQ(changed.UhrzeitGefunden, "17.06.26 - 10:00:00");

  const struct {
    std::size_t index;
    const char* status;
  } rest[] = {{1, "gelöscht"}, {2, "unbekannt"}, {3, "unbekannt"}, {5, "unbekannt"}};
  // These entries got no new values, so nothing may move into the old fields. Uhrzeit still
  // advances, because it records the check and not its success.
  for (const auto& r : rest) {
    const ParkdeckCarContainer& e = *entries[r.index];
    EXPECT_EQ(e.Status, r.status) << r.index;
    EXPECT_EQ(e.PreisAktuell, "13.000 €") << r.index;  // unchanged
    EXPECT_EQ(e.PreisAlt, "") << r.index;
    EXPECT_EQ(e.Uhrzeit, "20.06.26 - 12:00:00") << r.index;
  }

  const ParkdeckCarContainer& mobile = *entries[4];
  EXPECT_EQ(mobile.Status, "Bestand");
  EXPECT_EQ(mobile.PreisAlt, "13.000 €");
  // The ad's price arrives as bare digits, unlike the page's "12.345 €", whereas mileage and power
  // carry separators or units.
  EXPECT_EQ(mobile.PreisAktuell, "12500");
  EXPECT_EQ(mobile.EZAktuell, "03/09");
  EXPECT_EQ(mobile.KMAktuell, "125.000 km");
  EXPECT_EQ(mobile.KWAktuell, "135 kW");
  // One request for each AutoScout24 entry: the page answering 500 was not fetched a second time.
  EXPECT_EQ(site_.RequestCount(), 4u);
}

// One entry per answer: what the marketplace or the bridge says decides the
// status; only a plain "not there" marks an offer gone, a failed fetch never.
TEST_F(ParkdeckVerification, StatusOfEachAnswer) {
  TestHttpResponse dropped;
  dropped.sendOnly = 0;  // the connection closes before an answer: a network failure
  site_.On("/angebote/online", TestHttpResponse::Text(Fixture("autoscout-detail-normal.html"), "text/html"));
  site_.On("/angebote/404", TestHttpResponse::Status(404, "nicht gefunden"));
  site_.On("/angebote/410", TestHttpResponse::Status(410, "entfernt"));
  site_.On("/angebote/503", TestHttpResponse::Status(503, "Wartung"));
  site_.On("/angebote/dropped", dropped);
  const struct {
    const char* what;
    const char* market;
    const char* path;  // AutoScout24: the page; Mobile: the listing id
    // Answers queued for this case alone. The failing Mobile cases bring three, so that a repeated
    // request meets the same failure.
    std::vector<FakeBridgeAnswer> bridge;
    const char* status;
  } cases[] = {
      {"AutoScout24 page 200", "AutoScout24", "/angebote/online", {}, "Bestand"},
      {"AutoScout24 404", "AutoScout24", "/angebote/404", {}, "gelöscht"},
      {"AutoScout24 410", "AutoScout24", "/angebote/410", {}, "gelöscht"},
      {"AutoScout24 (Moto) 404", "AutoScout24 (Moto)", "/angebote/404", {}, "gelöscht"},
      {"AutoScout24 503", "AutoScout24", "/angebote/503", {}, "unbekannt"},
      {"AutoScout24 network failure", "AutoScout24", "/angebote/dropped", {}, "unbekannt"},
      {"Mobile live ad", "Mobile (PKW)", "2001", {FakeBridgeAnswer::Ad(LiveMobileAd())}, "Bestand"},
      {"Mobile gone answer 404", "Mobile (PKW)", "2002", {FakeBridgeAnswer::Fault("Ad not found", 404)}, "gelöscht"},
      {"Mobile gone answer 410", "Mobile (Motorrad)", "2003", {FakeBridgeAnswer::Fault("Ad removed", 410)}, "gelöscht"},
      {"Mobile ad without detail page", "Mobile (PKW)", "2004",
       {FakeBridgeAnswer::Ad(AdDocument("ad", "seller", DealerCarVehicle("ad"), DealerCarRest("ad")))}, "gelöscht"},
      {"Mobile bridge fault 500", "Mobile (PKW)", "2005",
       {FakeBridgeAnswer::Fault("intern", 500), FakeBridgeAnswer::Fault("intern", 500), FakeBridgeAnswer::Fault("intern", 500)},
       "unbekannt"},
      {"Mobile no answer", "Mobile (PKW)", "2006",
       {FakeBridgeAnswer::Http(502), FakeBridgeAnswer::Http(502), FakeBridgeAnswer::Http(502)}, "unbekannt"},
  };
  for (const auto& c : cases) {
    // The fixture's bridge serves all cases in turn, so an answer one case leaves unused would be
    // handed to the next Mobile case.
    for (const FakeBridgeAnswer& a : c.bridge) bridge_.QueueAd(a);
    // A prefix test: "Mobile (Motorrad)" matches, "AutoScout24 (Moto)" does not. It decides
    // whether path is used as a listing id or appended to kSite.
    const bool mobile = std::string(c.market).rfind("Mobile", 0) == 0;
    const std::vector<ParkdeckCarContainerPtr> entries = {
        mobile ? Entry(c.market, "https://suchen.mobile.de/x", c.path) : Entry(c.market, std::string(kSite) + c.path)};
    ParkdeckUpdateRun run(std::make_shared<ParkdeckOfferReaders>(2000), nullptr);
    ASSERT_TRUE(run.Start(entries, {})) << c.what;
    ASSERT_TRUE(run.Join(std::chrono::seconds(60))) << c.what;
    EXPECT_EQ(entries[0]->Status, c.status) << c.what;
    // Only an offer that is online takes new values; the vehicle record the
    // commands get carries the current ones.
    EXPECT_EQ(entries[0]->vehicle.Preis.str(), entries[0]->PreisAktuell) << c.what;
    if (std::string(c.status) != "Bestand") EXPECT_EQ(entries[0]->PreisAktuell, "13.000 €") << c.what;
  }
}

}  // namespace
