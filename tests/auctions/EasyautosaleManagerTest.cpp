// The easyautosale live search end to end: 93 feeds from a local server
// (through the redirect table), the delegate's calls, the kept listings, the
// hits at the receiver, the first-run line, and the ways a run ends.
#include "auctions/EasyautosaleManager.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "../core/WebTestFixture.h"
#include "../feeds/FeedTestSupport.h"
#include "EasyautosaleFixtures.h"
#include "auctions/EasyautosaleRss.h"
#include "core/HitText.h"
#include "platform/HttpRedirect.h"
#include "support/ClosedPort.h"
#include "support/RecordingReceiver.h"
#include "support/TestHttpServer.h"
#include "support/TestSleepers.h"

using namespace easyautosale_fixtures;

namespace {

// Records the delegate's calls and keeps the listings as the main window does.
class RecordingDelegate : public EasyautosaleManagerDelegate {
 public:
  void VehiclesLoaded(std::string makeWord, const CarContainerArray& kept) override {
    std::lock_guard<std::mutex> l(mu_);
    calls.emplace_back(std::move(makeWord), kept.size());
    for (const CarContainerPtr& c : kept) list.AddEasyautosale(c);
  }
  std::vector<std::pair<std::string, std::size_t>> calls;
  CarContainerList list;

 private:
  std::mutex mu_;
};

class EasyautosaleLiveSearch : public WebTest {
 protected:
  EasyautosaleLiveSearch() {
    server_.OnRequest([this](const RecordedRequest& r) { return Answer(r); });
    reader_.ownerWindow = &receiver_;
    reader_.tag = "easyautosale";
    manager_.SetReader(&reader_);
    manager_.SetDelegate(&delegate_);
    // Agents in array order: an easyautosale agent for Alfa Romeo, a Mobile
    // car agent for BMW estates that takes auction vehicles, one that does
    // not, and an easyautosale agent that wishes for nothing.
    AddMarketAgent(agents_, "ALFA", "easyautosale")->Marke = "Alfa Romeo";
    auto bmw = AddMarketAgent(agents_, "BMWKOMBI", "Mobile (PKW)");
    bmw->Marke = "BMW";
    bmw->Fahrzeugart = "Kombi";
    bmw->DoFilterFromAuctions = 1;
    AddMarketAgent(agents_, "OHNEAUKTION", "Mobile (PKW)")->DoFilterFromAuctions = 0;
    AddMarketAgent(agents_, "ALLES", "easyautosale");
    PublishAgentSnapshot(agents_, IgnoreNothing());
  }
  ~EasyautosaleLiveSearch() override {
    manager_.Join();
    PublishAgentSnapshot({}, IgnoreNothing());
  }

  virtual TestHttpResponse Answer(const RecordedRequest& r) {
    const std::string word = EasyautosaleMakeWordOfPath(r.path);
    if (word == "BMW") return TestHttpResponse::Text(kBmwFeed, "application/rss+xml");
    if (word == "Alfa Romeo") return TestHttpResponse::Text(kAlfaRomeoFeed, "application/rss+xml");
    if (word == "Andere") return TestHttpResponse::Text(kOtherMakesFeed, "application/rss+xml");
    return TestHttpResponse::Text(kEmptyFeed, "application/rss+xml");
  }
  void Run() {
    ASSERT_TRUE(manager_.StartLiveSearch());
    manager_.Join();
    EXPECT_FALSE(reader_.busy.load());
  }
  std::vector<std::string> HitAgents() const {
    std::vector<std::string> ids;
    for (const std::string& h : receiver_.Hits()) ids.push_back(HitAgentId(h));
    return ids;
  }
  std::size_t FirstRunLines() const {
    const std::string log = AllLogs();
    std::size_t n = 0;
    for (auto at = log.find("Erste Easyautosale Livesuche beendet"); at != std::string::npos;
         at = log.find("Erste Easyautosale Livesuche beendet", at + 1))
      ++n;
    return n;
  }

