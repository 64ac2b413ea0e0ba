// The TruckScout24, CaraWorld, Autoanzeigen, Classic Driver and TrucksNL
// search threads end to end: answers served by a local server (reached
// through the transport's redirect table for each marketplace's host), hits
// recorded as the main window would receive them.
#include "search/MarketSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <utility>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "agents/AgentSearchThread.h"
#include "agents/AgentenManager.h"
#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/HitText.h"
#include "core/Logger.h"
#include "core/MarketHosts.h"
#include "platform/Clock.h"
#include "platform/FsPath.h"
#include "platform/HttpRedirect.h"
#include "platform/Sleeper.h"
#include "search/HitTags.h"
#include "search/SearchRun.h"
#include "search/TruckscoutSearch.h"
#include "search/TruckscoutURLCreator.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "support/TestSleepers.h"
#include "MarketPageFixture.h"
#include "SearchThreadTestSupport.h"

namespace {

using namespace std::chrono_literals;

// The agents' addresses and the redirect table both take their host names from here, so a changed
// host cannot send a test to the real site.
const MarketHosts kHosts;
const std::string kTruckSearch = "/main/search/index?sub-category-ids[]=246&main-category-ids[]=7";
// What the thread is expected to request for kTruckSearch: the path becomes ajax-filtered-search
// and is-ci=0 goes in front of the unchanged criteria.
const std::string kTruckAjax = "/main/search/ajax-filtered-search?is-ci=0&sub-category-ids[]=246&main-category-ids[]=7";

// Runs real search threads against a local server, with sleeper, clock, data folder and hit
// receiver replaced. Members are built in the order of declaration: the redirects need the
// server's address, and the threads come after the server, receiver and agent they work with.
class MarketSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDataFolders());
    agent->ID = "AGENTABCDE";
    agent->Agentname = "Test";
    // The receiver stands in for the main window, so it must be set before a thread starts sending
    // hits.
    agent->ownerWindow.store(&receiver);
  }
  void TearDown() override {
    // The threads must end first, while the agent, server and receiver they use still exist. The
    // configuration is shared by the whole test program, so its value is put back afterwards.
    threads.StopAll(10s);
    theConfig.erste_runde = savedFirstRounds;
  }

  // Sets the marketplace and address before the launch, because the thread works from the agent. A
  // failed assertion here only leaves this helper, not the calling test.
  void Start(SearchProcedure procedure, SearchThreadProcedure function, const std::string& marketKey,
             const std::string& url) {
    agent->Boerse = marketKey;
    agent->searchUrl = url;
    ASSERT_TRUE(threads.Launch(agent, procedure, std::move(function)));
  }
  void RunToEnd(SearchProcedure procedure, SearchThreadProcedure function, const std::string& marketKey,
                const std::string& url) {
    Start(procedure, std::move(function), marketKey, url);
    WaitForEnd();
  }
  void WaitForEnd() {
    // Measured on the real clock, since the fake one moves only when a test moves it. The limit
    // turns a hanging thread into a failed test instead of a blocked run.
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (threads.LivingCount() > 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(threads.LivingCount(), 0) << "the search thread did not end";
  }
  // Answers every request with `answer(n)` (n counts from 1); from request
  // `breakAt` on the agent is told "break" while its request is answered.
  void Serve(std::function<std::string(int n, const RecordedRequest&)> answer, int breakAt) {
    // The handler runs after Serve has returned, so answer and breakAt are copied into it. It
    // reads the agent member at the time of each request and thus follows a later NewAgent.
    srv.OnRequest([this, answer, breakAt](const RecordedRequest& r) {
      const int n = ++requests;
      // Stored before the answer leaves, so the thread finds the command when it has this answer.
      // Example: with breakAt 2, the first request is answered normally and the second is the last
      // one.
      if (n >= breakAt) agent->command.store(AgentCommand::Break);
      return TestHttpResponse::Text(answer(n, r), "text/html");
    });
  }
  // A new agent in place of the one before, with the request count anew.
  std::shared_ptr<suchparameter> NewAgent(const std::string& id) {
    // Call this only when the previous thread has ended, because the server's handler uses the
    // same pointer. The receiver keeps its earlier hits, so tests that run several agents compare
    // counts before and after.
    agent = std::make_shared<suchparameter>();
    agent->ID = id;
    agent->ownerWindow.store(&receiver);
    requests = 0;
    srv.ClearRequests();
    return agent;
  }
  // The path and query of each recorded request, in recorded order, without the host.
  std::vector<std::string> Targets() const {
    std::vector<std::string> targets;
    for (const RecordedRequest& r : srv.Requests()) targets.push_back(r.target);
    return targets;
  }
  // One entry per hit, so the vector shows both the number of hits and their order.
  std::vector<std::string> Values(const char* tag) {
    std::vector<std::string> values;
    for (const std::string& hit : receiver.Hits()) values.push_back(ReadHitValue(hit, tag));
    return values;
  }

  int savedFirstRounds = theConfig.erste_runde;
  ScopedDataDir data;
  TestHttpServer srv;
  // Pairs of original and replacement origin, separated by semicolons. TruckScout24 is listed for
  // both schemes because the filtered search uses https and the list pages use http.
  ScopedHttpRedirects redirect{"https://" + kHosts.truckscout + "=" + srv.Origin() + ";http://" + kHosts.truckscout +
                               "=" + srv.Origin() + ";http://" + kHosts.caraworld + "=" + srv.Origin() +
                               ";http://" + kHosts.autoanzeigen + "=" + srv.Origin() + ";https://" +
                               kHosts.classicDriver + "=" + srv.Origin()};
  // The default for all tests here. A test that measures or holds pauses puts its own
  // ScopedSleeper over this one for its scope.
  InstantSleeper instant;
  ScopedSleeper scopedSleeper{&instant};
  FakeClock clock{1700000000};
  ScopedClock scopedClock{&clock};
  RecordingReceiver receiver;
  std::shared_ptr<suchparameter> agent = std::make_shared<suchparameter>();
  AgentSearchThreads threads{nullptr};
  // Atomic because the server's handler counts it while the test's own thread resets it.
  std::atomic<int> requests{0};
};

