// The AutoScout24 search threads end to end: result pages served by a local
// server (reached through the transport's redirect table for the AutoScout24
// host), hits recorded as the main window would receive them.
#include "search/AutoscoutSearch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "agents/AgentSearchThread.h"
#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/HitText.h"
#include "core/Logger.h"
#include "core/MarketHosts.h"
#include "platform/Clock.h"
#include "platform/FsPath.h"
#include "platform/HttpRedirect.h"
#include "platform/Sleeper.h"
#include "search/MotoscoutSearch.h"
#include "search/Vehicle.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "support/TestSleepers.h"
#include "AutoscoutPageFixture.h"
#include "SearchThreadTestSupport.h"

namespace {

using namespace std::chrono_literals;

// The path ends in "page=" so a test appends the page number. The agent's start address and the
// server's routes are both built from it, so they have to change together.
constexpr const char* kPath = "/lst/bmw?sort=age&page=";

// Runs a real search thread against the local server. Member order matters: redirect needs
// srv.Origin(), so srv comes first, and the sleeper and clock stand before the scopes that install
// them. Threads is declared last and therefore destroyed first, while the agent, receiver, clock
// and server that a search thread uses still exist.
class AutoscoutSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no thread is launched without
    // its folders. Two tests later read the run log back from the logs folder.
    ASSERT_TRUE(CreateDataFolders());
    agent->ID = "AGENTABCDE";
    agent->Agentname = "BMW";
    agent->Boerse = "AutoScout24";
    agent->startDelay = 0;
    // The address names the real market host; the redirect member turns it into the local server's
    // origin, so the thread works on the same kind of URL as in the program.
    agent->searchUrl = "https://" + GetMarketHosts().autoscout + kPath + "1";
    // The agent holds a plain pointer to the receiver, which therefore has to outlive the threads
    // that report to it.
    agent->ownerWindow.store(&receiver);
  }
  void TearDown() override {
    // Stopping comes before the settings are put back: after a failed assertion a thread may still
    // be running, and it must not read theConfig while these lines write to it.
    threads.StopAll(10s);
    theConfig.erste_runde = saved.erste_runde;
    theConfig.abortIfTooMuchVehicles = saved.abortIfTooMuchVehicles;
    theConfig.ReadAutoscoutInventory = saved.ReadAutoscoutInventory;
    // Of the ignore settings just this field is restored, although the whole struct was copied. A
    // test that changes another one has to put it back itself or extend this list.
    theConfig.ignore.IgnoreMissingDistance = saved.ignore.IgnoreMissingDistance;
  }

  // Runs the procedure on the agent's search thread until it has ended.
  void RunToEnd(SearchProcedure procedure, SearchThreadProcedure function) {
    // A fatal assertion in a helper leaves the helper, not the test that called it, so the checks
    // after RunToEnd still run and may report follow-on failures.
    ASSERT_TRUE(threads.Launch(agent, procedure, function));
    WaitForEnd();
  }
  // Polls with the real steady clock and a real sleep, independent of the fake clock and the
  // installed sleeper. Pauses in the search thread therefore have to pass without real time, or
  // the 60 second limit is reached.
  void WaitForEnd() {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (threads.LivingCount() > 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(1ms);
    ASSERT_EQ(threads.LivingCount(), 0) << "the search thread did not end";
  }
  // Returns the targets, query included, in the order the server recorded them, so a test can
  // compare the sequence of pages and not just their number.
  std::vector<std::string> RequestTargets() const {
    std::vector<std::string> targets;
    for (const RecordedRequest& r : srv.Requests()) targets.push_back(r.target);
    return targets;
  }

  // The initialisers read theConfig while the fixture is being constructed, before SetUp and the
  // test body, so they hold the values from before the test's own changes.
  struct Saved {
    int erste_runde = theConfig.erste_runde;
    bool abortIfTooMuchVehicles = theConfig.abortIfTooMuchVehicles;
    bool ReadAutoscoutInventory = theConfig.ReadAutoscoutInventory;
    IgnoreConfig ignore = theConfig.ignore;
  } saved;
  ScopedDataDir data;
  TestHttpServer srv;
  ScopedHttpRedirects redirect{"https://" + GetMarketHosts().autoscout + "=" + srv.Origin()};
  InstantSleeper instant;
  // Default for tests that don't care about pauses. Tests that measure or hold a pause install
  // their own sleeper on top for the length of their body.
  ScopedSleeper scopedSleeper{&instant};
  FakeClock clock{1700000000};
  ScopedClock scopedClock{&clock};
  RecordingReceiver receiver;
  std::shared_ptr<suchparameter> agent = std::make_shared<suchparameter>();
  AgentSearchThreads threads{nullptr};
};

