// The Mobile bridge search thread end to end: the maker's server (a
// TestHttpServer) answers the server routing as at start-up, which routes
// the bridge operations to a FakeBridge that answers the searches and ad
// requests; the thread runs under the search runtime, and the test records
// its waits and the hits the owner window receives.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "BridgeFixture.h"
#include "MobileDocumentFixtures.h"
#include "agents/AgentSearchThread.h"
#include "core/HitText.h"
#include "core/Suchparameter.h"
#include "core/WebSupport.h"
#include "feeds/ZRLoadBalancer.h"
#include "mobile/MobileBridgeSearch.h"
#include "mobile/MobileNameSpace.h"
#include "mobile/ServiceParameter.h"
#include "platform/HttpRedirect.h"
#include "support/TestHttpServer.h"
#include "../search/SearchThreadTestSupport.h"

namespace {

using namespace std::chrono_literals;

// A dealer's camper of the search answer.
std::string Listing(const std::string& key, const std::string& model) {
  return BridgeListing(key, "HYMER", model, "30000");
}

// The ad document of a listing in the foreign prefixes "ns9" and "s7".
std::string AdOf(const std::string& model, const std::string& description = "") {
  return AdDocument("ns9", "s7",
                    "<ns9:model-description value=\"" + model +
                        "\" /><ns9:specifics><ns9:exterior-color key=\"WHITE\"/></ns9:specifics>",
                    description.empty() ? "" : "<ns9:description>" + description + "</ns9:description>");
}

constexpr const char* kMakerBase = "http://maker.example/kbphp/";

// The maker server's routing: both bridge services on the FakeBridge's
// hosts, with destinations of their own.
std::string RoutingAnswer() {
  return std::string("<?xml version=\"1.0\"?><Markets>"
                     "<Market Typ=\"MobileBridgeSearch\"><Host>") +
         FakeBridge::kSearchHost +
         "</Host><MethodDestinations><MethodDestination method=\"GetSearch\" destination=\"RoutedSearch\"/>"
         "</MethodDestinations></Market>"
         "<Market Typ=\"MobileBridgeAd\"><Host>" +
         FakeBridge::kAdHost +
         "</Host><MethodDestinations><MethodDestination method=\"GetAd\" destination=\"RoutedAd\"/>"
         "</MethodDestinations></Market></Markets>";
}

class MobileBridgeSearchTest : public BridgeFixture {
 protected:
  void SetUp() override {
    BridgeFixture::SetUp();
    // Nothing routed yet: the hosts come from the maker server's answer, as
    // the main window's start-up asks for it.
    theConfig.WriteShared([](ApplicationConfig& c) { c.markets = MarketServerConfig(); });
    SetHttpRedirects(bridge_.RedirectTable() + ";http://maker.example=" + maker_.Origin());
    SetWebAccount(WebAccountKind::MakerServer, {"klwebuser", "RoutingPw1"});
    maker_.On("/kbphp/server_routing2.php", TestHttpResponse::Text(RoutingAnswer(), "text/xml"));
    ASSERT_TRUE(ZRLoadBalancer().GetServerRouting(kMakerBase, kTestClientId, "Kolibra Tamaro Client"));
    ASSERT_EQ(theConfig.GetMarkets().mobileBridgeSearchHost, FakeBridge::kSearchHost);
    LoadMobileLookupOnce();
    TheLogger().SetWriteErrorLog(1);
    NewAgent("Mobile (Wohnmobile)");
  }
  void TearDown() override {
    threads_.StopAll(10s);
    theConfig.abortIfTooMuchVehicles = false;
    SetWebAccount(WebAccountKind::MakerServer, DefaultWebAccount(WebAccountKind::MakerServer));
    BridgeFixture::TearDown();
  }
  void NewAgent(const std::string& market) {
    agent_ = std::make_shared<suchparameter>();
    agent_->ID = "A7";
    agent_->Agentname = "Wohnmobil";
    agent_->Boerse = market;
    agent_->ownerWindow.store(&receiver_);
    agent_->serviceParameter.store(std::make_shared<const ServiceParameter>());
  }
  // Runs the thread to its end; `onWait` may act on each wait.
  void RunRound(std::function<void(std::chrono::milliseconds)> onWait = nullptr) {
    ASSERT_TRUE(threads_.Launch(agent_, SearchProcedure::MobileServiceBridge, [this, onWait](AgentSearchThread& t) {
      RunMobileBridgeSearch(t, [this, &t, onWait](std::chrono::milliseconds d) {
        {
          std::lock_guard<std::mutex> l(mu_);
          waits_.push_back(d.count());
        }
        if (onWait) onWait(d);
        return t.Wait(d);
      });
    }));
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (threads_.LivingCount() > 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(threads_.LivingCount(), 0);
    threads_.Reap();
  }
  std::vector<long long> Waits() {
    std::lock_guard<std::mutex> l(mu_);
    return waits_;
  }
  std::vector<std::string> Hit(const char* tag) {
    std::vector<std::string> values;
    for (const std::string& hit : receiver_.Hits()) values.push_back(ReadHitValue(hit, tag));
    return values;
  }
  std::vector<std::string> Operations() {
    std::vector<std::string> ops;
    for (const FakeBridge::Call& c : bridge_.Calls()) ops.push_back(c.operation == "GetAd" ? c.operation + " " + c.adId : c.operation);
    return ops;
  }

  TestHttpServer maker_;
  std::mutex mu_;
  std::vector<long long> waits_;
  RecordingReceiver receiver_;
  std::shared_ptr<suchparameter> agent_;
  AgentSearchThreads threads_{nullptr};
};

TEST_F(MobileBridgeSearchTest, TwoPageRoundSendsEveryNewListingCompletedFromItsAd) {
  bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(Listing("11", "B 544") + Listing("12", "B 678")), 1, 2, 3));
  bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(Listing("13", "Exsis")), 2, 2, 3));
  bridge_.QueueAd(FakeBridgeAnswer::Ad(AdOf("B 544 Classic")));
  bridge_.QueueAd(FakeBridgeAnswer::Ad(AdOf("B 678 DL")));
  bridge_.QueueAd(FakeBridgeAnswer::Ad(AdOf("Exsis i")));
  const int before = RunningSearchThreadCount().load();
  RunRound();

  EXPECT_EQ(Operations(), (std::vector<std::string>{"GetSearch", "GetAd 11", "GetAd 12", "GetSearch", "GetAd 13"}));
  const std::vector<FakeBridge::Call> calls = bridge_.Calls();
  EXPECT_NE(calls[0].envelope.find("<Page_number>1</Page_number>"), std::string::npos);
  EXPECT_NE(calls[3].envelope.find("<Page_number>2</Page_number>"), std::string::npos);
  // The routed destinations travel with the requests.
  EXPECT_NE(calls[0].envelope.find("<SearchDestination>RoutedSearch</SearchDestination>"), std::string::npos);
  EXPECT_NE(calls[1].envelope.find("<AdDestination>RoutedAd</AdDestination>"), std::string::npos);
  EXPECT_EQ(calls[0].path, "/SearchService.asmx");
  EXPECT_EQ(calls[1].path, "/AdService.asmx");
  EXPECT_EQ(Hit("autoid"), (std::vector<std::string>{"11", "12", "13"}));
  EXPECT_EQ(Hit("autoname"), (std::vector<std::string>{"HYMER B 544 Classic", "HYMER B 678 DL", "HYMER Exsis i"}));
  EXPECT_EQ(Hit("autofarbe"), (std::vector<std::string>{"Weiß", "Weiß", "Weiß"}));
  EXPECT_EQ(Hit("telefon"), (std::vector<std::string>{"+49 30 1234", "+49 30 1234", "+49 30 1234"}));
  EXPECT_EQ(Waits(), (std::vector<long long>{2000, 500, 500, 3000}));
  EXPECT_EQ(agent_->state.load(), 2);
  EXPECT_EQ(agent_->roundCount.load(), 1);
  EXPECT_EQ(agent_->started.load(), 1);
  EXPECT_EQ(RunningSearchThreadCount().load(), before);

  // A second round finds the same listings known: nothing is sent again.
  agent_->roundCount.store(0);
  agent_->state.store(0);
  bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(Listing("11", "B 544")), 1, 1, 1));
  RunRound();
  EXPECT_EQ(receiver_.Hits().size(), 3u);
}