// The hit holds these values.
void ExpectValues(const std::string& hit, std::initializer_list<std::pair<const char*, std::string>> values) {
  // The tag is added to the message, so a failure in a long list names its element.
  for (const auto& [tag, value] : values) EXPECT_EQ(ReadHitValue(hit, tag), value) << tag;
}

// The hit's elements stand in the list's order, each once.
void ExpectTagsInOrder(const std::string& hit, const HitTagList& tags) {
  // Each search starts where the previous tag was found, so a tag that stands only further forward
  // counts as missing.
  std::size_t at = 0;
  for (const char* tag : tags) {
    const std::size_t found = hit.find("<" + std::string(tag) + ">", at);
    ASSERT_NE(found, std::string::npos) << tag << " in " << hit;
    at = found;
  }
}

// ---- TruckScout24 ----

TEST_F(MarketSearchTest, TruckscoutReadsTwentyPagesAPassAndSendsAChangedPriceAgain) {
  const std::string truckUrl = "https://" + kHosts.truckscout + kTruckSearch;
  Serve(
      [](int n, const RecordedRequest& r) {
        // Only the first page has listings; the others are valid but empty, so every hit comes
        // from the request without a page parameter.
        if (r.query.find("page=") != std::string::npos) return TruckAnswer({});
        // Listing 4711 costs 45.000 on the very first request and 46.000 afterwards, while 4712
        // keeps the default price. The break at request 40 falls on the last page of the second
        // pass.
        return TruckAnswer({TruckListing(With<TruckListingFields>(&TruckListingFields::price, n == 1 ? "45.000" : "46.000")), TruckListing(With<TruckListingFields>(&TruckListingFields::id, "4712"))});
      },
      40);

  RunToEnd(SearchProcedure::Truckscout, SuchTruckscout, "AutoScout24 (LKW)", truckUrl);

  const auto targets = Targets();
  ASSERT_EQ(targets.size(), 40u);
  EXPECT_EQ(targets[0], kTruckAjax);
  EXPECT_EQ(targets[1], kTruckAjax + "&page=2");
  EXPECT_EQ(targets[19], kTruckAjax + "&page=20");
  // Twenty pages make a pass, so the 21st request is the first page again, without a page
  // parameter.
  EXPECT_EQ(targets[20], kTruckAjax);
  EXPECT_EQ(srv.Requests()[0].Header("User-Agent"), kAutoscoutUserAgent);
  // The listing is remembered by id and price together. In the second pass 4711->46.000 is an
  // unknown entry and is sent again, while 4712->45.000 is already known.
  EXPECT_EQ(Values("autoid"), (std::vector<std::string>{"4711->45.000", "4712->45.000", "4711->46.000"}));
  // Hits of the first pass are marked as existing stock and later ones as new, even if only the
  // price changed.
  EXPECT_EQ(Values("treffer"), (std::vector<std::string>{"bestand", "bestand", "neu"}));
  const std::string first = receiver.Hits().at(0);
  ExpectTagsInOrder(first, TruckscoutHitTags());
  // The JSON escapes are gone (03\/2019 reads 03/2019) and the units are cut: "324 kW (441 PS)"
  // gives 324 and "125.000 km" gives 125.000.
  ExpectValues(first, {{"autoname", "MAN TGX 18.440 XLX"},
                       {"autobau", "Sattelzugmaschine"},
                       {"autopreis", "45.000"},
                       {"autoez", "03/2019"},
                       {"autokilometer", "125.000"},
                       {"autoleistung", "324"},
                       {"autofarbe", "Weiß"},
                       {"autoort", "80331 München"},
                       {"autoboerse", "AutoScout24 (LKW)"},
                       {"telefon", ""},
                       {"agentid", "AGENTABCDE"},
                       {"entfernung", ""},
                       {"kraftstoff", "Diesel"},
                       {"emissionc", "Euro 6"},
                       {"getriebeart", "Automatik"},
                       {"eMailsenden", "Nein"},
                       {"autourlid", "https://www.truckscout24.de/angebote/4711"},
                       {"galleryImage", "https://pics.example/4711.jpg"}});
  EXPECT_EQ(agent->state.load(), 4);
  EXPECT_EQ(agent->roundCount.load(), 3);  // the pass "break" ends counts too
}

TEST_F(MarketSearchTest, TruckscoutTakesAtMost21ListingsAndAReplacedAgentSendsNothing) {
  std::vector<std::string> thirty;
  for (int i = 0; i < 30; ++i) thirty.push_back(TruckListing(With<TruckListingFields>(&TruckListingFields::id, std::to_string(100 + i))));
  // The handler refers to the local vector, which works because RunToEnd returns only after the
  // thread has ended. Twenty requests are one full pass.
  Serve([&](int, const RecordedRequest& r) { return r.query.find("page=") == std::string::npos ? TruckAnswer(thirty) : TruckAnswer({}); },
        20);
  RunToEnd(SearchProcedure::Truckscout, SuchTruckscout, "AutoScout24 (SZM)", "https://" + kHosts.truckscout + kTruckSearch);
  // Nine of the thirty listings on the page are left unread.
  EXPECT_EQ(receiver.Hits().size(), 21u);

  // An agent an edit has replaced (id "000") records the listings, sends none.
  auto replaced = NewAgent("000");
  // The handler from above is still installed, and NewAgent has reset the count, so the break
  // again comes at request 20.
  RunToEnd(SearchProcedure::Truckscout, SuchTruckscout, "AutoScout24 (SZM)", "https://" + kHosts.truckscout + kTruckSearch);
  EXPECT_EQ(receiver.Hits().size(), 21u);
  const auto known = replaced->GetStockIds();
  // The stock entry is the agent's id followed by the listing key: "000" and "100->45.000".
  EXPECT_NE(std::find(known.begin(), known.end(), "000100->45.000"), known.end());
}