  TestHttpServer server_;
  ScopedHttpRedirects redirect_{"https://www.easyautosale.de=" + server_.Origin()};
  InstantSleeper sleeper_;
  ScopedSleeper sleeperScope_{&sleeper_};
  std::atomic<bool> terminate_{false};
  RecordingReceiver receiver_;
  RecordingDelegate delegate_;
  SourceReaderRecord reader_;
  AgentArray agents_;
  EasyautosaleManager manager_{terminate_};
};

TEST_F(EasyautosaleLiveSearch, FirstRunReadsEveryFeedInOrderAndOffersEachNewListingOnce) {
  Run();
  // 93 GETs in the fixed order, paths encoded, with the run's User-Agent.
  const std::vector<RecordedRequest> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 93u);
  const auto words = EasyautosaleMakeWords();
  for (std::size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].method, "GET");
    EXPECT_EQ(requests[i].path, EasyautosaleFeedPath(words[i]));
    EXPECT_EQ(requests[i].Header("User-Agent"), kEasyautosaleUserAgent);
  }
  EXPECT_EQ(requests[2].path, "/feeds/Alfa%20Romeo/alle/max/rss.xml");
  EXPECT_EQ(requests[71].path, "/feeds/Rolls%20Royce/alle/max/rss.xml");

  // The delegate hears of every feed; the link of the "Andere" feed that the
  // BMW feed carried already is kept once.
  ASSERT_EQ(delegate_.calls.size(), 93u);
  for (std::size_t i = 0; i < 93; ++i) {
    EXPECT_EQ(delegate_.calls[i].first, words[i]);
    const std::size_t want = words[i] == "BMW" ? 3 : words[i] == "Alfa Romeo" ? 1 : words[i] == "Andere" ? 2 : 0;
    EXPECT_EQ(delegate_.calls[i].second, want) << words[i];
  }
  const CarContainerArray kept = delegate_.list.GetEasyautosaleArray();
  std::vector<std::string> links;
  for (const CarContainerPtr& c : kept) links.push_back(c->vehicleId.str());
  EXPECT_EQ(links, (std::vector<std::string>{
                       "https://www.easyautosale.de/fahrzeug/2001",
                       "https://www.easyautosale.de/fahrzeug/1001?src=rss&make=bmw",
                       "https://www.easyautosale.de/fahrzeug/1002", "https://www.easyautosale.de/fahrzeug/1003",
                       "https://www.easyautosale.de/fahrzeug/3001", "https://www.easyautosale.de/fahrzeug/3002"}));
  EXPECT_EQ(manager_.KnownCount(), 6u);

  // Hits in feed order (Alfa Romeo comes before BMW): the Alfa Romeo to its
  // own agent, the BMW estate to the Mobile agent, the rest to the agent
  // without wishes; the Mobile agent without the auction flag takes nothing.
  EXPECT_EQ(HitAgents(), (std::vector<std::string>{"ALFA", "BMWKOMBI", "ALLES", "ALLES", "ALLES", "ALLES"}));
  const std::string bmw = receiver_.Hits()[1];
  EXPECT_EQ(ReadHitValue(bmw, "autoboerse"), "easyautosale");
  EXPECT_EQ(ReadHitValue(bmw, "treffer"), "neu");
  EXPECT_EQ(ReadHitValue(bmw, "detailurl"), "https://www.easyautosale.de/fahrzeug/1001?src=rss&make=bmw");
  EXPECT_EQ(sleeper_.calls.load(), 6);  // the pause after each hit
  EXPECT_TRUE(manager_.IsFirstLiveSearchDone());
  EXPECT_EQ(FirstRunLines(), 1u);
}

TEST_F(EasyautosaleLiveSearch, ASecondRunKeepsAndOffersNothing) {
  Run();
  const std::size_t hits = receiver_.Hits().size();
  delegate_.calls.clear();
  Run();
  EXPECT_EQ(server_.RequestCount(), 186u);
  EXPECT_EQ(receiver_.Hits().size(), hits);
  ASSERT_EQ(delegate_.calls.size(), 93u);
  for (const auto& call : delegate_.calls) EXPECT_EQ(call.second, 0u) << call.first;
  EXPECT_EQ(manager_.KnownCount(), 6u);
  EXPECT_EQ(FirstRunLines(), 1u);
}

TEST_F(EasyautosaleLiveSearch, NoSecondStartWhileARunIsUnderWay) {
  reader_.busy = true;
  EXPECT_FALSE(manager_.StartLiveSearch());
  EXPECT_EQ(server_.RequestCount(), 0u);
  reader_.busy = false;
  SourceReaderRecord* none = nullptr;
  manager_.SetReader(none);
  EXPECT_FALSE(manager_.StartLiveSearch());
}

// The program ends while the BMW feed is read: the run stops before the next
// feed, clears busy and is not the finished first run.
class EasyautosaleTerminated : public EasyautosaleLiveSearch {
 protected:
  TestHttpResponse Answer(const RecordedRequest& r) override {
    if (EasyautosaleMakeWordOfPath(r.path) == "BMW") terminate_ = true;
    return EasyautosaleLiveSearch::Answer(r);
  }
};

TEST_F(EasyautosaleTerminated, TerminateMidRunClearsBusyWithoutSettingFirstDone) {
  Run();
  EXPECT_EQ(server_.RequestCount(), 11u);  // Acura ... BMW
  EXPECT_FALSE(manager_.IsFirstLiveSearchDone());
  EXPECT_EQ(FirstRunLines(), 0u);
  // The Alfa Romeo feed came before the end.
  EXPECT_EQ(HitAgents(), (std::vector<std::string>{"ALFA"}));
}