TEST_F(MobileBridgeSearchTest, TooManyResultsStopBeforeAnyEntry) {
  struct Case {
    bool abort;
    int state;
    unsigned char active;
  } cases[] = {{false, 6, 1}, {true, 5, 0}};
  for (const Case& c : cases) {
    NewAgent("Mobile (Wohnmobile)");
    theConfig.abortIfTooMuchVehicles = c.abort;
    bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(Listing("21", "X")), 1, 16, 301));
    const std::size_t callsBefore = bridge_.Calls().size();
    RunRound();
    EXPECT_EQ(bridge_.Calls().size(), callsBefore + 1) << "no GetAd";
    EXPECT_EQ(agent_->state.load(), c.state);
    EXPECT_EQ(agent_->Agentaktiv.load(), c.active);
    EXPECT_EQ(agent_->GetTotalsText(), "Totals: 301");
  }
  EXPECT_TRUE(receiver_.Hits().empty());
}

// Without the customer data nothing is sent: the third unsent request stops
// the search in "Fehler!" like a silent server, and only then is the agent
// marked to search again once the data are in.
TEST_F(MobileBridgeSearchTest, AStopForMissingCustomerDataIsMarkedAndNoOtherStop) {
  struct Case {
    const char* name;
    const char* clientId;
    const char* clientKey;
    bool routed;
    bool marked;
  };
  const Case cases[] = {
      {"ohne Kundendaten", "", "", true, true},
      {"ohne Schluessel", kTestClientId, "", true, true},
      {"ohne Kundennummer, nie geroutet", "", kTestClientKey, false, true},
      {"Server schweigt", kTestClientId, kTestClientKey, true, false},
      {"Routing fehlgeschlagen", kTestClientId, kTestClientKey, false, false},
  };
  const MarketServerConfig routed = theConfig.GetMarkets();
  for (const Case& c : cases) {
    NewAgent("Mobile (Wohnmobile)");
    theConfig.SetText(&ApplicationConfig::ClientID, c.clientId);
    theConfig.SetText(&ApplicationConfig::ClientKey, c.clientKey);
    theConfig.SetMarkets(c.routed ? routed : MarketServerConfig());
    for (int i = 0; i < 3; ++i) bridge_.QueueSearch(FakeBridgeAnswer::Http(503));
    waits_.clear();
    RunRound();
    EXPECT_EQ(agent_->state.load(), 3) << c.name;
    EXPECT_EQ(agent_->awaitsCustomerData.load() != 0, c.marked) << c.name;
    EXPECT_EQ(Waits(), (std::vector<long long>{2000, 15000, 15000})) << c.name;
  }
  EXPECT_EQ(bridge_.Calls().size(), 3u) << "only the silent server was asked";
  EXPECT_NE(AllLogs().find("Wohnmobil sucht erneut, sobald die Kundendaten eingetragen sind"), std::string::npos);
  theConfig.SetMarkets(routed);
}

