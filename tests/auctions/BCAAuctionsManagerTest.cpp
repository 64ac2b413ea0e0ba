// The BCA auction manager against a local auction data server: the live
// search's request, its hits and its once-only offering, the failures, the
// auction loads for the auctions window, and the tables.
#include "auctions/BCAAuctionsManager.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BCATestData.h"
#include "config/ApplicationConfig.h"
#include "core/CarContainer.h"
#include "core/Logger.h"
#include "core/WebSupport.h"
#include "feeds/AgentSnapshot.h"
#include "platform/Clock.h"
#include "platform/HttpRedirect.h"
#include "platform/Sleeper.h"
#include "support/RecordingReceiver.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "support/TestSleepers.h"

using namespace bca_test;

namespace {

// The fixture gives this pair to the manager's side and to the local server, so a test can make
// the two disagree by changing one of them.
const WebAccount kAccount{"auktion", "Auk710nPw"};
// Local midnight of 17.12.2026 and of 29.03.2026 (the day summer time begins) in Berlin.
const std::string kDecemberMidnight = "1797462000";
// Midnight lies before the change at 02:00, so this is still winter time: 23:00 UTC of the 28th,
// one hour behind Berlin.
const std::string kDstMidnight = "1774738800";

// Counts occurrences, so a test can demand that a log line appears exactly once. The search
// resumes one character after each find, so overlapping matches count too.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Collects what the auction loads deliver, as the auctions window would; it
// hands every record to the manager.
class RecordingDelegate : public BCAAuctionsManagerDelegate {
 public:
  // Without a manager the delegate only records; with one it also passes the loaded vehicles on.
  explicit RecordingDelegate(BCAAuctionsManager* keep = nullptr) : keep_(keep) {}
  void VehiclesLoaded(const std::string& auctionId, std::optional<CarContainerArray> vehicles) override {
    // A failed load arrives without an array and is recorded as ok = false with count 0, which
    // sets it apart from a successful load of no vehicles.
    vehicleLoads.push_back({auctionId, vehicles.has_value(), vehicles ? vehicles->size() : 0});
    if (keep_ && vehicles)
      for (const CarContainerPtr& v : *vehicles) keep_->AddVehicleIfNew(v);
  }
  void AuctionsLoaded(std::optional<BCAAuctionList> auctions) override {
    auctionLoads.push_back(auctions);
  }
  struct VehicleLoad {
    std::string auctionId;
    bool ok;
    std::size_t count;
  };
  std::vector<VehicleLoad> vehicleLoads;
  std::vector<std::optional<BCAAuctionList>> auctionLoads;

 private:
  BCAAuctionsManager* keep_;
};

// Fails on the first hit; the text of the exception is what the test later looks for in the error
// log.
class ThrowingReceiver : public HitTextReceiver {
 public:
  long OnHitText(const std::string&) override { throw std::runtime_error("Empfang defekt"); }
};

// Raises the terminate flag when it takes its first hit.
class EndingReceiver : public RecordingReceiver {
 public:
  explicit EndingReceiver(std::atomic<bool>& flag) : flag_(flag) {}
  // The flag is raised before the hit is recorded, so the hit in progress still counts and only
  // later ones can be given up.
  long OnHitText(const std::string& hit) override {
    flag_.store(true);
    return RecordingReceiver::OnHitText(hit);
  }

 private:
  std::atomic<bool>& flag_;
};

class BCAAuctionsManagerTest : public ::testing::Test {
 protected:
  // The redirect sends requests for the real BCA server to the local one, so the manager works
  // with its ordinary addresses. It needs the origin of srv_, which is therefore declared before
  // redirects_.
  BCAAuctionsManagerTest() : redirects_(std::string(kBcaServerUrl) + "=" + srv_.Origin()) {
    // The TZ variable is already set by the member tz_; this makes the C library take it over
    // before local times are calculated.
    tzset();
    SetClock(&clock_);
    clock_.SetLocal(2026, 12, 17, 12, 0, 0);
    SetWebAccount(WebAccountKind::AuctionServer, kAccount);
    srv_.RequireBasicAuth(kAccount.user, kAccount.password);
    theConfig.bcaFetchFirstBeforeAuctionsStartHours = 24;
    // Hits go to the window named in the reader record, so a test swaps the receiver by changing
    // this pointer.
    reader_.ownerWindow = &receiver_;
    reader_.tag = "BCA";
    // The default agent wants Volkswagen only. Of the three standard vehicles it therefore takes
    // V1 and V3, never the Audi V2.
    PublishAgents({Agent("AGENTVW", [](suchparameter& a) { a.Marke = "Volkswagen"; })});
  }
  ~BCAAuctionsManagerTest() override {
    // The manager goes first, while the reader record, the flag and the clock it works with still
    // exist. After that the process-wide settings return to their defaults for the next test.
    manager_.reset();
    PublishAgentSnapshot(AgentArray{}, IgnoreConfig{});
    SetWebAccount(WebAccountKind::AuctionServer, DefaultWebAccount(WebAccountKind::AuctionServer));
    theConfig.bcaFetchFirstBeforeAuctionsStartHours = 24;
    // The clock is a member of this fixture and is about to be destroyed, so the program must no
    // longer point to it.
    SetClock(nullptr);
  }