// Starts from the fixture's default listing, sets the id and lets the caller alter single fields.
// The test of change is needed because calling an empty std::function throws.
CarListingFields Car(std::string id, std::function<void(CarListingFields&)> change = {}) {
  CarListingFields f;
  f.id = std::move(id);
  if (change) change(f);
  return f;
}

// Joins chosen values in a fixed order, which the golden strings below repeat. A tag with an empty
// value still shows up, such as "kraftstoff=;", so a lost value is visible in the comparison.
std::string HitSummary(const std::string& hit) {
  std::string s;
  for (const char* tag : {"treffer", "autoname", "autopreis", "autoez", "autokilometer", "autoleistung", "autoort",
                          "kraftstoff", "getriebeart", "autoid", "agentid", "autoboerse", "source", "privat"})
    s += std::string(tag) + "=" + ReadHitValue(hit, tag) + ";";
  return s;
}

// Three pages hold five distinct listings, but three hits are expected: a1, d1 and e1. a1 stands
// on pages 1 and 2 and is read again at the end, yet is reported once; m1 and b2b1 carry links to
// other hosts and are not reported.
TEST_F(AutoscoutSearchTest, CarSearchReadsEveryPageThenTheFirstOnceMoreAndEnds) {
  const MarketHosts hosts;
  const std::string a = CarListing(Car("a1"));
  const std::string mobile = CarListing(Car("m1", [&](auto& f) { f.extra = "<a href=\"https://suchen." + hosts.mobileDomain + "/x\">"; }));
  const std::string b2b = CarListing(Car("b2b1", [&](auto& f) { f.extra = "<a href=\"https://" + hosts.autoscoutB2b + "/o\">"; }));
  // Varies the optional fields: an empty version leaves the bare name, seller "p" becomes
  // privat=Ja, fuel "b" becomes Benzin, and a registration without a month gives an empty autoez.
  const std::string d = CarListing(Car("d1", [](auto& f) {
    f.name = "BMW 118i";
    f.version = "";
    f.seller = "p";
    f.registration = "2019";
    f.fuel = "b";
  }));
  // The fuel placeholder "-/-" becomes an empty value, country and address are joined to "A-1010
  // Wien", and the price, a UTF-8 euro sign followed by " 45.900,-", is reduced to 45900.
  const std::string e = CarListing(Car("e1", [](auto& f) {
    f.name = "BMW X5";
    f.fuel = "-/-";
    f.address = "1010 Wien";
    f.country = "A";
    f.price = "\xE2\x82\xAC 45.900,-";
  }));
  // The last argument of CarResultPage marks the final page. It is false for pages 1 and 2 and
  // true for page 3, which is why the thread asks for three pages and no fourth.
  srv.On(std::string(kPath) + "1", TestHttpResponse::Text(CarResultPage("5", {a, mobile, b2b}, false), "text/html"));
  srv.On(std::string(kPath) + "2", TestHttpResponse::Text(CarResultPage("5", {a, d}, false), "text/html"));
  srv.On(std::string(kPath) + "3", TestHttpResponse::Text(CarResultPage("5", {e}, true), "text/html"));

  RunToEnd(SearchProcedure::Autoscout, SuchAutoscout);

  // The fourth request is page 1 again: after the last page the thread goes back to the start once
  // and then ends without a command.
  EXPECT_EQ(RequestTargets(), (std::vector<std::string>{std::string(kPath) + "1", std::string(kPath) + "2",
                                                        std::string(kPath) + "3", std::string(kPath) + "1"}));
  for (const RecordedRequest& r : srv.Requests()) EXPECT_EQ(r.Header("User-Agent"), kAutoscoutUserAgent);
  std::vector<std::string> got;
  for (const std::string& hit : receiver.Hits()) got.push_back(HitSummary(hit));
  const std::vector<std::string> golden = {
      "treffer=bestand;autoname=BMW 320d Touring;autopreis=12500;autoez=03/19;autokilometer=12500 km;"
      "autoleistung=110 kW;autoort=D-80331 München;kraftstoff=Diesel;getriebeart=Automatik;autoid=a1;"
      "agentid=AGENTABCDE;autoboerse=AutoScout24;source=AutoScout24;privat=Nein;",
      "treffer=bestand;autoname=BMW 118i;autopreis=12500;autoez=;autokilometer=12500 km;"
      "autoleistung=110 kW;autoort=D-80331 München;kraftstoff=Benzin;getriebeart=Automatik;autoid=d1;"
      "agentid=AGENTABCDE;autoboerse=AutoScout24;source=AutoScout24;privat=Ja;",
      "treffer=bestand;autoname=BMW X5 Touring;autopreis=45900;autoez=03/19;autokilometer=12500 km;"
      "autoleistung=110 kW;autoort=A-1010 Wien;kraftstoff=;getriebeart=Automatik;autoid=e1;"
      "agentid=AGENTABCDE;autoboerse=AutoScout24;source=AutoScout24;privat=Nein;",
  };
  EXPECT_EQ(got, golden);
  // The Mobile cross-listing is known to the agent but never sent.
  const auto seen = agent->GetStockIds();
  EXPECT_NE(std::find(seen.begin(), seen.end(), "m1"), seen.end());
  // State 2 is what the car thread leaves when it ends by itself, here after success and in later
  // tests after failures. The other tests expect 4 after a Break, 5 when the agent is switched off
  // and 6 when there are too many results but the agent stays on.
  EXPECT_EQ(agent->state.load(), 2);
  EXPECT_EQ(agent->started.load(), 1);
  EXPECT_EQ(agent->firstRoundDone.load(), 1);
  EXPECT_EQ(agent->command.load(), AgentCommand::None);
  EXPECT_EQ(agent->GetTotalsText(), "Totals: 5 \nPages Total: 4\nBestand gelesen");
}