TEST_F(MarketSearchTest, TruckscoutBacksOffAfterFailedRequests) {
  // This sleeper works on the fake clock, which is what lets the pauses between requests be read
  // off without waiting for them.
  ClockSleeper sleeper(clock);
  ScopedSleeper scoped(&sleeper);
  RequestTimes times;
  srv.OnRequest([&](const RecordedRequest&) {
    // Four requests have three pauses between them, enough to see the waiting time double from 5
    // to 10 to 20 seconds.
    if (times.Record() == 4) agent->command.store(AgentCommand::Break);
    return TestHttpResponse::Status(503, "busy");
  });
  RunToEnd(SearchProcedure::Truckscout, SuchTruckscout, "AutoScout24 (LKW)", "https://" + kHosts.truckscout + kTruckSearch);
  EXPECT_EQ(times.Pauses(), (std::vector<std::uint64_t>{5000, 10000, 20000}));
  EXPECT_EQ(agent->state.load(), 4);
}

// ---- The list-page thread ----

TEST_F(MarketSearchTest, TruckscoutListFollowsNextPageLinksUntilTheLastPage) {
  const std::string first = "/search/ger/list.asp?page=1";
  const std::string second = "/search/ger/list.asp?page=2";
  Serve(
      [&](int, const RecordedRequest& r) {
        // The second page carries the text of a last page along with a link back to page 1, so the
        // third request goes to the first address again.
        if (r.query == "page=2") return TruckListPage({TruckListItem("778")}, ">Seite 1 von 1<" + TruckListPaging(first));
        return TruckListPage({TruckListItem("777")}, TruckListPaging(second));
      },
      3);
  RunToEnd(SearchProcedure::Truckscout, SuchTruckscoutListe, "AutoScout24 (LKW)", "http://" + kHosts.truckscout + first);
  EXPECT_EQ(Targets(), (std::vector<std::string>{first, second, first}));
  EXPECT_EQ(Values("autourlid"), (std::vector<std::string>{"777", "778"}));
  // This reader cuts the price "45.000,-" down to digits, whereas the filtered search keeps the
  // dot in its key.
  EXPECT_EQ(Values("autoid"), (std::vector<std::string>{"777->45000", "778->45000"}));
  // The page holds 125000 without a dot; the thread adds the dot and the unit. The registration
  // below is shortened from 12/2019 to 12/19.
  EXPECT_EQ(Values("autokilometer"), (std::vector<std::string>{"125.000 km", "125.000 km"}));
  EXPECT_EQ(Values("autoez"), (std::vector<std::string>{"12/19", "12/19"}));
  ExpectTagsInOrder(receiver.Hits().at(0), TruckscoutListHitTags());
  EXPECT_EQ(agent->state.load(), 4);
}

TEST_F(MarketSearchTest, TruckscoutListStopsOnAnErrorPageAndCountsEmptyResults) {
  // The break would come only at request 1000, so the thread has to end by itself, on the error
  // page.
  Serve([](int, const RecordedRequest&) { return std::string("<div class=\"message messageError\">Fehler</div>"); },
        1000);
  RunToEnd(SearchProcedure::Truckscout, SuchTruckscoutListe, "AutoScout24 (LKW)", "http://" + kHosts.truckscout + "/search/ger/list.asp?a=1");
  // State 3 marks a failed search, as opposed to 4 after a break. The agent is also switched off.
  EXPECT_EQ(agent->state.load(), 3);
  EXPECT_EQ(agent->Agentaktiv.load(), 0);
  EXPECT_EQ(srv.RequestCount(), 1u);

  // "no result": two passes counted and 15 s paused per page.
  ClockSleeper sleeper(clock);
  ScopedSleeper scoped(&sleeper);
  auto fresh = NewAgent("AGENTFRESH");
  RequestTimes times;
  srv.OnRequest([&](const RecordedRequest&) {
    // Two pages are answered. Each counts two passes, and the one cut short by the break makes
    // five.
    if (times.Record() == 2) fresh->command.store(AgentCommand::Break);
    return TestHttpResponse::Text("Leider wurde kein Ergebnis gefunden");
  });
  RunToEnd(SearchProcedure::Truckscout, SuchTruckscoutListe, "AutoScout24 (LKW)", "http://" + kHosts.truckscout + "/search/ger/list.asp?a=1");
  EXPECT_EQ(times.Pauses(), (std::vector<std::uint64_t>{15000}));
  EXPECT_EQ(fresh->roundCount.load(), 5);  // two a page, and the pass "break" ends
  EXPECT_EQ(fresh->firstRoundDone.load(), 1);
}

// ---- CaraWorld ----