  static std::shared_ptr<suchparameter> Agent(const std::string& id, const std::function<void(suchparameter&)>& edit) {
    auto a = std::make_shared<suchparameter>();
    a->ID = id;
    a->Boerse = "BCA";
    edit(*a);
    return a;
  }
  // A live search takes its agents from the published snapshot, so the agents can be exchanged
  // between two runs without a new manager.
  void PublishAgents(AgentArray agents) {
    agents_ = std::move(agents);
    PublishAgentSnapshot(agents_, IgnoreConfig{});
  }

  // The live search asks for a start in epoch seconds and a length in seconds: 24 configured hours
  // give 86400, 48 give 172800.
  static std::string LivePath(const std::string& midnight, const std::string& window = "86400") {
    return "/v1/vehicles/timestamp/" + midnight + "/offset/" + window;
  }
  // Three vehicles: two Volkswagen, one Audi.
  static std::string ThreeVehicles() {
    return VehicleList(Vehicle("V1") + Vehicle("V2", "Audi") + Vehicle("V3"));
  }

  // Created on first use, so a test can reset manager_ and get a fresh one, with nothing offered
  // and no first search behind it.
  BCAAuctionsManager& Manager() {
    if (!manager_) {
      manager_ = std::make_unique<BCAAuctionsManager>(reader_, &terminate_);
      manager_->SetLookup(&TestLookup());
    }
    return *manager_;
  }
  // The search works in the background, so results may be read only after WaitIdle. Every run,
  // failed or not, must leave the busy mark cleared, which is checked here for all tests.
  void RunLiveSearch() {
    Manager().StartLiveSearch();
    Manager().WaitIdle();
    EXPECT_FALSE(reader_.busy.load());
  }

  std::string RunLog() const { return ReadFileBytes(data_.path() / "Logs" / TheLogger().RunLogName()); }
  std::string ErrorLog() const { return ReadFileBytes(data_.path() / "Logs" / kErrorLogFile); }