// The result page announces 501 vehicles. The thread stops after this one request and reports
// nothing, although the page does hold a listing. The setting decides whether the agent also gets
// switched off.
TEST_F(AutoscoutSearchTest, TooManyResultsEndTheCarSearch) {
  srv.On(std::string(kPath) + "1", TestHttpResponse::Text(CarResultPage("501", {CarListing({})}, true)));
  // The order of the cases matters: the run with abort set leaves Agentaktiv at 0 and the loop
  // does not set it back, so the case that expects 1 has to come first.
  struct Case {
    bool abort;
    int state;
    unsigned char active;
  } cases[] = {{false, 6, 1}, {true, 5, 0}};
  for (const Case& c : cases) {
    theConfig.abortIfTooMuchVehicles = c.abort;
    agent->state.store(0);
    // Empties the request list but leaves the route in place, so the count of one below belongs to
    // this run alone.
    srv.ClearRequests();
    RunToEnd(SearchProcedure::Autoscout, SuchAutoscout);
    EXPECT_EQ(agent->state.load(), c.state) << c.abort;
    EXPECT_EQ(agent->Agentaktiv.load(), c.active) << c.abort;
    EXPECT_EQ(srv.RequestCount(), 1u);
    EXPECT_TRUE(receiver.Hits().empty());
  }
  // The motorbike thread switched off ends at once.
  agent->Boerse = "AutoScout24 (Moto)";
  agent->state.store(0);
  // The last car case switched the agent off, so it is switched on again here; otherwise the 0
  // expected below would prove nothing. abortIfTooMuchVehicles is still true from that case.
  agent->Agentaktiv.store(1);
  srv.ClearRequests();
  RunToEnd(SearchProcedure::ScoutMaster, SuchScoutMaster);
  EXPECT_EQ(agent->state.load(), 5);
  EXPECT_EQ(agent->Agentaktiv.load(), 0);
  EXPECT_EQ(srv.RequestCount(), 1u);
}

// Fifteen requests have fourteen pauses between them, which add up to 2715 seconds. WaitForEnd
// allows 60, so the test works only because the pauses pass on the fake clock.
TEST_F(AutoscoutSearchTest, FailingServerIsAskedFifteenTimesWithGrowingPauses) {
  // Replaces the fixture's instant sleeper for this test and works on the same fake clock, so that
  // the length of the pauses can be checked.
  ClockSleeper sleeper(clock);
  ScopedSleeper scoped(&sleeper);
  RequestTimes times;
  srv.OnRequest([&](const RecordedRequest&) {
    times.Record();
    return TestHttpResponse::Status(503, "busy");
  });

  RunToEnd(SearchProcedure::Autoscout, SuchAutoscout);

  // The pause doubles from 5000 up to 160000 ms; the next step would be 320000 and is cut to
  // 300000, where it stays for the remaining eight.
  EXPECT_EQ(times.Pauses(), (std::vector<std::uint64_t>{5000, 10000, 20000, 40000, 80000, 160000, 300000, 300000, 300000,
                                                300000, 300000, 300000, 300000, 300000}));
  // The state is the same 2 as after a successful search, so the status text is what tells the two
  // apart. Its totals stay empty because no result page was ever read.
  EXPECT_EQ(agent->state.load(), 2);
  EXPECT_EQ(agent->GetTotalsText(),
            "Totals: \nPages Total: 16\nAbgeschaltet: Anfrage fehlgeschlagen: Server: Fehler 503");
}