TEST_F(MarketSearchTest, CaraworldWalksThePaginatorAndSendsOnlyNewListings) {
  const std::string first = "/wohnwagen/hobby";
  const std::string second = "/wohnwagen/hobby?seite=2";
  std::vector<std::string> many;
  // Five listings more than the thread takes from one page, each with its own address so that none
  // counts as a duplicate.
  for (int i = 0; i < 25; ++i) many.push_back(CaraListing(With<CaraListingFields>(&CaraListingFields::url, "/w/" + std::to_string(i) + ".html")));
  const std::string privateOne =
      CaraListing(With<CaraListingFields>(&CaraListingFields::url, "/w/p.html", &CaraListingFields::name, "Eriba Troll", &CaraListingFields::registration, "00/0000", &CaraListingFields::place, ""));
  Serve(
      [&](int, const RecordedRequest& r) {
        // Page 2 links to itself. The thread must notice that this leads nowhere new and start the
        // next pass at the first address.
        return r.query == "seite=2" ? CaraPage({privateOne}, second) : CaraPage(many, second);
      },
      4);
  RunToEnd(SearchProcedure::Caraworld, SuchCaraworld, "Caraworld (Wohnwagen und Caravans)",
           "http://" + kHosts.caraworld + first);

  EXPECT_EQ(Targets(), (std::vector<std::string>{first, second, first, second}));
  EXPECT_EQ(srv.Requests()[0].Header("User-Agent"), kPlainUserAgent);
  const auto hits = receiver.Hits();
  ASSERT_EQ(hits.size(), 21u);  // 20 of the 25 on page 1, the private one; nothing new in pass 2
  ExpectTagsInOrder(hits[0], CaraworldHitTags());
  // The key joins the listing's address and its price, since the page offers no separate number.
  ExpectValues(hits[0], {{"autoid", "/w/0.html->12900"},
                         {"autourlid", "/w/0.html"},
                         {"autoname", "Hobby 560 KMFe De Luxe"},
                         {"autopreis", "12900"},
                         {"autoez", "03/2015"},
                         {"autoort", "88339 Bad Waldsee"},
                         {"privat", "Nein"},
                         {"treffer", "bestand"}});
  ExpectValues(hits[20], {{"autoname", "Eriba Troll"}, {"privat", "Ja"}, {"autoort", "Privatanbieter"}, {"autoez", ""}});
  EXPECT_EQ(agent->state.load(), 4);
  // The thread takes back the break it obeyed, so the agent could be launched again without ending
  // at once.
  EXPECT_EQ(agent->command.load(), AgentCommand::None);
}

// ---- Autoanzeigen ----

TEST_F(MarketSearchTest, AutoanzeigenSendsEachListingOnce) {
  const std::string path = "/isa/autoanzeigen/c_searchCar?category=1&make=&sortOrder=price&adsPerPage=100";
  // The second listing has no price. Its key is still complete, just with nothing behind the
  // arrow: "A101->".
  Serve([](int, const RecordedRequest&) { return AdPage({AdListing({}), AdListing(With<AdListingFields>(&AdListingFields::id, "A101", &AdListingFields::price, ""))}); },
        2);
  // The page says nothing about the seller, so the hit's privat value follows this search
  // criterion.
  agent->NurPrivat = 1;
  RunToEnd(SearchProcedure::Autoanzeigen, SuchAutoanzeigen, "Autoanzeigen (PKW)", "http://" + kHosts.autoanzeigen + path);
  EXPECT_EQ(Targets(), (std::vector<std::string>{path, path}));
  EXPECT_EQ(Values("autoid"), (std::vector<std::string>{"A100->12500", "A101->"}));
  EXPECT_EQ(Values("autoname"), (std::vector<std::string>{"BMW 320d Touring", "BMW 320d Touring"}));
  EXPECT_EQ(Values("privat"), (std::vector<std::string>{"Ja", "Ja"}));
  // Autoanzeigen hits use the same element list as CaraWorld hits.
  ExpectTagsInOrder(receiver.Hits().at(0), CaraworldHitTags());
  ExpectValues(receiver.Hits().at(0), {{"autoleistung", "110 kW"}, {"autokilometer", "45000 km"}, {"autofarbe", "metallic"}});
  EXPECT_EQ(agent->state.load(), 4);
  EXPECT_EQ(agent->command.load(), AgentCommand::None);
}

TEST_F(MarketSearchTest, AutoanzeigenTooManyResultsSwitchTheAgentOff) {
  // The page contains the notice as well as a complete listing, so a hit here would mean that the
  // notice was checked too late.
  Serve([](int, const RecordedRequest&) { return AdPage({AdListing({})}, "&uuml;ber 100 PKWs. gefunden"); }, 1000);
  RunToEnd(SearchProcedure::Autoanzeigen, SuchAutoanzeigen, "Autoanzeigen (PKW)", "http://" + kHosts.autoanzeigen + "/isa/a?x=1");
  // State 5 stands for too many results and is distinct from the 3 of a failed search.
  EXPECT_EQ(agent->state.load(), 5);
  EXPECT_EQ(agent->Agentaktiv.load(), 0);
  EXPECT_EQ(srv.RequestCount(), 1u);
  EXPECT_TRUE(receiver.Hits().empty());
}

