// The main window's agent scheduling: timer 261 starts the due agents'
// search threads, and the end of the program stops and joins them.
#include <QApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "agents/AgentSearchThread.h"
#include "agents/AgentenManager.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "core/MarketHosts.h"
#include "platform/HttpRedirect.h"
#include "support/TestHttpServer.h"
#include "support/TestSleepers.h"
#include "SettingsDialogFixture.h"

namespace {

// Each test changes process-wide state: the registered ClassicDriver procedure, the installed
// sleeper and the terminate flag. TearDown takes back all three before the settings fixture cleans
// up, so the next test does not inherit them.
class MainWindowScheduler : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    InitProductStrings();
    theConfig.warnings = false;
    SetSleeper(&sleeper_);
  }
  void TearDown() override {
    RegisterSearchProcedure(SearchProcedure::ClassicDriver, {});
    // The sleeper is installed by address and is a member of this fixture, so the pointer has to
    // go before the fixture does.
    SetSleeper(nullptr);
    // LogOutAndTerminate raises this flag and leaves it up; a following test's timers would then
    // start nothing.
    TerminateFlag().store(false);
    SettingsDialogTest::TearDown();
  }
  GateSleeper sleeper_;
};

TEST_F(MainWindowScheduler, Timer261StartsDueAgentsAndTheEndJoinsTheirThreads) {
  std::promise<void> started;
  std::atomic<bool> ended{false};
  TamaroDlg dlg;  // registers the program's procedures; the stand-in replaces one
  RegisterSearchProcedure(SearchProcedure::ClassicDriver, [&](AgentSearchThread& t) {
    started.set_value();
    // The hour is far longer than the test may take. The thread should leave the wait because it
    // is told to end, which the next line checks.
    t.Wait(std::chrono::hours(1));
    EXPECT_TRUE(t.Terminating());
    ended.store(true);
  });
  auto agent = std::make_shared<suchparameter>();
  agent->Agentname = "Oldtimer";
  agent->Boerse = "Classic Driver";
  dlg.m_Agents.push_back(agent);
  auto inactive = std::make_shared<suchparameter>();
  inactive->Boerse = "Classic Driver";
  inactive->Agentaktiv.store(0);
  dlg.m_Agents.push_back(inactive);

  dlg.OnTimer(TamaroDlg::kAgentSchedulerTimer);
  started.get_future().wait();
  EXPECT_EQ(agent->state.load(), 1);
  EXPECT_EQ(agent->ownerWindow.load(), static_cast<HitTextReceiver*>(&dlg));
  // The inactive agent gets its owner window as well, but no thread: the living count below stays
  // at 1 for two agents.
  EXPECT_EQ(inactive->ownerWindow.load(), static_cast<HitTextReceiver*>(&dlg));
  EXPECT_EQ(dlg.SearchThreads().LivingCount(), 1);

  dlg.LogOutAndTerminate();
  // The procedure sets this as its last step, so finding it true directly after the call shows
  // that the exit waited for the thread and did not merely signal it.
  EXPECT_TRUE(ended.load());
  EXPECT_EQ(agent->workerThread, nullptr);
  EXPECT_EQ(dlg.SearchThreads().LivingCount(), 0);
  // Nothing starts any more.
  agent->state.store(0);
  dlg.OnTimer(TamaroDlg::kAgentSchedulerTimer);
  EXPECT_EQ(agent->state.load(), 0);
}

TEST_F(MainWindowScheduler, AutoScout24AgentsRunTheirSearchThread) {
  TestHttpServer srv;
  srv.On("/lst/vw?page=1", TestHttpResponse::Text("<h1><span>0</span> Angebote</h1>", "text/html"));
  ScopedHttpRedirects redirect("https://" + GetMarketHosts().autoscout + "=" + srv.Origin());
  TamaroDlg dlg;
  auto agent = std::make_shared<suchparameter>();
  agent->Boerse = "AutoScout24";
  agent->startDelay = 0;
  agent->searchUrl = "https://" + GetMarketHosts().autoscout + "/lst/vw?page=1";
  dlg.m_Agents.push_back(agent);

  dlg.OnTimer(TamaroDlg::kAgentSchedulerTimer);
  ASSERT_TRUE(srv.WaitForRequests(1, std::chrono::seconds(30)));
  // The request's arrival says nothing about the evaluation of the answer. The loop polls until no
  // search thread lives, for at most 30 seconds, so that the state read below is final.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (dlg.SearchThreads().LivingCount() > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(agent->state.load(), 2);
  EXPECT_NE(agent->GetTotalsText().find("Bestand gelesen"), std::string::npos);
  dlg.LogOutAndTerminate();
}

TEST_F(MainWindowScheduler, FurtherMarketplacesRunTheirSearchThreads) {
  TestHttpServer srv;
  srv.On("/wohnwagen", TestHttpResponse::Text("<html>keine Angebote</html>", "text/html"));
  ScopedHttpRedirects redirect("http://" + GetMarketHosts().caraworld + "=" + srv.Origin());
  TamaroDlg dlg;
  auto caravans = std::make_shared<suchparameter>();
  caravans->Boerse = "Caraworld (Wohnwagen und Caravans)";
  caravans->searchUrl = "http://" + GetMarketHosts().caraworld + "/wohnwagen";
  dlg.m_Agents.push_back(caravans);
  auto trucksNl = std::make_shared<suchparameter>();
  trucksNl->Boerse = AgentenManager::kTrucksNlMarketKey;
  dlg.m_Agents.push_back(trucksNl);

  dlg.OnTimer(TamaroDlg::kAgentSchedulerTimer);
  ASSERT_TRUE(srv.WaitForRequests(1, std::chrono::seconds(30)));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Waits for this agent's state instead of a living count of 0: the caravan thread stays alive in
  // its page pause, so the count would not drop before the exit.
  while (trucksNl->state.load() != 3 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(trucksNl->state.load(), 3);
  EXPECT_EQ(trucksNl->Agentaktiv.load(), 0);
  EXPECT_EQ(caravans->state.load(), 1);
  dlg.LogOutAndTerminate();  // ends the CaraWorld thread inside its page pause
  EXPECT_EQ(dlg.SearchThreads().LivingCount(), 0);
}

// The agents' own searches run whether the search for new vehicles is on or not.
TEST_F(MainWindowScheduler, TimerIsArmedWhetherTheSearchIsOnOrOff) {
  for (bool searchOn : {true, false}) {
    theConfig.UseReaderInterfaces = searchOn;
    TamaroDlg dlg;
    dlg.ArmAgentScheduler();
    EXPECT_TRUE(dlg.HasTimer(TamaroDlg::kAgentSchedulerTimer));
  }
}

}  // namespace

namespace {

TEST_F(MainWindowScheduler, TheProgramSearchesEveryMobileKeyThroughTheBridgeThread) {
  // Empties the entry first, so that the procedure found below must have been registered by
  // constructing the window.
  RegisterSearchProcedure(SearchProcedure::MobileServiceBridge, {});
  TamaroDlg dlg;
  EXPECT_TRUE(FindSearchProcedure(SearchProcedure::MobileServiceBridge));
  EXPECT_EQ(SearchProcedureForKey("Mobile (Wohnmobile)"), SearchProcedure::MobileServiceBridge);
}

}  // namespace