// The motorbike thread gets a 503 and starts to pause. Break has to wake it from that pause, shown
// by a single request, state 4 and a command that is back at None.
TEST_F(AutoscoutSearchTest, BreakEndsTheMotorbikeBackOffWithoutWaitingItOut) {
  GateSleeper gate;
  ScopedSleeper scoped(&gate);
  agent->Boerse = "AutoScout24 (Moto)";
  srv.OnRequest([](const RecordedRequest&) { return TestHttpResponse::Status(503); });
  ASSERT_TRUE(threads.Launch(agent, SearchProcedure::ScoutMaster, SuchScoutMaster));
  ASSERT_TRUE(srv.WaitForRequests(1, 10s));
  // A request seen by the server does not mean that the thread has reached its pause yet. Waiting
  // for the sleeper makes sure that Break arrives during the pause and not before it.
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (gate.Sleeping() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(gate.Sleeping(), 1) << "the thread pauses after the failed request";
  threads.SendCommand(*agent, AgentCommand::Break);  // no Tick: the pause never runs out
  // The gate is a local object, so the thread has to be gone before the test body returns.
  WaitForEnd();
  EXPECT_EQ(srv.RequestCount(), 1u);
  EXPECT_EQ(agent->state.load(), 4);
  EXPECT_EQ(agent->command.load(), AgentCommand::None);
}

// In the first pass g1 is reported as stock (bestand) and g2 is filtered out. In the second, g1 is
// already known, g3 is reported as new (neu) and r1 is filtered out.
TEST_F(AutoscoutSearchTest, MotorbikeHitsAreNewFromTheSecondPassAndNeedEveryModelTerm) {
  agent->Boerse = "AutoScout24 (Moto)";
  // The comma separates two terms and "#" makes blanks count. "R1200GS" therefore lacks "R 1200",
  // and "R 1200 RT" lacks "GS".
  agent->Variante = "#R 1200,GS";
  // Clears the version so that the title consists of the given name alone and no default text can
  // influence the model filter.
  auto bike = [](std::string id, std::string name) {
    return CarListing(Car(std::move(id), [&](auto& f) {
      f.name = name;
      f.version = "";
    }));
  };
  // Both pages are marked as the last one, so a pass is a single request and the second request
  // already belongs to the second pass.
  const std::string first = CarResultPage("3", {bike("g1", "BMW R 1200 GS"), bike("g2", "BMW R1200GS")}, true);
  const std::string second = CarResultPage(
      "3", {bike("g1", "BMW R 1200 GS"), bike("g3", "BMW R 1200 GS Adventure"), bike("r1", "BMW R 1200 RT")}, true);
  std::atomic<int> requests{0};
  srv.OnRequest([&](const RecordedRequest&) {
    // The command is set while the answer is still being made, so it is in place before the thread
    // gets the page. g3 among the hits shows that the page is nevertheless evaluated before the
    // thread stops.
    if (++requests == 2) agent->command.store(AgentCommand::Break);  // read this page, then stop
    return TestHttpResponse::Text(requests == 1 ? first : second);
  });

  RunToEnd(SearchProcedure::ScoutMaster, SuchScoutMaster);

  std::vector<std::string> got;
  for (const std::string& hit : receiver.Hits())
    got.push_back(ReadHitValue(hit, "autoid") + " " + ReadHitValue(hit, "treffer"));
  EXPECT_EQ(got, (std::vector<std::string>{"g1 bestand", "g3 neu"}));
  EXPECT_EQ(agent->state.load(), 4);
  EXPECT_NE(agent->GetTotalsText().find("\nBestand gelesen"), std::string::npos);
}

// Feeds the car reader three broken bodies: noise, a page that breaks off inside its first
// listing, and an empty one. None may yield a hit or keep the thread from ending.
TEST_F(AutoscoutSearchTest, GarbagePagesGiveNoHit) {
  const std::string noise = NoisePage(24);
  const std::string whole = CarResultPage("2", {CarListing({})}, true);
  // Keeps 100 characters from the start of the first listing element, so the listing begins but is
  // not complete.
  const std::string cut = whole.substr(0, whole.find("<article class=\"ListItem") + 100);
  for (const std::string& page : {noise, cut, std::string()}) {
    srv.On(std::string(kPath) + "1", TestHttpResponse::Text(page));
    // The same agent runs three times, so its round count is set back before each launch.
    agent->roundCount.store(0);
    RunToEnd(SearchProcedure::Autoscout, SuchAutoscout);
    EXPECT_TRUE(receiver.Hits().empty());
    EXPECT_EQ(agent->state.load(), 2);
  }
}

// The first page holds 80 listings, so page 2 is requested; that one holds 79, so the thread
// returns to page 1 instead of asking for page 3.
TEST_F(AutoscoutSearchTest, MotoscoutListThreadReadsOnWhileAPageHoldsEightyListings) {
  agent->Boerse = "AutoScout24 (Moto)";
  // Numbers the listings from first upwards. Page 1 gets the ids 1 to 80 and page 2 gets 1000 to
  // 1078, so no listing counts as already known when page 2 is read.
  auto page = [](int first, int count) {
    std::vector<std::string> listings;
    for (int i = 0; i < count; ++i) {
      MotoListingFields f;
      f.id = std::to_string(first + i);
      listings.push_back(MotoListing(f));
    }
    return MotoListPage(count, listings);
  };
  std::atomic<int> requests{0};
  srv.OnRequest([&](const RecordedRequest& r) {
    // The third request is the start of the second pass. Break ends the thread there, and the 80
    // listings served again add no hits.
    if (++requests == 3) agent->command.store(AgentCommand::Break);
    return TestHttpResponse::Text(r.query.find("page=2") != std::string::npos ? page(1000, 79) : page(1, 80));
  });

  // The list thread runs under the same ScoutMaster procedure as the motorbike search; the lambda
  // gives it the signature that Launch takes.
  RunToEnd(SearchProcedure::ScoutMaster, [](AgentSearchThread& t) { SuchMotoscout(t); });

  EXPECT_EQ(RequestTargets(), (std::vector<std::string>{std::string(kPath) + "1", std::string(kPath) + "2",
                                                        std::string(kPath) + "1"}));
  const auto hits = receiver.Hits();
  // 80 plus 79 listings, each reported once. The assertion is fatal because the lines below read
  // the first hit.
  ASSERT_EQ(hits.size(), 159u);
  EXPECT_EQ(ReadHitValue(hits[0], "autoname"), "BMW R 1200 GS Adventure");
  EXPECT_EQ(ReadHitValue(hits[0], "autoort"), "D-80331 München");
  EXPECT_EQ(ReadHitValue(hits[0], "autoez"), "05/14");
  EXPECT_EQ(ReadHitValue(hits[0], "treffer"), "bestand");
  EXPECT_EQ(agent->state.load(), 4);
  EXPECT_EQ(agent->command.load(), AgentCommand::None);
}

TEST_F(AutoscoutSearchTest, MotoscoutTooManyResultsSwitchTheAgentOff) {
  theConfig.abortIfTooMuchVehicles = true;
  agent->Boerse = "AutoScout24 (Moto)";
  // The page announces 400 vehicles but carries one listing, so it is the announced total that
  // ends the search, not the number of listings read.
  srv.On(std::string(kPath) + "1", TestHttpResponse::Text(MotoListPage(400, {MotoListing({})})));
  RunToEnd(SearchProcedure::ScoutMaster, [](AgentSearchThread& t) { SuchMotoscout(t); });
  EXPECT_EQ(agent->state.load(), 5);
  EXPECT_EQ(agent->Agentaktiv.load(), 0);
  EXPECT_TRUE(receiver.Hits().empty());
}

// A page the readers do not recognise (here one whose listings lost their
// "/angebote/" link) is a failed read in each AutoScout24 thread: the status
// text says so, the run log names agent and URL, the thread pauses as after a
// failed request and asks for the first page again instead of page 2.
TEST_F(AutoscoutSearchTest, UnreadablePageIsAFailedReadAndStopsThePass) {
  std::string changed = CarListing(Car("x1"));
  // 10 is the length of "/angebote/", so exactly the link prefix is swapped and the rest of the
  // listing stays intact.
  changed.replace(changed.find("/angebote/"), 10, "/offers/");
  const std::string carPage = CarResultPage("5", {changed}, false);
  // Announces five vehicles, but its only item has nothing except an id, so the list reader cannot
  // make a listing of it.
  const std::string motoPage = "<script>var totalCount = 5;var items = [{\"id\":4711}];</script>";
  struct Case {
    const char* name;
    const char* marketKey;
    SearchProcedure procedure;
    SearchThreadProcedure function;
    std::string page;
  };
  const std::vector<Case> cases = {
      {"cars", "AutoScout24", SearchProcedure::Autoscout, SuchAutoscout, carPage},
      {"motorbikes", "AutoScout24 (Moto)", SearchProcedure::ScoutMaster, SuchScoutMaster, carPage},
      {"motorbike list", "AutoScout24 (Moto)", SearchProcedure::ScoutMaster,
       [](AgentSearchThread& t) { SuchMotoscout(t); }, motoPage},
  };
  ClockSleeper sleeper(clock);
  ScopedSleeper scoped(&sleeper);
  for (const Case& c : cases) {
    // A fresh agent for each case, so that status text, command and known listings of the previous
    // thread cannot carry over into the checks.
    agent = std::make_shared<suchparameter>();
    agent->ID = "AGENTUNREA";
    agent->Agentname = "Unlesbar";
    agent->Boerse = c.marketKey;
    agent->startDelay = 0;
    agent->searchUrl = "https://" + GetMarketHosts().autoscout + kPath + "1";
    agent->ownerWindow.store(&receiver);
    srv.ClearRequests();
    RequestTimes times;
    const std::string page = c.page;
    // The page is copied into the handler, while times and agent are captured by reference. That
    // holds because RunToEnd waits for the thread before the loop variables go out of scope.
    srv.OnRequest([&, page](const RecordedRequest&) {
      // The third request sets Break, which leaves two pauses to compare: 5000 and 10000 ms. The
      // motorbike threads would otherwise go on asking.
      if (times.Record() == 3) agent->command.store(AgentCommand::Break);
      return TestHttpResponse::Text(page, "text/html");
    });
    RunToEnd(c.procedure, c.function);

    // The car page is not marked as the last one, so a thread that accepted it would go on to page
    // 2. Three requests for page 1 show that the pass was dropped.
    EXPECT_EQ(RequestTargets(), (std::vector<std::string>(3, std::string(kPath) + "1"))) << c.name;
    EXPECT_EQ(times.Pauses(), (std::vector<std::uint64_t>{5000, 10000})) << c.name << ": paused as after failures";
    EXPECT_NE(agent->GetTotalsText().find("Ergebnisseite nicht lesbar"), std::string::npos) << c.name;
    // "Bestand gelesen" would claim that the stock was read completely, which must not appear
    // after a pass that failed.
    EXPECT_EQ(agent->GetTotalsText().find("Bestand gelesen"), std::string::npos) << c.name;
    EXPECT_TRUE(receiver.Hits().empty()) << c.name;
    const std::string log = ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName());
    EXPECT_NE(log.find("Ergebnisseite nicht lesbar: Unlesbar (" + std::string(c.marketKey) + ") " + agent->searchUrl),
              std::string::npos)
        << c.name;
  }
}