// No feed answers: nothing is told, nothing is kept, and the run is not the
// first pass (its hits would otherwise ring in the second run).
class EasyautosaleUnreachable : public EasyautosaleLiveSearch {
 protected:
  TestHttpResponse Answer(const RecordedRequest& r) override {
    if (EasyautosaleMakeWordOfPath(r.path) == "VW") return TestHttpResponse::Text("<html>Wartung</html>", "text/html");
    return TestHttpResponse::Status(503, "down");
  }
};

TEST_F(EasyautosaleUnreachable, FailedFetchesSkipTheirFeedsAndLeaveFirstDoneUnset) {
  Run();
  EXPECT_EQ(server_.RequestCount(), 93u);
  EXPECT_TRUE(delegate_.calls.empty());
  EXPECT_TRUE(receiver_.Hits().empty());
  EXPECT_EQ(manager_.KnownCount(), 0u);
  EXPECT_FALSE(manager_.IsFirstLiveSearchDone());
  EXPECT_NE(AllLogs().find("Easyautosale Feed nicht lesbar: VW"), std::string::npos);
  // One German line for the run, with the last reason ("Andere" answered 503).
  EXPECT_NE(AllLogs().find("Easyautosale Fahrzeuge konnten nicht geladen werden: 93 von 93 Feeds (Server "
                           "antwortet mit 503)"),
            std::string::npos)
      << AllLogs();
  EXPECT_TRUE(manager_.LastRunLoadedNothing());
}

// Nothing listens where the feed server should be: the run says so in the
// run log and for the auctions window; a run that reaches the feeds again
// takes that back. A run that reached every feed says nothing of the kind.
TEST_F(EasyautosaleLiveSearch, AFeedServerNotReachedIsSaidOnceARun) {
  {
    ScopedHttpRedirects nowhere("https://www.easyautosale.de=" + ClosedLoopbackOrigin());
    Run();
  }
  EXPECT_EQ(server_.RequestCount(), 0u);
  EXPECT_TRUE(delegate_.calls.empty());
  EXPECT_TRUE(manager_.LastRunLoadedNothing());
  const std::string line =
      "Easyautosale Fahrzeuge konnten nicht geladen werden: 93 von 93 Feeds (Feed-Server nicht erreichbar)";
  std::string log = AllLogs();
  EXPECT_NE(log.find(line), std::string::npos) << log;
  EXPECT_EQ(log.find(line), log.rfind(line));

  SetHttpRedirects("https://www.easyautosale.de=" + server_.Origin());
  Run();
  EXPECT_EQ(server_.RequestCount(), 93u);
  EXPECT_FALSE(manager_.LastRunLoadedNothing());
  log = AllLogs();
  EXPECT_EQ(log.find("Easyautosale Fahrzeuge konnten nicht geladen werden"), log.rfind(line));
}

TEST(EasyautosaleManager, AddIfNewKeepsOneListingPerLink) {
  std::atomic<bool> terminate{false};
  EasyautosaleManager manager(terminate);
  auto a = std::make_shared<CarContainer>();
  a->vehicleId = "https://x/1";
  auto b = std::make_shared<CarContainer>();
  b->vehicleId = "https://x/1";
  auto c = std::make_shared<CarContainer>();
  c->vehicleId = "https://X/1";
  EXPECT_FALSE(manager.AddIfNew(nullptr));
  EXPECT_TRUE(manager.AddIfNew(a));
  EXPECT_FALSE(manager.AddIfNew(b));
  EXPECT_TRUE(manager.AddIfNew(c));  // exact, case-sensitive
  EXPECT_EQ(manager.KnownCount(), 2u);
}

}  // namespace

// A feed server that sends the first bytes of its answer and then nothing:
// the stop ends the request under way, not the receive time-out.
class EasyautosaleSilent : public EasyautosaleLiveSearch {
 protected:
  TestHttpResponse Answer(const RecordedRequest&) override {
    TestHttpResponse r = TestHttpResponse::Text(kBmwFeed, "application/rss+xml");
    r.sendOnly = 20;
    r.stall = true;
    r.stallLimit = std::chrono::seconds(60);
    return r;
  }
};

TEST_F(EasyautosaleSilent, TheStopEndsAFeedRequestUnderWayWithinAboutASecond) {
  manager_.SetTiming({std::chrono::milliseconds(0), 60000});
  ASSERT_TRUE(manager_.StartLiveSearch());
  ASSERT_TRUE(server_.WaitForRequests(1, std::chrono::seconds(30)));
  const auto start = std::chrono::steady_clock::now();
  manager_.RequestStop();
  manager_.Join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(server_.RequestCount(), 1u);  // no further feed after the stop
  EXPECT_FALSE(reader_.busy.load());
  EXPECT_FALSE(manager_.StartLiveSearch());  // stopped for good
}