TEST_F(MarketSearchTest, AutoanzeigenSuspendedAgentKeepsItsThreadAndSearchesOnWhenResumed) {
  Serve([](int, const RecordedRequest&) { return AdPage({AdListing({})}); }, 1000);
  // Set before the launch, so the thread is suspended from its very first pass.
  agent->command.store(AgentCommand::Suspend);
  Start(SearchProcedure::Autoanzeigen, SuchAutoanzeigen, "Autoanzeigen (Wohn)", "http://" + kHosts.autoanzeigen + "/isa/a?x=1");
  // A suspended thread keeps counting passes without asking the server; three of them prove that
  // it is running and not stuck.
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (agent->roundCount.load() < 3 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
  EXPECT_GE(agent->roundCount.load(), 3);
  EXPECT_EQ(threads.LivingCount(), 1);
  EXPECT_EQ(srv.RequestCount(), 0u);
  threads.SendCommand(*agent, AgentCommand::None);
  // The break must wait for this request, or the thread could end before it has searched at all.
  ASSERT_TRUE(srv.WaitForRequests(1, 20s));
  threads.SendCommand(*agent, AgentCommand::Break);
  WaitForEnd();
  // This is the first page the agent reads, yet the listing is marked new: the passes counted
  // while suspended have already used up the first round.
  EXPECT_EQ(Values("treffer"), (std::vector<std::string>{"neu"}));
  EXPECT_EQ(agent->state.load(), 4);
}

// ---- Classic Driver ----

TEST_F(MarketSearchTest, ClassicDriverSendsThreeListingsWithTheirOwnFields) {
  Serve(
      [](int, const RecordedRequest&) {
        // Three colour cases side by side: a known number, none at all, and 15, which has no name.
        return ClassicAnswer("3", {ClassicListing({}), ClassicListing(With<ClassicListingFields>(&ClassicListingFields::nid, "2", &ClassicListingFields::colour, "")),
                                   ClassicListing(With<ClassicListingFields>(&ClassicListingFields::nid, "3", &ClassicListingFields::colour, "15"))});
      },
      2);
  RunToEnd(SearchProcedure::ClassicDriver, SuchClassicDriver, "Classic Driver",
           "https://" + kHosts.classicDriver + "/de/api/search?page=0");
  EXPECT_EQ(srv.RequestCount(), 2u);  // the second pass sends nothing new
  const auto hits = receiver.Hits();
  ASSERT_EQ(hits.size(), 3u);
  ExpectTagsInOrder(hits[0], ClassicDriverHitTags());
  ExpectValues(hits[0], {{"autopreis", "45.000 EUR"},
                         {"autoid", "1234"},
                         {"autourlid", "porsche/911/1973/1234"},
                         {"autofarbe", "Weiss"},
                         {"autoez", "1973"},
                         {"autokilometer", "85.000 km"},
                         {"autobau", "Händler"},
                         {"autoort", "Deutschland"}});
  EXPECT_EQ(Values("autofarbe"), (std::vector<std::string>{"Weiss", "", "15"}));
  EXPECT_EQ(agent->state.load(), 4);
  EXPECT_EQ(agent->command.load(), AgentCommand::None);
}

TEST_F(MarketSearchTest, ClassicDriverStopsAboveFiveHundredResultsBeforeAnyHit) {
  struct Case {
    const char* count;
    int state;
    unsigned char active;
    // The limit is tested on both sides: 501 results switch the agent off without a hit, while 500
    // are still searched and end normally at the break.
    std::size_t hits;
  } cases[] = {{"501", 5, 0, 0}, {"500", 4, 1, 1}};
  for (const Case& c : cases) {
    auto fresh = NewAgent(std::string("AGENT") + c.count);
    // The receiver still holds the hits of the previous row, so only the difference counts.
    const std::size_t before = receiver.Hits().size();
    const std::string count = c.count;
    // The break comes with the first answer in both rows. With 501 results the agent still ends in
    // state 5, so the limit takes precedence over the command.
    Serve([count](int, const RecordedRequest&) { return ClassicAnswer(count, {ClassicListing({})}); }, 1);
    RunToEnd(SearchProcedure::ClassicDriver, SuchClassicDriver, "Classic Driver",
             "https://" + kHosts.classicDriver + "/de/api/search?page=0");
    EXPECT_EQ(fresh->state.load(), c.state) << c.count;
    EXPECT_EQ(fresh->Agentaktiv.load(), c.active) << c.count;
    EXPECT_EQ(receiver.Hits().size() - before, c.hits) << c.count;
  }
  // Switched off for too many results, the command stays as it was.
  EXPECT_EQ(agent->command.load(), AgentCommand::None);
}

// ---- TrucksNL ----

TEST_F(MarketSearchTest, TrucksNLMarksTheAgentFailedWithoutARequest) {
  // Values a normal run would change, set here so that the checks below can show the thread left
  // them alone.
  agent->roundCount.store(3);
  agent->command.store(AgentCommand::Suspend);
  // The pending Suspend does not hold this thread: it marks the agent and ends at once.
  RunToEnd(SearchProcedure::TrucksNL, SuchTrucksNL, AgentenManager::kTrucksNlMarketKey, "http://" + kHosts.trucksNl + "/x");
  EXPECT_EQ(agent->state.load(), 3);
  EXPECT_EQ(agent->Agentaktiv.load(), 0);
  EXPECT_EQ(agent->roundCount.load(), 3);
  EXPECT_EQ(agent->command.load(), AgentCommand::Suspend);
  EXPECT_EQ(srv.RequestCount(), 0u);
  EXPECT_TRUE(receiver.Hits().empty());
}

// ---- Every thread ----

struct Market {
  // Not just a label: BreakEndsTheLongestWaitAtOnce finds its row by this name.
  const char* name;
  SearchProcedure procedure;
  SearchThreadProcedure function;
  const char* key;
  std::string url;
};

// TruckScout24 appears twice, since two thread functions belong to the same procedure. TrucksNL is
// absent because its thread makes no request.
std::vector<Market> Markets() {
  return {
      {"TruckScout24", SearchProcedure::Truckscout, SuchTruckscout, "AutoScout24 (LKW)",
       "https://" + kHosts.truckscout + kTruckSearch},
      {"list pages", SearchProcedure::Truckscout, SuchTruckscoutListe, "AutoScout24 (LKW)",
       "http://" + kHosts.truckscout + "/search/ger/list.asp?a=1"},
      {"CaraWorld", SearchProcedure::Caraworld, SuchCaraworld, "Caraworld (Wohn- und Reisemobile)",
       "http://" + kHosts.caraworld + "/reisemobile"},
      {"Autoanzeigen", SearchProcedure::Autoanzeigen, SuchAutoanzeigen, "Autoanzeigen (Motorrad)",
       "http://" + kHosts.autoanzeigen + "/isa/b?x=1"},
      {"Classic Driver", SearchProcedure::ClassicDriver, SuchClassicDriver, "Classic Driver",
       "https://" + kHosts.classicDriver + "/de/api/search"},
  };
}

// A page none of the readers recognises is a failed read: the agent's status
// text says so, the run log names agent and URL, the thread pauses as after a
// failed request and starts the pass anew instead of paging on.
TEST_F(MarketSearchTest, UnreadablePageIsAFailedReadAndStopsThePass) {
  ClockSleeper sleeper(clock);
  ScopedSleeper scoped(&sleeper);
  for (const Market& m : Markets()) {
    auto fresh = NewAgent("AGENTUNREAD");
    fresh->Agentname = "Unlesbar";
    RequestTimes times;
    srv.OnRequest([&](const RecordedRequest&) {
      // The second request ends the run. It is needed to see where the thread goes after the
      // failed read.
      if (times.Record() == 2) fresh->command.store(AgentCommand::Break);
      return TestHttpResponse::Text("<html><body><h1>Wartungsarbeiten</h1></body></html>", "text/html");
    });
    RunToEnd(m.procedure, m.function, m.key, m.url);

    const auto targets = Targets();
    ASSERT_EQ(targets.size(), 2u) << m.name;
    EXPECT_EQ(targets[1], targets[0]) << m.name << ": the pass starts anew instead of paging on";
    EXPECT_EQ(fresh->GetTotalsText(), "Ergebnisseite nicht lesbar") << m.name;
    EXPECT_TRUE(receiver.Hits().empty()) << m.name;
    EXPECT_LE(fresh->roundCount.load(), 1) << m.name << ": only the pass \"break\" ends is counted";
    // All the markets write to the same run log, so the search below needs the key and address to
    // find the right entry.
    const std::string log = ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName());
    // Only the first 20 characters of the address are compared, because a thread may request a
    // different path from the one the agent holds.
    EXPECT_NE(log.find("Ergebnisseite nicht lesbar: Unlesbar (" + std::string(m.key) + ") " + m.url.substr(0, 20)),
              std::string::npos)
        << m.name;
  }
}