// A proxy that refuses the login: the agent's status and the run log name
// the reason once, however often the thread tries again; the car thread
// that gives up keeps it in its status.
TEST_F(AutoscoutSearchTest, AProxyRefusingTheLoginIsSaidOnceWithItsReason) {
  struct Case {
    const char* name;
    const char* marketKey;
    SearchProcedure procedure;
    SearchThreadProcedure function;
    const char* status;  // the car thread ends by itself after its 15 fetches
  };
  const std::vector<Case> cases = {
      {"cars", "AutoScout24", SearchProcedure::Autoscout, SuchAutoscout,
       "Totals: \nPages Total: 16\nAbgeschaltet: Anfrage fehlgeschlagen: Proxy: Anmeldung abgelehnt"},
      {"motorbikes", "AutoScout24 (Moto)", SearchProcedure::ScoutMaster, SuchScoutMaster,
       "Anfrage fehlgeschlagen: Proxy: Anmeldung abgelehnt"},
      {"motorbike list", "AutoScout24 (Moto)", SearchProcedure::ScoutMaster,
       [](AgentSearchThread& t) { SuchMotoscout(t); }, "Anfrage fehlgeschlagen: Proxy: Anmeldung abgelehnt"},
  };
  ClockSleeper sleeper(clock);
  ScopedSleeper scoped(&sleeper);
  // While this object lives, requests end at the refusing proxy. Its server therefore counts the
  // attempts, and the fixture's own server has to stay at zero.
  ScopedRefusingProxy proxy;
  for (const Case& c : cases) {
    agent = std::make_shared<suchparameter>();
    agent->ID = "AGENTPROXY";
    // The name differs per case because the cases share one run log; with a common name, the lines
    // of both motorbike cases would be counted together.
    agent->Agentname = std::string("Proxy ") + c.name;
    agent->Boerse = c.marketKey;
    agent->startDelay = 0;
    agent->searchUrl = "https://" + GetMarketHosts().autoscout + kPath + "1";
    agent->ownerWindow.store(&receiver);
    proxy.Server().ClearRequests();
    ASSERT_TRUE(threads.Launch(agent, c.procedure, c.function)) << c.name;
    // Four requests mean that the login was refused at least three times before, so a count of one
    // in the log really shows that repeats are not logged again.
    ASSERT_TRUE(proxy.Server().WaitForRequests(4, 20s)) << c.name;
    // The motorbike threads have to be told to stop, whereas the car thread is left to use up its
    // fetches so that its final status can be checked. This is why Launch and WaitForEnd are
    // called separately here.
    if (c.procedure != SearchProcedure::Autoscout) threads.SendCommand(*agent, AgentCommand::Break);
    WaitForEnd();

    EXPECT_EQ(srv.RequestCount(), 0u) << c.name << ": nothing passed the proxy";
    EXPECT_EQ(agent->GetTotalsText(), c.status) << c.name;
    EXPECT_TRUE(receiver.Hits().empty()) << c.name;
    const std::string log = ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName());
    EXPECT_EQ(CountOf(log, "Anfrage fehlgeschlagen: Proxy: Anmeldung abgelehnt: " + agent->Agentname + " (" +
                               c.marketKey + ") " + agent->searchUrl),
              1u)
        << c.name;
  }
}