  ScopedDataDir data_;
  ScopedEnv tz_{"TZ", "Europe/Berlin"};
  ScopedEnv noRedirectEnv_{"TAMARO_REDIRECT", std::nullopt};
  // Cleared so that a proxy configured on the machine cannot come between the manager and the
  // local server.
  ScopedEnv noProxy_{"http_proxy", std::nullopt};
  FakeClock clock_;
  InstantSleeper sleeper_;
  ScopedSleeper sleeperScope_{&sleeper_};
  TestHttpServer srv_;
  ScopedHttpRedirects redirects_;
  RecordingReceiver receiver_;
  SourceReaderRecord reader_;
  // Handed to the manager by address; setting it stands for the end of the program.
  std::atomic<bool> terminate_{false};
  AgentArray agents_;
  std::unique_ptr<BCAAuctionsManager> manager_;
};

TEST_F(BCAAuctionsManagerTest, LiveSearchOffersEachVehicleOnceAndHandsTheHitsOver) {
  srv_.On(LivePath(kDecemberMidnight), TestHttpResponse::Text(ThreeVehicles(), "text/xml"));
  RunLiveSearch();

  ASSERT_EQ(srv_.RequestCount(), 1u);
  EXPECT_EQ(srv_.LastRequest().path, LivePath(kDecemberMidnight));
  // V2 is missing because no agent wants an Audi, yet it is counted below among the loaded
  // vehicles.
  EXPECT_EQ(receiver_.Hits(), (std::vector<std::string>{ExpectedHit("V1", "V1", "AGENTVW"),
                                                          ExpectedHit("V3", "V3", "AGENTVW")}));
  EXPECT_EQ(sleeper_.calls.load(), 2);  // a short pause after each hit
  EXPECT_TRUE(Manager().FirstLiveSearchEnded());
  EXPECT_TRUE(Manager().IsFirstLiveSearchDone());
  EXPECT_EQ(Manager().GetAllVehicles().size(), 3u);  // kept whatever the agents said
  std::string log = RunLog();
  EXPECT_EQ(Count(log, "Starte BCA-Livesuche"), 1u);
  EXPECT_EQ(Count(log, "BCA Live Fahrzeuge geladen: 3"), 1u);
  EXPECT_EQ(Count(log, "Erste BCA Livesuche beendet"), 1u);

  // The same answer again: nothing new to offer, and no second "first" line.
  RunLiveSearch();
  // The server is asked again in each run; it is the memory of offered ids that holds the hits
  // back.
  EXPECT_EQ(srv_.RequestCount(), 2u);
  EXPECT_EQ(receiver_.Hits().size(), 2u);
  log = RunLog();
  EXPECT_EQ(Count(log, "Erste BCA Livesuche beendet"), 1u);

  // A new agent does not see vehicles already offered...
  PublishAgents({Agent("AGENTAUDI", [](suchparameter& a) { a.Marke = "Audi"; })});
  // V2 would suit this agent, but it counts as offered since the first run, although no agent
  // wanted it then.
  RunLiveSearch();
  EXPECT_EQ(receiver_.Hits().size(), 2u);
  // ...until the dealer runs the live search anew (command 128).
  Manager().ClearLiveSearch();
  RunLiveSearch();
  // After the clearing all three vehicles are offered again. Only the Audi agent is published now,
  // so V2 alone is added to the two earlier hits.
  ASSERT_EQ(receiver_.Hits().size(), 3u);
  EXPECT_NE(receiver_.Hits()[2].find("<vehicleId>V2</vehicleId><auctionId>A-17</auctionId><agentid>AGENTAUDI<"),
            std::string::npos);
  EXPECT_EQ(Manager().GetAllVehicles().size(), 3u);
}

// Noon on this day is only 11 hours after midnight. Taking 12 hours off the current time would
// land at 23:00 of the day before, so the start has to come from the calendar date.
TEST_F(BCAAuctionsManagerTest, TheWindowStartsAtLocalMidnightAlsoOnTheDayTheClocksChange) {
  clock_.SetLocal(2026, 3, 29, 12, 0, 0);  // summer time began at 02:00
  theConfig.bcaFetchFirstBeforeAuctionsStartHours = 48;
  srv_.On(LivePath(kDstMidnight, "172800"), TestHttpResponse::Text(VehicleList(Vehicle("V1")), "text/xml"));
  RunLiveSearch();
  ASSERT_EQ(srv_.RequestCount(), 1u);
  EXPECT_EQ(srv_.LastRequest().path, LivePath(kDstMidnight, "172800"));
  EXPECT_EQ(receiver_.Hits().size(), 1u);

  // The last second of the day still belongs to the same midnight.
  clock_.SetLocal(2026, 3, 29, 23, 59, 59);
  theConfig.bcaFetchFirstBeforeAuctionsStartHours = 24;
  // No answer is set for this window; only the requested path is of interest here.
  RunLiveSearch();
  EXPECT_EQ(srv_.LastRequest().path, LivePath(kDstMidnight));
}

// The check for offered ids also works within a single answer, not just between runs, and the
// vehicle table keeps one record.
TEST_F(BCAAuctionsManagerTest, AVehicleIdTwiceInOneAnswerIsOfferedOnce) {
  srv_.On(LivePath(kDecemberMidnight), TestHttpResponse::Text(VehicleList(Vehicle("V1") + Vehicle("V1")), "text/xml"));
  RunLiveSearch();
  EXPECT_EQ(receiver_.Hits().size(), 1u);
  EXPECT_EQ(Manager().GetAllVehicles().size(), 1u);
}

// Knowing a vehicle and having offered it are separate: the auction load fills the vehicle table,
// but the live search still hands over V1 and V3.
TEST_F(BCAAuctionsManagerTest, AnEarlierAuctionLoadSuppressesNothing) {
  RecordingDelegate window(&Manager());
  Manager().SetDelegate(&window);
  srv_.On("/v1/vehicles/auction/A-17", TestHttpResponse::Text(ThreeVehicles(), "text/xml"));
  Manager().LoadVehiclesFromAuction("A-17");
  Manager().WaitIdle();
  ASSERT_EQ(window.vehicleLoads.size(), 1u);
  EXPECT_TRUE(window.vehicleLoads[0].ok);
  EXPECT_EQ(window.vehicleLoads[0].count, 3u);
  // The three are in the table because the delegate passed each one on through AddVehicleIfNew.
  EXPECT_EQ(Manager().GetAuctionVehicles("A-17").size(), 3u);

  srv_.On(LivePath(kDecemberMidnight), TestHttpResponse::Text(ThreeVehicles(), "text/xml"));
  RunLiveSearch();
  EXPECT_EQ(receiver_.Hits().size(), 2u);
  EXPECT_EQ(Manager().GetAllVehicles().size(), 3u);
  EXPECT_TRUE(window.auctionLoads.empty());  // the live search never calls the window
  // The delegate lives on the stack and ends before the fixture's manager does, so the manager
  // lets go of it here.
  Manager().SetDelegate(nullptr);
}

// After a failure the first search counts as ended but not as done, so whoever waits for its end
// is not held up, while its success can still be told apart.
TEST_F(BCAAuctionsManagerTest, FailedRunsLogClearBusyAndOpenTheGateOnly) {
  struct Case {
    const char* name;
    TestHttpResponse answer;
    const char* why;
  };
  const Case cases[] = {
      {"server error", TestHttpResponse::Status(500, "kaputt"), "Status 500"},
      {"empty body", TestHttpResponse::Text("", "text/xml"), "leere Antwort"},
      {"not a vehicle list", TestHttpResponse::Text("<html>Wartung</html>", "text/html"), "keine Fahrzeugliste"},
  };
  for (const Case& c : cases) {
    // A fresh manager for each case, since one that has already ended its first search would pass
    // the check without doing anything.
    manager_.reset();
    srv_.Queue(LivePath(kDecemberMidnight), c.answer);
    RunLiveSearch();
    EXPECT_TRUE(receiver_.Hits().empty()) << c.name;
    EXPECT_TRUE(Manager().FirstLiveSearchEnded()) << c.name;
    EXPECT_FALSE(Manager().IsFirstLiveSearchDone()) << c.name;
    EXPECT_FALSE(Manager().FirstLiveSearchDone()) << c.name;
    // The error log grows from case to case, so it is the reason text that ties the second check
    // to the current case.
    const std::string errors = ErrorLog();
    EXPECT_NE(errors.find("BCAAuctionsManager::LoadVehiclesLiveSearchInThread"), std::string::npos) << c.name;
    EXPECT_NE(errors.find(std::string("Fehler beim Laden der BCA Auktionen (") + c.why + ")"), std::string::npos)
        << c.name << "\n" << errors;
  }
}

TEST_F(BCAAuctionsManagerTest, AWrongPasswordIsRefusedAndLogged) {
  // Changes only the manager's side; the server still demands the pair set in the constructor.
  SetWebAccount(WebAccountKind::AuctionServer, {kAccount.user, "falsch"});
  srv_.On(LivePath(kDecemberMidnight), TestHttpResponse::Text(ThreeVehicles(), "text/xml"));
  RunLiveSearch();
  // The number of requests is left open upwards; what counts is that the server was asked and
  // refused.
  ASSERT_GE(srv_.RequestCount(), 1u);
  EXPECT_TRUE(receiver_.Hits().empty());
  EXPECT_NE(ErrorLog().find("Fehler beim Laden der BCA Auktionen (Status 401)"), std::string::npos) << ErrorLog();
  EXPECT_TRUE(Manager().FirstLiveSearchEnded());
  EXPECT_FALSE(Manager().IsFirstLiveSearchDone());
}

// An exception from the receiver must not escape from the background work: it ends the run, lands
// in the error log and leaves the manager ready for the next search.
TEST_F(BCAAuctionsManagerTest, AFailingHitDeliveryEndsTheRunAndClearsBusy) {
  ThrowingReceiver broken;
  reader_.ownerWindow = &broken;
  srv_.On(LivePath(kDecemberMidnight), TestHttpResponse::Text(ThreeVehicles(), "text/xml"));
  RunLiveSearch();
  EXPECT_FALSE(Manager().IsBusy());
  EXPECT_TRUE(Manager().FirstLiveSearchEnded());
  EXPECT_NE(ErrorLog().find("Empfang defekt"), std::string::npos);
  // The next run is not blocked.
  reader_.ownerWindow = &receiver_;
  // Cleared so that the two expected hits do not depend on how far the broken run got.
  Manager().ClearLiveSearch();
  RunLiveSearch();
  EXPECT_EQ(receiver_.Hits().size(), 2u);
}

TEST_F(BCAAuctionsManagerTest, HitDeliveryGivesUpWhenTheProgramEnds) {
  EndingReceiver ending(terminate_);
  reader_.ownerWindow = &ending;
  srv_.On(LivePath(kDecemberMidnight), TestHttpResponse::Text(ThreeVehicles(), "text/xml"));
  RunLiveSearch();
  // Two vehicles match, but the flag goes up with V1, so V3 is no longer delivered.
  EXPECT_EQ(ending.Hits().size(), 1u);
  EXPECT_FALSE(reader_.busy.load());
}

TEST_F(BCAAuctionsManagerTest, AuctionListGoesToTheWindowOrIsDropped) {
  // Queued answers are used up one per request: a list, a blank body and an error status, matching
  // the three loads of the loop.
  srv_.Queue("/v1/auctions", TestHttpResponse::Text(AuctionList(), "text/xml"));
  srv_.Queue("/v1/auctions", TestHttpResponse::Text("", "text/xml"));
  srv_.Queue("/v1/auctions", TestHttpResponse::Status(503));
  RecordingDelegate window;
  Manager().SetDelegate(&window);
  for (int i = 0; i < 3; ++i) {
    Manager().LoadAuctionList();
    // Waiting inside the loop keeps the loads one after the other, so each result can be matched
    // to its answer by index.
    Manager().WaitIdle();
    EXPECT_FALSE(Manager().IsAuctionListLoading());
  }
  ASSERT_EQ(window.auctionLoads.size(), 3u);
  ASSERT_TRUE(window.auctionLoads[0].has_value());
  EXPECT_EQ(window.auctionLoads[0]->size(), 2u);
  EXPECT_FALSE(window.auctionLoads[1].has_value());  // a blank answer is a failed load
  EXPECT_FALSE(window.auctionLoads[2].has_value());
  EXPECT_TRUE(Manager().GetAuctions().empty());  // the window decides what the manager keeps
  const std::string log = RunLog();
  EXPECT_EQ(Count(log, "Lade BCA Auktionen"), 3u);
  EXPECT_EQ(Count(log, "2 BCA Auktionen geparsed"), 1u);
  // A blank answer must not be read as a list of zero auctions, which would look like a success.
  EXPECT_EQ(Count(log, "0 BCA Auktionen geparsed"), 0u);
  EXPECT_NE(ErrorLog().find("leere Antwort"), std::string::npos);
  EXPECT_NE(ErrorLog().find("BCAAuctionsManager::LoadAuctionListInThread"), std::string::npos);

  // Without a window the list is dropped: the manager keeps no auction.
  Manager().SetDelegate(nullptr);
  srv_.Queue("/v1/auctions", TestHttpResponse::Text(AuctionList(), "text/xml"));
  Manager().LoadAuctionList();
  Manager().WaitIdle();
  EXPECT_FALSE(Manager().IsAuctionListLoading());
  // The second such line comes from this load; the first belongs to the loop above.
  EXPECT_EQ(Count(RunLog(), "2 BCA Auktionen geparsed"), 2u);  // it was read
  EXPECT_TRUE(Manager().GetAuctions().empty());
  // The window that comes later loads the list itself.
  Manager().SetDelegate(&window);
  srv_.Queue("/v1/auctions", TestHttpResponse::Text(AuctionList(), "text/xml"));
  Manager().LoadAuctionList();
  Manager().WaitIdle();
  ASSERT_EQ(window.auctionLoads.size(), 4u);
  ASSERT_TRUE(window.auctionLoads[3].has_value());
  EXPECT_EQ(window.auctionLoads[3]->at(0).title, "Frühjahrs Auktion & mehr");
}

TEST_F(BCAAuctionsManagerTest, AFailedAuctionVehicleLoadReportsNothingLoaded) {
  RecordingDelegate window(&Manager());
  Manager().SetDelegate(&window);
  srv_.On("/v1/vehicles/auction/A-99", TestHttpResponse::Status(404));
  // The window is told about a failed load as well, with the id of the auction, and the loading
  // mark of that auction is taken back.
  Manager().LoadVehiclesFromAuction("A-99");
  Manager().WaitIdle();
  EXPECT_FALSE(Manager().IsAuctionLoading("A-99"));
  ASSERT_EQ(window.vehicleLoads.size(), 1u);
  EXPECT_EQ(window.vehicleLoads[0].auctionId, "A-99");
  EXPECT_FALSE(window.vehicleLoads[0].ok);
  // The message names the public address although the request went to the local server, because
  // the redirect does not change the address the manager works with.
  EXPECT_NE(ErrorLog().find("Fehler beim Laden von BCA Fahrzeugen zu Auktion: https://auktion.kolibra-tamaro.de/v1/"
                            "vehicles/auction/A-99 (Status 404)"),
            std::string::npos)
      << ErrorLog();
  Manager().SetDelegate(nullptr);
}

TEST_F(BCAAuctionsManagerTest, Tables) {
  BCAAuctionsManager& m = Manager();
  BCAAuction a;
  a.id = "A-17";
  a.title = "erste";
  EXPECT_TRUE(m.AddAuctionIfNew(a));
  a.title = "zweite";
  // The id decides, and the first entry wins: the new title is not taken over.
  EXPECT_FALSE(m.AddAuctionIfNew(a));
  ASSERT_EQ(m.GetAuctions().size(), 1u);
  EXPECT_EQ(m.GetAuctions()[0].title, "erste");
  EXPECT_FALSE(m.HasAuctionVehicles("A-17"));
  // The mark says that an auction's vehicles were loaded, not that there are some: it is true here
  // while the vehicle table is still empty. It needs a known auction.
  m.SetAuctionVehiclesLoaded("A-17", true);
  m.SetAuctionVehiclesLoaded("A-00", true);  // unknown: nothing
  EXPECT_TRUE(m.HasAuctionVehicles("A-17"));
  EXPECT_FALSE(m.HasAuctionVehicles("A-00"));

  // A null record is refused and not stored.
  EXPECT_FALSE(m.AddVehicleIfNew(nullptr));
  auto v1 = std::make_shared<CarContainer>();
  v1->vehicleId = "V1";
  v1->auctionId = "A-17";
  auto v1again = std::make_shared<CarContainer>();
  v1again->vehicleId = "V1";
  auto v2 = std::make_shared<CarContainer>();
  v2->vehicleId = "V2";
  EXPECT_TRUE(m.AddVehicleIfNew(v1));
  // Only the vehicle id is compared. This record has no auction id, but it is still the same
  // vehicle and does not replace the first one.
  EXPECT_FALSE(m.AddVehicleIfNew(v1again));
  EXPECT_TRUE(m.AddVehicleIfNew(v2));
  EXPECT_EQ(m.GetAuctionVehicles("A-17"), CarContainerArray{v1});
  // Auction ids are compared with case.
  EXPECT_EQ(m.GetAuctionVehicles("a-17"), CarContainerArray{});
  EXPECT_EQ(m.CountAuctionVehicles("A-17"), 1);
  EXPECT_EQ(m.GetAllVehicles(), (CarContainerArray{v1, v2}));
  ASSERT_TRUE(m.FindAuctionOfVehicle(*v1).has_value());
  EXPECT_EQ(m.FindAuctionOfVehicle(*v1)->id, "A-17");
  // V2 carries no auction id, so no auction is found for it.
  EXPECT_FALSE(m.FindAuctionOfVehicle(*v2).has_value());
  // Forgetting what was offered keeps the auctions and vehicles.
  m.ClearLiveSearch();
  EXPECT_EQ(m.GetAllVehicles().size(), 2u);
  EXPECT_EQ(m.GetAuctions().size(), 1u);
}

}  // namespace

namespace {

TEST_F(BCAAuctionsManagerTest, TheStopEndsARequestToASilentServerWithinAboutASecond) {
  TestHttpResponse silent = TestHttpResponse::Text(ThreeVehicles(), "text/xml");
  // The server sends 20 characters and then keeps the connection open for up to 60 seconds, so
  // without the stop the request would hang far beyond the limit checked below.
  silent.sendOnly = 20;
  silent.stall = true;
  silent.stallLimit = std::chrono::seconds(60);
  srv_.Queue(LivePath(kDecemberMidnight), silent);
  Manager().StartLiveSearch();
  // Waits until the server has the request, so the stop meets one in flight and not a search that
  // has yet to begin.
  ASSERT_TRUE(srv_.WaitForRequests(1, std::chrono::seconds(30)));
  // Real time is measured here with the steady clock, as the fixture's fake clock does not move on
  // by itself.
  const auto start = std::chrono::steady_clock::now();
  Manager().RequestStop();
  Manager().Shutdown();
  // Three seconds leave room for a slow machine and are still far from the 60 the server would
  // hold out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_FALSE(reader_.busy.load());
  EXPECT_TRUE(receiver_.Hits().empty());
}

}  // namespace