// A proxy that refuses the login is said where the dealer looks: the agent's
// status and the run log name the reason, once however often the thread
// tries again; no hit, and no pass counted as if the market had none.
TEST_F(MarketSearchTest, AProxyRefusingTheLoginIsSaidOnceWithItsReason) {
  ClockSleeper sleeper(clock);
  ScopedSleeper scoped(&sleeper);
  ScopedRefusingProxy proxy;
  for (const Market& m : Markets()) {
    auto fresh = NewAgent("AGENTPROXY");
    fresh->Agentname = std::string("Proxy ") + m.name;
    // The proxy is shared by all rows, so its record is emptied; otherwise the wait below would be
    // satisfied by the previous market's requests.
    proxy.Server().ClearRequests();
    // Started without waiting for the end: no request reaches the server, so its handler cannot
    // send the break and the test has to.
    Start(m.procedure, m.function, m.key, m.url);
    // Several attempts must have failed before the break, or a single log entry would prove
    // nothing.
    ASSERT_TRUE(proxy.Server().WaitForRequests(4, 20s)) << m.name;
    threads.SendCommand(*fresh, AgentCommand::Break);
    WaitForEnd();

    EXPECT_EQ(srv.RequestCount(), 0u) << m.name << ": nothing passed the proxy";
    EXPECT_EQ(fresh->GetTotalsText(), "Anfrage fehlgeschlagen: Proxy: Anmeldung abgelehnt") << m.name;
    EXPECT_TRUE(receiver.Hits().empty()) << m.name;
    EXPECT_LE(fresh->roundCount.load(), 1) << m.name << ": only the pass \"break\" ends is counted";
    const std::string log = ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName());
    // Each market's agent has its own name, so the count in the shared log covers only its own
    // entries.
    EXPECT_EQ(CountOf(log, "Anfrage fehlgeschlagen: Proxy: Anmeldung abgelehnt: " + fresh->Agentname + " (" +
                               m.key + ") "),
              1u)
        << m.name;
    // The text searched for is part of the proxy login.
    EXPECT_EQ(log.find("haendler"), std::string::npos) << m.name << ": the login stays out of the log";
  }
}

// A server that fails and then answers again: the reason once, then the
// recovery once, and the status clear for the answer's counts.
TEST_F(MarketSearchTest, AFailingServerIsSaidOnceAndItsRecoveryToo) {
  ClockSleeper sleeper(clock);
  ScopedSleeper scoped(&sleeper);
  agent->Agentname = "Wechselhaft";
  srv.OnRequest([this](const RecordedRequest&) {
    const int n = ++requests;
    // Three answers with 503, two with 403, then one that succeeds. The change of reason in the
    // middle must be reported although requests were already failing.
    if (n <= 3) return TestHttpResponse::Status(503, "busy");
    if (n <= 5) return TestHttpResponse::Status(403, "nein");
    agent->command.store(AgentCommand::Break);
    // For the transport this is a success even though it is no result page, so it ends the series
    // of failures.
    return TestHttpResponse::Text("<html><body>x</body></html>", "text/html");
  });
  RunToEnd(SearchProcedure::Truckscout, SuchTruckscout, "AutoScout24 (LKW)", "https://" + kHosts.truckscout + kTruckSearch);
  const std::string log = ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName());
  // Three failures with the same reason give one entry; the 403 that follows gives a second one
  // with its own text.
  EXPECT_EQ(CountOf(log, "Anfrage fehlgeschlagen: Server: Fehler 503: Wechselhaft (AutoScout24 (LKW)) "), 1u);
  EXPECT_EQ(CountOf(log, "Anfrage fehlgeschlagen: Server: Zugriff verweigert (403): Wechselhaft (AutoScout24 (LKW)) "), 1u);
  EXPECT_EQ(CountOf(log, "Anfragen wieder erfolgreich: Wechselhaft (AutoScout24 (LKW))"), 1u);
  EXPECT_EQ(agent->GetTotalsText().find("Anfrage fehlgeschlagen"), std::string::npos) << agent->GetTotalsText();
}