// The car thread gives up after its 15 fetches and keeps saying why.
TEST_F(AutoscoutSearchTest, CarThreadEndsOnUnreadablePagesNamingThem) {
  // Successful answers with an empty body: the request itself works, so the limit of fifteen is
  // reached through unreadable pages and not through server errors.
  srv.OnRequest([](const RecordedRequest&) { return TestHttpResponse::Text("", "text/html"); });
  RunToEnd(SearchProcedure::Autoscout, SuchAutoscout);
  EXPECT_EQ(srv.RequestCount(), 15u);
  EXPECT_EQ(agent->GetTotalsText(), "Totals: \nPages Total: 16\nAbgeschaltet: Ergebnisseite nicht lesbar");
}

// ---- Filters ----

TEST(AutoscoutListingFilters, ModelTextNeedsEveryTerm) {
  // Without "#", blanks and case are ignored: "gs adv" is found as "gsadv" in
  // "bmwr1200gsadventure". With "#", case is still ignored but blanks have to match. An empty
  // model text lets every title pass.
  struct Case {
    const char* modelText;
    const char* title;
    bool valid;
  } cases[] = {
      {"#R 1200,GS", " BMW R 1200 GS Adventure", true},
      {"#R 1200,GS", " BMW R1200GS", false},
      {"#R 1200,GS", " BMW R 1200 RT", false},
      {"gs adv", " BMW R 1200 GS Adventure", true},  // blanks never count without "#"
      {"#r 1200", " bmw r 1200 gs", true},
      {"", " anything", true},
  };
  for (const Case& c : cases) {
    suchparameter agent;
    agent.Variante = c.modelText;
    Vehicle v;
    v.modelDescription = c.title;
    CheckListingModelText(v, agent);
    EXPECT_EQ(v.valid, c.valid ? 1 : 0) << c.modelText << " / " << c.title;
  }
}