// A page read between unsent requests starts the count afresh; a stop whose
// three answers were not all unsent for lack of the data is not marked.
TEST_F(MobileBridgeSearchTest, AStopMarkedOnlyWhenEveryUnansweredRequestLackedTheCustomerData) {
  int requests = 0;
  // The first request goes out to a silent server, then the key is gone.
  bridge_.QueueSearch(FakeBridgeAnswer::Http(503));
  RunRound([&](std::chrono::milliseconds d) {
    if (d.count() == 15000 && ++requests == 1) theConfig.SetText(&ApplicationConfig::ClientKey, "");
  });
  EXPECT_EQ(agent_->state.load(), 3);
  EXPECT_EQ(agent_->awaitsCustomerData.load(), 0);
  EXPECT_EQ(bridge_.Calls().size(), 1u);
}

TEST_F(MobileBridgeSearchTest, QuotaAnswersCountOverTheRunServerErrorsOnlyInARow) {
  const auto quota = [] { return FakeBridgeAnswer::Fault("The QUOTA EXCEEDED for today"); };
  const auto broken = [] { return FakeBridgeAnswer::Http(503); };
  bridge_.QueueSearch(quota());
  bridge_.QueueSearch(quota());
  bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(""), 1, 2, 0));
  bridge_.QueueSearch(quota());
  bridge_.QueueSearch(quota());
  RunRound();
  EXPECT_EQ(bridge_.Calls().size(), 5u);
  EXPECT_EQ(agent_->state.load(), 3);
  EXPECT_NE(LogFile(kErrorLogFile).find("SuchparameterLogError"), std::string::npos);
  EXPECT_EQ(Waits(), (std::vector<long long>{2000, 30000, 30000, 500, 30000}));

  NewAgent("Mobile (Wohnmobile)");
  waits_.clear();
  bridge_.QueueSearch(broken());
  bridge_.QueueSearch(broken());
  bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(""), 1, 2, 0));
  bridge_.QueueSearch(broken());
  bridge_.QueueSearch(broken());
  bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(""), 2, 2, 0));
  RunRound();
  EXPECT_EQ(agent_->state.load(), 2);
  EXPECT_EQ(agent_->roundCount.load(), 1);
  EXPECT_EQ(Waits(), (std::vector<long long>{2000, 15000, 15000, 500, 15000, 15000, 500, 3000}));
}