// Criteria the address could not carry are named once at the start: in the
// run log and in the agent's status text; the search runs on without them.
TEST_F(MarketSearchTest, TruckscoutNamesUnsentCriteriaOnceAtItsStart) {
  agent->Agentname = "Radlader";
  agent->Aufbau = "Radlader";
  agent->Schadstoffklasse = "Euro5";
  // Has to run before the launch: building the address is also what finds out which criteria it
  // cannot carry.
  TruckscoutURLCreator().CreateTruckscoutBaumaschinenUrl(*agent);
  const std::string url = agent->searchUrl;
  Serve([](int, const RecordedRequest&) { return TruckAnswer({TruckListing({})}); }, 3);
  RunToEnd(SearchProcedure::Truckscout, SuchTruckscout, "AutoScout24 (Baumaschinen)", url);
  // The umlauts are single Windows-1252 bytes. The literal is split after \xFC because the
  // following b is a hexadecimal digit and would otherwise be read as part of the escape.
  EXPECT_EQ(agent->GetTotalsText(),
            "Nicht \xFC" "bertragbar, daher ohne diese Einschr\xE4" "nkung gesucht: Aufbau \"Radlader\", Schadstoffklasse \"Euro5\"");
  const std::string log = ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName());
  const std::string line = "Suchkriterien nicht \xFC" "bertragbar f\xFC" "r Radlader (AutoScout24 (Baumaschinen)): Aufbau";
  const std::size_t first = log.find(line);
  EXPECT_NE(first, std::string::npos);
  // Searching again from one character further on finds a second entry if there is one. Three
  // requests were made, so an entry per request would show.
  EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "once per start";
  EXPECT_EQ(receiver.Hits().size(), 1u);
}

// The site's own empty search stays a normal pass without the report.
TEST_F(MarketSearchTest, TheSitesEmptySearchIsANormalPass) {
  struct Case {
    const char* name;
    SearchProcedure procedure;
    SearchThreadProcedure function;
    const char* key;
    std::string url;
    std::string answer;
  };
  // Each marketplace says "nothing found" in its own way: an empty offer list, a sentence on the
  // page, or a count of zero. The thread has to recognise it, or the pass would be reported as
  // unreadable.
  const std::vector<Case> cases = {
      {"TruckScout24", SearchProcedure::Truckscout, SuchTruckscout, "AutoScout24 (LKW)",
       "https://" + kHosts.truckscout + kTruckSearch, TruckAnswer({})},
      {"CaraWorld", SearchProcedure::Caraworld, SuchCaraworld, "Caraworld (Wohn- und Reisemobile)",
       "http://" + kHosts.caraworld + "/reisemobile", "<p>Keine Fahrzeuge gefunden</p>"},
      {"Autoanzeigen", SearchProcedure::Autoanzeigen, SuchAutoanzeigen, "Autoanzeigen (PKW)",
       "http://" + kHosts.autoanzeigen + "/isa/b?x=1", AdPage({}, "<p>Keine Anzeigen gefunden</p>")},
      {"Classic Driver", SearchProcedure::ClassicDriver, SuchClassicDriver, "Classic Driver",
       "https://" + kHosts.classicDriver + "/de/api/search", ClassicAnswer("0", {})},
  };
  for (const Case& c : cases) {
    auto fresh = NewAgent("AGENTEMPTY");
    const std::string answer = c.answer;
    Serve([answer](int, const RecordedRequest&) { return answer; }, 1);
    RunToEnd(c.procedure, c.function, c.key, c.url);
    // An unreadable page would have left its message here.
    EXPECT_EQ(fresh->GetTotalsText(), "") << c.name;
    EXPECT_GE(fresh->roundCount.load(), 1) << c.name;
  }
}

TEST_F(MarketSearchTest, GarbageAnswersGiveNoHit) {
  const std::string noise = NoisePage(25);
  // The cuts keep the start of the first listing and lose its end. The Classic Driver one stops
  // after the first digit of the number, at {"nid":1, which must not become a hit for listing 1.
  const std::string cutTruck = TruckAnswer({TruckListing({})}).substr(0, 400);
  const std::string cutCara = CaraPage({CaraListing({})}, "/x").substr(0, 60);
  const std::string cutAd = AdPage({AdListing({})}).substr(0, 90);
  const std::string cutClassic = ClassicAnswer("1", {ClassicListing({})}).substr(0, 30);
  // Start and end markers with nothing between them, so a reader finds a listing but no fields in
  // it.
  const std::string markersOnly = R"(<section id=\"offer-list\"><section<\/section>\n    <\/section>)"
                                  "<!--s: fzg_list_item--><!--e: fzg_list_item--><!-- iterator part -->"
                                  "<!-- /iterator part -->{\"nid\"<!-- one item of list -->";
  for (const Market& m : Markets()) {
    // Each of the seven pages goes to each of the five threads, so a thread also meets the damaged
    // pages of other marketplaces.
    for (const std::string& page : {noise, cutTruck, cutCara, cutAd, cutClassic, markersOnly, std::string()}) {
      NewAgent("AGENTGARBA");
      Serve([page](int, const RecordedRequest&) { return page; }, 1);
      RunToEnd(m.procedure, m.function, m.key, m.url);
    }
    EXPECT_TRUE(receiver.Hits().empty()) << m.name;
  }
}