// Price, mileage and registration limits apply together; power has none. An empty mileage passes
// despite its upper limit, and a bare "2019" passes although "01/19" is refused, because a year
// without a month is not held against the December 2018 limit.
TEST(AutoscoutListingFilters, RangesAndRegistration) {
  suchparameter agent;
  agent.genauPreisvon = 10000;
  agent.genauPreisbis = 20000;
  agent.genaukmbis = 50000;
  agent.EZvon = "2015";
  agent.ezVonMonth = "6";
  agent.EZbis = "2018";
  agent.ezBisMonth = "12";
  struct Case {
    const char* price;
    const char* mileage;
    const char* registration;
    bool valid;
  } cases[] = {
      {"12500", "12500", "06/15", true}, {"9999", "12500", "06/15", false}, {"20001", "0", "06/15", false},
      {"12500", "50001", "06/15", false}, {"12500", "", "05/15", false},   {"12500", "", "12/18", true},
      {"12500", "", "01/19", false},      {"12500", "", "2019", true},     {"", "", "", false},
  };
  for (const Case& c : cases) {
    Vehicle v;
    v.price = c.price;
    v.mileage = c.mileage;
    v.firstRegistration = c.registration;
    // The five checks run on the same vehicle, so a refusal has to survive the later ones: a price
    // of 9999 clears valid, and the fitting registration must not set it again.
    CheckListingPriceRange(v, agent);
    CheckListingPowerRange(v, agent);
    CheckListingMileageRange(v, agent);
    CheckListingRegistrationFrom(v, agent);
    CheckListingRegistrationTo(v, agent);
    EXPECT_EQ(v.valid, c.valid ? 1 : 0) << c.price << " " << c.mileage << " " << c.registration;
  }
}