// A proxy that refuses the login: the agent's status and the run log name
// the reason once, however often the thread tries again; the bridge never
// sees a request and no hit is sent.
TEST_F(MobileBridgeSearchTest, AProxyRefusingTheLoginIsSaidOnceWithItsReason) {
  ScopedRefusingProxy proxy;
  RunRound();
  EXPECT_GE(proxy.Server().RequestCount(), 2u);
  EXPECT_TRUE(bridge_.Calls().empty());
  EXPECT_TRUE(receiver_.Hits().empty());
  EXPECT_EQ(agent_->GetTotalsText(), "Anfrage fehlgeschlagen: Proxy: Anmeldung abgelehnt");
  EXPECT_EQ(CountOf(AllLogs(), "Anfrage fehlgeschlagen: Proxy: Anmeldung abgelehnt: Wohnmobil (Mobile (Wohnmobile)) "), 1u);
}

TEST_F(MobileBridgeSearchTest, BadRequestSwitchesTheAgentOffWithBothLogLines) {
  bridge_.QueueSearch(FakeBridgeAnswer::Fault("Bad Request"));
  RunRound();
  EXPECT_EQ(agent_->state.load(), 7);
  EXPECT_NE(LogFile(kErrorLogFile).find("SuchparameterLogBadRequestError"), std::string::npos);
  EXPECT_NE(AllLogs().find("Wohnmobil automatisch abgeschaltet. Bad Request"), std::string::npos);
}

TEST_F(MobileBridgeSearchTest, UnreadableAnswersBackOffAndStopAfterTen) {
  for (int i = 0; i < 12; ++i) bridge_.QueueSearch(FakeBridgeAnswer::Fault("7"));
  RunRound();
  EXPECT_EQ(bridge_.Calls().size(), 10u);
  EXPECT_EQ(agent_->state.load(), 3);
  EXPECT_EQ(Waits(), (std::vector<long long>{2000, 1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000}));
}

TEST_F(MobileBridgeSearchTest, AnAgentWithACompletedRoundSendsNothing) {
  agent_->roundCount.store(1);
  RunRound();
  EXPECT_TRUE(bridge_.Calls().empty());
  EXPECT_EQ(agent_->state.load(), 2);
}

TEST_F(MobileBridgeSearchTest, ACarAgentsFreeTextLoadsTheAdAndFilters) {
  NewAgent("Mobile (PKW)");
  agent_->Freitext = "Standheizung";
  bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(Listing("31", "A") + Listing("32", "B")), 1, 1, 2));
  bridge_.QueueAd(FakeBridgeAnswer::Ad(AdOf("A", "ohne Extras")));
  bridge_.QueueAd(FakeBridgeAnswer::Ad(AdOf("B", "mit Standheizung")));
  RunRound();
  EXPECT_EQ(Hit("autoid"), std::vector<std::string>{"32"});

  // Without a wish a car's search entry is enough.
  NewAgent("Mobile (PKW)");
  bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(Listing("33", "C")), 1, 1, 1));
  const std::size_t calls = bridge_.Calls().size();
  RunRound();
  EXPECT_EQ(bridge_.Calls().size(), calls + 1) << "no GetAd";
  EXPECT_EQ(Hit("autoid"), (std::vector<std::string>{"32", "33"}));
}

