// End to end: an agent made through the TruckScout24 truck dialog runs its
// search thread against a local TruckScout24 server (reached through
// TAMARO_REDIRECT); the request is the dialog's search address, and the
// hits reach the owner window, a RecordingReceiver, as the truck category's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "../search/MarketPageFixture.h"
#include "TruckscoutDialogFixture.h"
#include "agents/AgentSearchThread.h"
#include "core/DataFolders.h"
#include "core/HitText.h"
#include "core/MarketHosts.h"
#include "dialogs/truckscout/dlg_truckscout_anhaenger.h"
#include "dialogs/truckscout/dlg_truckscout_lkw.h"
#include "platform/Clock.h"
#include "platform/HttpRedirect.h"
#include "platform/Sleeper.h"
#include "search/SearchRun.h"
#include "search/TruckscoutSearch.h"
#include "support/RecordingReceiver.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "support/TestSleepers.h"

namespace {

using namespace std::chrono_literals;

// Members are declared in the order they depend on each other and C++ destroys them in reverse, so
// the thread pool goes before the host, the receiver, the clock and the server that a running
// search uses. Keep that order when adding an object that a search thread touches.
class TruckscoutDialogSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDataFolders());
    // The redirect member was built before SetUp runs, so the variable already names the local
    // server when the table is next read.
    ResetHttpRedirects();  // the table is read from the environment anew
    host.owner = &receiver;
    host.derive = [](suchparameter& a) { TheSearchUrlDispatcher().CreateSearchUrl(a); };
    host.start = [this](const std::shared_ptr<suchparameter>& a) {
      // Kept before the launch, because the thread may send its first request at once and the
      // server's handler needs the agent to stop it.
      agent = a;
      ASSERT_TRUE(threads.Launch(a, SearchProcedure::Truckscout, SuchTruckscout));
    };
  }
  void TearDown() override {
    // The threads must end while the server, the receiver and the agent still exist.
    threads.StopAll(10s);
    ResetHttpRedirects();
  }
  // One page of two listings, then the agent is told to stop.
  void ServeTwoListingsThenStop() {
    srv.OnRequest([this](const RecordedRequest&) {
      // Request 1 raises the counter to 1 and gets the two listings. Request 2 raises it to 2,
      // which sets Break on the agent and answers with an empty page, so the search has both hits
      // behind it before it is told to end.
      if (++requests > 1 && agent) agent->command.store(AgentCommand::Break);
      return TestHttpResponse::Text(
          requests == 1 ? TruckAnswer({TruckListing({}), TruckListing(With<TruckListingFields>(&TruckListingFields::id, "4712"))})
                        : TruckAnswer({}),
          "text/html");
    });
  }
  // The listing id and the market of every hit the owner window got.
  std::pair<std::vector<std::string>, std::vector<std::string>> HitIdsAndMarkets() {
    std::vector<std::string> ids, markets;
    for (const std::string& hit : receiver.Hits()) {
      ids.push_back(ReadHitValue(hit, "autoid"));
      markets.push_back(ReadHitValue(hit, "autoboerse"));
    }
    return {ids, markets};
  }

  void WaitForEnd() {
    // Measured on the real steady clock, since the fake clock installed below would give no usable
    // deadline. The loop leaves early as soon as no thread lives.
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (threads.LivingCount() > 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(threads.LivingCount(), 0) << "the search thread did not end";
    threads.Reap();
  }

  std::atomic<int> requests{0};
  ScopedDataDir data;
  TestHttpServer srv;
  // Needs the server's origin, so it must stay below srv. The value maps the market's https host
  // to the local address in the form "source=target".
  ScopedEnv redirect{"TAMARO_REDIRECT", "https://" + MarketHosts().truckscout + "=" + srv.Origin()};
  InstantSleeper instant;
  ScopedSleeper scopedSleeper{&instant};
  FakeClock clock{1700000000};
  ScopedClock scopedClock{&clock};
  RecordingReceiver receiver;
  RecordingAgentDialogHost host;
  AgentSearchThreads threads{nullptr};
  std::shared_ptr<suchparameter> agent;
};

}  // namespace

TEST_F(TruckscoutDialogSearch, AnAgentFromTheTruckDialogSendsItsHitsToTheOwnerWindow) {
  ServeTwoListingsThenStop();
  dlg_truckscout_lkw dialog(host, nullptr);
  TruckscoutDialogTest::PutText(&dialog, 1121, "Kipper");
  TruckscoutDialogTest::PutText(&dialog, 1026, "Kipper");
  // OK derives the search address, files the agent and calls the start hook, so the search already
  // runs when this returns.
  dialog.OnOK();
  ASSERT_EQ(host.started.size(), 1u);
  // Requests and hits are read only after the thread has ended; before that both lists could still
  // grow.
  WaitForEnd();

  const std::vector<RecordedRequest> seen = srv.Requests();
  ASSERT_FALSE(seen.empty());
  // The dialog's address in the filtered-search form of the thread.
  EXPECT_EQ(seen[0].target,
            "/main/search/ajax-filtered-search?is-ci=0&sub-category-ids[]=246&main-category-ids[]=7"
            "&sub-sub-category-ids[]=1868");
  const auto [ids, markets] = HitIdsAndMarkets();
  // The id of a hit joins listing id and price: listing 4711 at 45.000 becomes "4711->45.000". The
  // second listing differs from the first only in its id.
  EXPECT_EQ(ids, (std::vector<std::string>{"4711->45.000", "4712->45.000"}));
  EXPECT_EQ(markets, (std::vector<std::string>{"AutoScout24 (LKW)", "AutoScout24 (LKW)"}));
  // Ties the hit to the agent that the dialog started, not just to the right market.
  EXPECT_EQ(ReadHitValue(receiver.Hits().at(0), "agentid"), host.started[0]);
}

TEST_F(TruckscoutDialogSearch, AnAgentFromTheTrailerDialogSendsItsHitsToTheOwnerWindow) {
  ServeTwoListingsThenStop();
  dlg_truckscout_anhaenger dialog(host, nullptr);
  TruckscoutDialogTest::PutText(&dialog, 1121, "Tieflader");
  TruckscoutDialogTest::PutText(&dialog, 1026, "Tieflader");
  // Ticks a box, which adds the eproperties part at the end of the expected address. The truck
  // test has no such part.
  TruckscoutDialogTest::PutText(&dialog, 1076, "1");
  dialog.OnOK();
  ASSERT_EQ(host.started.size(), 1u);
  WaitForEnd();

  const std::vector<RecordedRequest> seen = srv.Requests();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].target,
            "/main/search/ajax-filtered-search?is-ci=0&main-category-ids[]=7&sub-category-ids[]=241"
            "&sub-sub-category-ids[]=1790&eproperties[trailer%20coupling][value]=1");  // the blank sent encoded
  const auto [ids, markets] = HitIdsAndMarkets();
  EXPECT_EQ(ids, (std::vector<std::string>{"4711->45.000", "4712->45.000"}));
  EXPECT_EQ(markets, (std::vector<std::string>{"AutoScout24 (Anhänger)", "AutoScout24 (Anhänger)"}));
  EXPECT_EQ(ReadHitValue(receiver.Hits().at(0), "agentid"), host.started[0]);
}