// Both ends of the price, power and mileage ranges and of the first
// registration: on the bound is inside, one step beyond is outside.
TEST(AutoscoutListingFilters, EveryBoundIsInside) {
  using Check = void (*)(Vehicle&, const suchparameter&);
  // Each row sets a single bound on an otherwise empty agent and names the vehicle field it
  // concerns through a member pointer, so a failure points to one check and one end of its range.
  const struct {
    const char* name;
    Check check;
    void (*agent)(suchparameter&);
    std::string Vehicle::*field;
    const char* onBound;
    const char* beyond;
  } cases[] = {
      {"price from", CheckListingPriceRange, [](suchparameter& a) { a.genauPreisvon = 10000; }, &Vehicle::price,
       "10000", "9999"},
      {"price to", CheckListingPriceRange, [](suchparameter& a) { a.genauPreisbis = 20000; }, &Vehicle::price,
       "20000", "20001"},
      {"power from", CheckListingPowerRange, [](suchparameter& a) { a.genaukwvon = 75; }, &Vehicle::power, "75",
       "74"},
      {"power to", CheckListingPowerRange, [](suchparameter& a) { a.genaukwbis = 110; }, &Vehicle::power, "110",
       "111"},
      {"mileage from", CheckListingMileageRange, [](suchparameter& a) { a.genaukmvon = 20000; },
       &Vehicle::mileage, "20000", "19999"},
      {"mileage to", CheckListingMileageRange, [](suchparameter& a) { a.genaukmbis = 50000; }, &Vehicle::mileage,
       "50000", "50001"},
      {"registration from", CheckListingRegistrationFrom,
       [](suchparameter& a) { a.EZvon = "2015"; a.ezVonMonth = "6"; }, &Vehicle::firstRegistration, "06/15",
       "05/15"},
      {"registration to", CheckListingRegistrationTo,
       [](suchparameter& a) { a.EZbis = "2018"; a.ezBisMonth = "3"; }, &Vehicle::firstRegistration, "03/18",
       "04/18"},
  };
  for (const auto& c : cases) {
    suchparameter agent;
    c.agent(agent);
    Vehicle on;
    on.*c.field = c.onBound;
    c.check(on, agent);
    EXPECT_EQ(on.valid, 1) << c.name << " " << c.onBound;
    // A second vehicle is used so that the result for the outside value does not depend on what
    // the first check left behind.
    Vehicle off;
    off.*c.field = c.beyond;
    c.check(off, agent);
    EXPECT_EQ(off.valid, 0) << c.name << " " << c.beyond;
  }
}

// A German listing without a known distance is kept out unless the setting
// IgnoreMissingDistance lets it in; a foreign one is never kept out.
TEST(AutoscoutListingFilters, MissingDistanceFollowsTheSetting) {
  // This test has no fixture to restore the setting, so it does so itself. The checks in the loop
  // are non-fatal, so the last line is reached even when one fails.
  const bool saved = theConfig.ignore.IgnoreMissingDistance;
  suchparameter agent;
  agent.PLZ = "80331";
  const struct {
    const char* country;
    bool ignore;
    int valid;
  } cases[] = {{"D", false, 0}, {"D", true, 1}, {"A", false, 1}};
  for (const auto& c : cases) {
    theConfig.ignore.IgnoreMissingDistance = c.ignore;
    Vehicle v;
    v.countryCode = c.country;
    // -1 stands for a distance that is not known.
    v.distance = -1;
    CheckListingDistance(v, agent);
    EXPECT_EQ(v.valid, c.valid) << c.country << " " << c.ignore;
  }
  theConfig.ignore.IgnoreMissingDistance = saved;
}

// After 160000 the doubled value of 320000 is cut to 300000 and stays there. Reset brings the next
// pause back to 5000, so a later failure starts with the short pause again.
TEST(AutoscoutListingFilters, BackOffDoublesUpToFiveMinutes) {
  FetchBackoff backoff;
  std::vector<long long> pauses;
  for (int i = 0; i < 9; ++i) pauses.push_back(backoff.Next().count());
  EXPECT_EQ(pauses, (std::vector<long long>{5000, 10000, 20000, 40000, 80000, 160000, 300000, 300000, 300000}));
  backoff.Reset();
  EXPECT_EQ(backoff.Next().count(), 5000);
}

}  // namespace

// The send guard of the AutoScout24 car thread: an agent that is switched off,
// or that an edit has replaced (id "000"), records the listings it reads but
// sends no hit.
TEST_F(AutoscoutSearchTest, SwitchedOffOrReplacedAgentSendsNoHit) {
  srv.On(std::string(kPath) + "1", TestHttpResponse::Text(CarResultPage("1", {CarListing(Car("a1"))}, true), "text/html"));
  const struct {
    const char* id;
    unsigned char active;
    std::size_t hits;
  } cases[] = {{"AGENTONNNN", 1, 1}, {"AGENTOFFFF", 0, 0}, {"000", 1, 0}};
  for (const auto& c : cases) {
    // The receiver keeps its hits across the cases, so the number is taken as a difference: the
    // first case adds one and the other two add none.
    const std::size_t before = receiver.Hits().size();
    // A new agent does not know a1 yet. With the first agent reused, a missing hit could also come
    // from the listing being known already.
    agent = std::make_shared<suchparameter>();
    agent->ID = c.id;
    agent->Boerse = "AutoScout24";
    agent->startDelay = 0;
    agent->searchUrl = "https://" + GetMarketHosts().autoscout + kPath + "1";
    agent->ownerWindow.store(&receiver);
    agent->Agentaktiv.store(c.active);
    RunToEnd(SearchProcedure::Autoscout, SuchAutoscout);
    EXPECT_EQ(receiver.Hits().size() - before, c.hits) << c.id;
    const auto seen = agent->GetStockIds();
    // The listing has to be in the stock list in all three cases, which shows that the page was
    // read and that just the sending was held back.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "a1"), seen.end()) << c.id;
  }
}