TEST_F(MobileBridgeSearchTest, AnAdThatNeverLoadsComesInALaterRound) {
  bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(Listing("41", "X")), 1, 1, 1));
  for (int i = 0; i < 3; ++i) bridge_.QueueAd(FakeBridgeAnswer::Empty());
  sleeper_.Clear();
  RunRound();
  EXPECT_TRUE(receiver_.Hits().empty());
  EXPECT_EQ(Operations(), (std::vector<std::string>{"GetSearch", "GetAd 41", "GetAd 41", "GetAd 41"}));

  agent_->roundCount.store(0);
  agent_->state.store(0);
  bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(Listing("41", "X")), 1, 1, 1));
  bridge_.QueueAd(FakeBridgeAnswer::Ad(AdOf("X")));
  RunRound();
  EXPECT_EQ(Hit("autoid"), std::vector<std::string>{"41"});
}

// A listing whose ad failed is kept with the agent: its next run loads the
// ad first and sends the hit, even when the search no longer shows it; the
// search that does show it sends it once only. Kept at most three runs.
TEST_F(MobileBridgeSearchTest, AnAdThatFailedBecomesAHitAtTheAgentsNextRun) {
  agent_->ID = "KEPTAGENT1";
  bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(Listing("61", "X") + Listing("62", "Y")), 1, 1, 2));
  for (int i = 0; i < 3; ++i) bridge_.QueueAd(FakeBridgeAnswer::Empty());
  bridge_.QueueAd(FakeBridgeAnswer::Ad(AdOf("Y")));
  sleeper_.Clear();
  RunRound();
  EXPECT_EQ(Hit("autoid"), std::vector<std::string>{"62"});
  EXPECT_NE(AllLogs().find("Wohnmobil Anzeige nicht geladen 0 [61], beim n\xE4" "chsten Lauf erneut"), std::string::npos);

  // The next run: the ad first, then the search, which still shows 61.
  agent_->roundCount.store(0);
  agent_->state.store(0);
  bridge_.QueueAd(FakeBridgeAnswer::Ad(AdOf("X")));
  bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(Listing("61", "X")), 1, 1, 1));
  const std::size_t before = bridge_.Calls().size();
  RunRound();
  const auto ops = Operations();
  EXPECT_EQ(std::vector<std::string>(ops.begin() + static_cast<long>(before), ops.end()),
            (std::vector<std::string>{"GetAd 61", "GetSearch"}));
  EXPECT_EQ(Hit("autoid"), (std::vector<std::string>{"62", "61"}));

  // Bounded: an ad that keeps failing is given up after three runs and its
  // listing taken again by a later search.
  NewAgent("Mobile (Wohnmobile)");
  agent_->ID = "KEPTAGENT2";
  bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(Listing("63", "Z")), 1, 1, 1));
  for (int run = 0; run < 3; ++run) {
    for (int i = 0; i < 3; ++i) bridge_.QueueAd(FakeBridgeAnswer::Empty());
    if (run > 0) bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(""), 1, 1, 0));
    agent_->roundCount.store(0);
    agent_->state.store(0);
    RunRound();
  }
  EXPECT_NE(AllLogs().find("Wohnmobil Anzeige nicht geladen nachgeladen 0 [63], aufgegeben nach 3 L\xE4ufen"),
            std::string::npos);
  bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(Listing("63", "Z")), 1, 1, 1));
  bridge_.QueueAd(FakeBridgeAnswer::Ad(AdOf("Z")));
  agent_->roundCount.store(0);
  agent_->state.store(0);
  RunRound();
  EXPECT_EQ(Hit("autoid"), (std::vector<std::string>{"62", "61", "63"}));
}