TEST_F(MarketSearchTest, BreakEndsTheLongestWaitAtOnce) {
  struct Case {
    const char* name;
    // Pauses within this budget pass at once, and the one that exceeds it is held. For
    // TruckScout24 that is 5 s and 10 s, then the thread stays in the 20 s pause.
    std::chrono::milliseconds budget;  // the pauses before the longest one
    std::string answer;
    int status;
  } cases[] = {
      // Back-off after failed requests: 5 s, 10 s, then held in the 20 s one.
      {"TruckScout24", 15000ms, "", 503},
      // Likewise.
      {"list pages", 15000ms, "", 503},
      // The 16 s pause after the first page.
      {"CaraWorld", 0ms, CaraPage({CaraListing({})}, "/reisemobile"), 200},
      // Pass pauses of 5, 1 and 1 s, then the 10 minutes of the fourth pass.
      {"Autoanzeigen", 7000ms, AdPage({AdListing({})}), 200},
      // The 5 s page pause, then the 5 minutes between passes.
      {"Classic Driver", 5000ms, ClassicAnswer("1", {ClassicListing({})}), 200},
  };
  const auto markets = Markets();
  for (const Case& c : cases) {
    // The result is used without a check, so the name of each row must occur in Markets().
    const Market& m = *std::find_if(markets.begin(), markets.end(),
                                    [&](const Market& x) { return std::string(x.name) == c.name; });
    BudgetSleeper sleeper(c.budget);
    ScopedSleeper scoped(&sleeper);
    auto fresh = NewAgent("AGENTWAITS");
    const std::string answer = c.answer;
    const int status = c.status;
    srv.OnRequest([answer, status](const RecordedRequest&) {
      return status == 200 ? TestHttpResponse::Text(answer) : TestHttpResponse::Status(status);
    });
    Start(m.procedure, m.function, m.key, m.url);
    // Only once the thread sits in the long pause does the break test anything; sent earlier, it
    // could take effect between two requests.
    ASSERT_TRUE(sleeper.WaitUntilHolding(20s)) << c.name;
    // Taken while the thread is held. An unchanged number afterwards shows that it was woken and
    // ended without another request.
    const std::size_t asked = srv.RequestCount();
    threads.SendCommand(*fresh, AgentCommand::Break);
    WaitForEnd();
    EXPECT_EQ(srv.RequestCount(), asked) << c.name;
    EXPECT_EQ(fresh->state.load(), 4) << c.name;
    threads.Reap();
  }
}

TEST(MarketSearchProcedures, EveryMarketplaceHasItsThread) {
  // Must come first, because the lookup below finds only registered procedures.
  RegisterMarketSearchProcedures();
  for (SearchProcedure p : {SearchProcedure::Truckscout, SearchProcedure::Caraworld, SearchProcedure::Autoanzeigen,
                            SearchProcedure::ClassicDriver, SearchProcedure::TrucksNL})
    EXPECT_TRUE(FindSearchProcedure(p)) << SearchProcedureName(p);
}

}  // namespace

// The send guard of the Autoanzeigen, CaraWorld and Classic Driver threads: an
// agent that is switched off, or that an edit has replaced (id "000"), still
// reads and records its listings but sends no hit.
TEST_F(MarketSearchTest, SwitchedOffOrReplacedAgentSendsNoHit) {
  const std::string path = "/isa/autoanzeigen/c_searchCar?category=1&make=&sortOrder=price&adsPerPage=100";
  const struct {
    const char* id;
    unsigned char active;
    // Expected hits: one for the active agent, none for the one switched off, and none for the
    // replaced one although it is active.
    std::size_t hits;
  } cases[] = {{"AGENTONNNN", 1, 1}, {"AGENTOFFFF", 0, 0}, {"000", 1, 0}};
  for (const auto& c : cases) {
    const std::size_t before = receiver.Hits().size();
    // Set before the launch, so the agent is already on or off when the thread reads its first
    // page.
    NewAgent(c.id)->Agentaktiv.store(c.active);
    Serve([](int, const RecordedRequest&) { return AdPage({AdListing({})}); }, 2);
    RunToEnd(SearchProcedure::Autoanzeigen, SuchAutoanzeigen, "Autoanzeigen (PKW)",
             "http://" + kHosts.autoanzeigen + path);
    EXPECT_EQ(receiver.Hits().size() - before, c.hits) << c.id;
    // The listing is in the stock even where no hit was sent.
    EXPECT_FALSE(agent->GetStockIds().empty()) << c.id;
  }
}

namespace {

// The program's end raises the searches' stop while a result page drips (no
// receive time-out ever ends it): the request ends at the stop, and every
// marketplace's thread is joined within moments.
TEST_F(MarketSearchTest, TheStopEndsADrippingResultPageOfEveryMarket) {
  struct Case {
    SearchProcedure procedure;
    SearchThreadProcedure function;
    const char* key;
    std::string url;
  };
  const Case cases[] = {
      {SearchProcedure::Truckscout, SuchTruckscout, "AutoScout24 (LKW)", "https://" + kHosts.truckscout + kTruckSearch},
      {SearchProcedure::Caraworld, SuchCaraworld, "Caraworld (Wohnwagen und Caravans)",
       "http://" + kHosts.caraworld + "/suche?seite=1"},
      {SearchProcedure::Autoanzeigen, SuchAutoanzeigen, "Autoanzeigen (PKW)",
       "http://" + kHosts.autoanzeigen + "/suche?marke=opel"},
      {SearchProcedure::ClassicDriver, SuchClassicDriver, "Classic Driver",
       "https://" + kHosts.classicDriver + "/de/cars?page=1"},
  };
  srv.OnRequest([](const RecordedRequest&) { return TestHttpResponse::Dripping(std::string(30, 'x'), 1000ms); });
  for (const Case& c : cases) {
    // Each market gets its own set of threads, so StopAll ends just this one and the next row
    // starts without a stop already raised.
    AgentSearchThreads own{nullptr};
    NewAgent("DRIP000001");
    agent->Boerse = c.key;
    agent->searchUrl = c.url;
    ASSERT_TRUE(own.Launch(agent, c.procedure, c.function)) << c.key;
    // The stop has to arrive while an answer is under way; before the request it would test
    // something else.
    ASSERT_TRUE(srv.WaitForRequests(1, 10s)) << c.key;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(own.StopAll(5s)) << c.key;
    // Stricter than the 5 s granted to StopAll: a thread that ends only shortly before that limit
    // counts as a failure.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << c.key;
  }
}

}  // namespace
