// An agent made through the AutoScout24 car dialog searches a local fake
// AutoScout24 (reached through the redirect table): the address it asks
// for carries the steps OK mapped the typed numbers to, and a listing of the
// answer reaches the owner window as a hit.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../search/AutoscoutPageFixture.h"
#include "AgentDialogTestKit.h"
#include "RecordingAgentDialogHost.h"
#include "agents/AgentSearchThread.h"
#include "app/ProgramSearchUrls.h"
#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/HitText.h"
#include "core/MarketHosts.h"
#include "dialogs/autoscout/dlg_autoscout.h"
#include "lookup/AutoscoutLookupManager.h"
#include "platform/Clock.h"
#include "platform/HttpRedirect.h"
#include "platform/Sleeper.h"
#include "search/AutoscoutSearch.h"
#include "search/SearchUrlDispatcher.h"
#include "support/RecordingReceiver.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "support/TestSleepers.h"

using namespace agent_dialog_test;
using namespace std::chrono_literals;

TEST(AutoscoutAgentEndToEnd, TheDialogsAgentAsksForTheMappedStepsAndReportsTheHit) {
  ScopedDataDir data;
  ASSERT_TRUE(CreateDataFolders());
  theAutoscoutLookup.LoadFromResource();
  ASSERT_TRUE(theAutoscoutLookup.IsLoaded());
  TestHttpServer srv;
  ScopedHttpRedirects redirect{"https://" + GetMarketHosts().autoscout + "=" + srv.Origin()};
  InstantSleeper instant;
  ScopedSleeper scopedSleeper{&instant};
  FakeClock clock{1700000000};
  ScopedClock scopedClock{&clock};
  srv.OnRequest([](const RecordedRequest&) {
    return TestHttpResponse::Text(CarResultPage("1", {CarListing({})}, true), "text/html");
  });

  // The request data as the program derives it, with no start delay.
  const SearchUrlDispatcher dispatcher(ProgramSearchUrlSteps([](int, int) { return 0; }));
  RecordingReceiver receiver;
  AgentSearchThreads threads{nullptr};
  RecordingAgentDialogHost host;
  host.owner = &receiver;
  host.derive = [&dispatcher](suchparameter& a) { dispatcher.CreateSearchUrl(a); };
  host.start = [&threads](const std::shared_ptr<suchparameter>& a) {
    ASSERT_TRUE(threads.Launch(a, SearchProcedure::Autoscout, SuchAutoscout));
  };
  {
    dlg_autoscout d(host, nullptr);
    Put(&d, 1004, "BMW");
    Put(&d, 1121, "BMW bis 25 Tkm");
    Put(&d, 1015, "50");         // power from: the step 44 kW
    Put(&d, 1032, "13.000 km");  // mileage to: the step 25.000; the hit checks 13000
    Put(&d, 1010, "14000");      // price to: the step 15000; the exact number goes out
    d.OnOK();
    ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  }
  ASSERT_EQ(host.agents.size(), 1u);
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (threads.LivingCount() > 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(threads.LivingCount(), 0) << "the search thread did not end";

  ASSERT_FALSE(srv.Requests().empty());
  const std::string first = srv.Requests().front().target;
  EXPECT_EQ(first.rfind("/lst/bmw?", 0), 0u) << first;
  for (const char* part : {"&kmto=25000", "&powerfrom=44", "&priceto=14000", "&pricefrom=0"})
    EXPECT_NE(first.find(part), std::string::npos) << part << " in " << first;
  const std::vector<std::string> hits = receiver.Hits();
  ASSERT_FALSE(hits.empty()) << srv.Requests().size() << " state " << host.agents.front()->state.load() << " "
                             << host.agents.front()->GetTotalsText() << " " << first;
  EXPECT_EQ(ReadHitValue(hits.front(), "agentid"), host.agents.front()->ID);
  EXPECT_EQ(ReadHitValue(hits.front(), "autoboerse"), "AutoScout24");
  EXPECT_EQ(ReadHitValue(hits.front(), "autoname"), "BMW 320d Touring");
  threads.StopAll(10s);
}