TEST_F(MobileBridgeSearchTest, BreakEndsTheThreadAtItsNextCheck) {
  bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(Listing("51", "X")), 1, 3, 50));
  bridge_.QueueAd(FakeBridgeAnswer::Ad(AdOf("X")));
  RunRound([this](std::chrono::milliseconds d) {
    if (d == 500ms) agent_->command.store(AgentCommand::Break);
  });
  EXPECT_EQ(agent_->state.load(), 4);
  EXPECT_EQ(agent_->command.load(), AgentCommand::None);
  EXPECT_EQ(bridge_.Calls().size(), 2u);
}

TEST_F(MobileBridgeSearchTest, RegisteredForEveryMobileKey) {
  RegisterMobileSearchProcedures();
  for (const char* key : {"Mobile (PKW)", "Mobile (Motorrad)", "Mobile (Wohnmobile)"})
    EXPECT_EQ(SearchProcedureForKey(key), SearchProcedure::MobileServiceBridge) << key;
  ASSERT_TRUE(FindSearchProcedure(SearchProcedure::MobileServiceBridge));
  agent_->roundCount.store(1);
  ASSERT_TRUE(threads_.Launch(agent_, SearchProcedure::MobileServiceBridge,
                              FindSearchProcedure(SearchProcedure::MobileServiceBridge)));
  const auto until = std::chrono::steady_clock::now() + 30s;
  while (threads_.LivingCount() > 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(agent_->state.load(), 2);
  RegisterSearchProcedure(SearchProcedure::MobileServiceBridge, nullptr);
}

}  // namespace

// The send guard of the bridge thread: an agent that an edit has replaced (id
// "000") records the listings of its round but sends no hit and asks for no ad.
TEST_F(MobileBridgeSearchTest, ReplacedAgentRecordsListingsButSendsNoHit) {
  agent_->ID = "000";
  bridge_.QueueSearch(FakeBridgeAnswer::Page(ResultPage(Listing("11", "B 544") + Listing("12", "B 678")), 1, 1, 2));
  RunRound();
  EXPECT_TRUE(receiver_.Hits().empty());
  EXPECT_EQ(Operations(), (std::vector<std::string>{"GetSearch"}));
  EXPECT_FALSE(agent_->GetStockIds().empty());
}

// The agent's stand-days maximum, read by the thread at its start: a listing
// exactly that many whole days online is taken, one a second older (a day
// more) is not; -1 takes any age.
TEST_F(MobileBridgeSearchTest, StandDaysMaximumKeepsTheLastDayAndDropsTheNext) {
  FakeClock clock;
  ScopedClock installed(&clock);
  clock.SetLocal(2026, 12, 16, 8, 0, 0);
  // Online 6 days exactly, and 5 days 23:59:59.
  const auto listing = [](const std::string& key, const std::string& created) {
    std::string entry = Listing(key, "B 544");
    const std::string from = "2026-12-10T08:00:00";
    entry.replace(entry.find(from), from.size(), created);
    return entry;
  };
  struct Case {
    int maxDays;
    std::vector<std::string> taken;  // of the six-day and the five-day listing
  };
  const Case cases[] = {
      {6, {"a6", "a5"}},
      {5, {"b5"}},
      {4, {}},
      {-1, {"d6", "d5"}},
  };
  for (const Case& c : cases) {
    NewAgent("Mobile (Wohnmobile)");
    agent_->standtageMax = c.maxDays;
    const std::string prefix(1, static_cast<char>('a' + (&c - cases)));
    bridge_.QueueSearch(FakeBridgeAnswer::Page(
        ResultPage(listing(prefix + "6", "2026-12-10T08:00:00") + listing(prefix + "5", "2026-12-10T08:00:01")), 1, 1, 2));
    for (std::size_t i = 0; i < c.taken.size(); ++i) bridge_.QueueAd(FakeBridgeAnswer::Ad(AdOf("B 544")));
    const std::vector<std::string> before = Hit("autoid");
    RunRound();
    const std::vector<std::string> all = Hit("autoid");
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before.size()), all.end()), c.taken)
        << c.maxDays;
  }
}
