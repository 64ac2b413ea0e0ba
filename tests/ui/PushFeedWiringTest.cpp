// The live push feed through the real main window: the window makes the feed
// at start-up, timer 192 starts it once an active Mobile agent exists, an ad
// from the server becomes a hit of the window, a failed run is restarted on a
// new connection, and the exit stops and joins the feed thread.
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/MainTimers.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "app/PushFeedService.h"
#include "config/ApplicationConfig.h"
#include "config/CustomerData.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "support/TempDir.h"
#include "UiTestHelpers.h"
#include "core/CarContainerList.h"
#include "feeds/CDSocketStatus.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/XmlResources.h"
#include "platform/Clock.h"
#include "platform/HttpRedirect.h"
#include "SettingsDialogFixture.h"
#include "support/TestHttpServer.h"
#include "support/TestTcpServer.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kAnswerOk = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n";

std::string AdChunk(const std::string& id) {
  const std::string json = R"({"ad":{"vehicleClass":"Motorhome","mobileAdId":")" + id +
                           R"(","make":"HYMER","model":"B 544","firstRegistration":"202005",)"
                           R"("modificationDate":"2024-03-15T08:00:00","seller":{"address":{"country":"DE"}}}})";
  char length[16];
  std::snprintf(length, sizeof length, "%zx", json.size());
  return std::string(length) + "\r\n" + json + "\r\n";
}

class PushFeedWiring : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    InitProductStrings();
    theConfig.warnings = false;
    TerminateFlag().store(false);
    std::string mobile;
    ASSERT_TRUE(LoadXmlResource(kMobileLookupResource, mobile));
    theMesaLookup.LoadFromXml(mobile);
    clock_.SetLocal(2024, 3, 15, 10, 20, 30);
  }
  void TearDown() override {
    TerminateFlag().store(false);
    theConfig.SetText(&ApplicationConfig::ClientID, "");
    SettingsDialogTest::TearDown();
  }

  FakeClock clock_;
  ScopedClock scopedClock_{&clock_};
  TestHttpServer maker_;  // the routing request of the start-up stage
  TestTcpServer feedServer_;
};

TEST_F(PushFeedWiring, AnAdFromTheServerBecomesAHitOfTheWindow) {
  ScopedHttpRedirects redirect(MakerServerRedirect(maker_.Origin()) + ";tcp://" + theConfig.liveFeedHost +
                               ":80=" + feedServer_.Endpoint());
  theConfig.SetText(&ApplicationConfig::ClientID, "K9");
  // The first run fails (the server closes at once); the restart gets the ad.
  feedServer_.Queue({TestTcpServer::AwaitRequest(), TestTcpServer::Close()});
  feedServer_.Queue({TestTcpServer::AwaitRequest(), TestTcpServer::Send(kAnswerOk + AdChunk("4711") + "0\r\n")});

  TamaroDlg dlg;
  dlg.InitServerReaders();
  ASSERT_NE(dlg.Services().liveFeed, nullptr);
  const std::size_t before = theHitContainer.GetCount();

  // No active Mobile agent yet: the tick starts nothing.
  dlg.SetTimer(main_timers::kLiveFeed, 5000);
  dlg.OnTimer(main_timers::kLiveFeed);
  EXPECT_EQ(feedServer_.ConnectionCount(), 0);
  auto agent = std::make_shared<suchparameter>();
  agent->ID = "WOHN";
  agent->Agentname = "Wohnmobil";
  agent->Boerse = "Mobile (Wohn)";
  agent->started = 1;
  dlg.m_Agents.push_back(agent);
  dlg.PublishAgents();

  dlg.OnTimer(main_timers::kLiveFeed);
  ASSERT_TRUE(feedServer_.WaitForEnded(0, 10s));
  EXPECT_EQ(feedServer_.Received(0).rfind("GET / HTTP/1.1\r\nHost: push.kolibra-software.de\r\nklid: K9\r\n", 0), 0u)
      << feedServer_.Received(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.Services().liveFeed->IsRunning(); }, 10000));
  EXPECT_EQ(CurrentSocketStatus().load(), CDSocketStatusRecieveAuthentificationFail);
  // The next tick restarts the feed on a new connection.
  dlg.OnTimer(main_timers::kLiveFeed);
  EXPECT_EQ(dlg.TimerPeriod(main_timers::kLiveFeed), 15000);
  EXPECT_EQ(dlg.LiveFeed().AuthenticationFailures(), 1);
  ASSERT_TRUE(feedServer_.WaitForConnections(2, 10s));
  ASSERT_TRUE(QTest::qWaitFor([&] { return theHitContainer.GetCount() > before; }, 10000));
  const CarContainerPtr hit = theHitContainer.GetArray().back();
  EXPECT_EQ(hit->AgentID, "WOHN");
  EXPECT_EQ(hit->ID, "4711");
  EXPECT_EQ(CurrentSocketStatus().load(), CDSocketStatusRunLoopRunning);
  EXPECT_EQ(feedServer_.MaxOpenAtOnce(), 1);

  // The exit ends the quiet connection at once and joins the thread.
  const auto begin = std::chrono::steady_clock::now();
  dlg.LogOutAndTerminate();
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 5s);
  EXPECT_FALSE(dlg.Services().liveFeed->IsRunning());
  EXPECT_EQ(CurrentSocketStatus().load(), CDSocketStatusRunLoopEnded);
  EXPECT_TRUE(feedServer_.WaitForEnded(1, 5s));
}

}  // namespace

// The feed's greeting names the customer: without the id no run starts, and
// the supervisor's retries leave one line in the run log.
TEST_F(PushFeedWiring, WithoutTheCustomerIdTheFeedIsNotStarted) {
  theConfig.SetText(&ApplicationConfig::ClientID, "");
  ForgetCustomerDataRefusals();
  PushFeedService service(nullptr);
  service.Start();
  service.Start();
  EXPECT_FALSE(service.IsRunning());
  const std::string log = ReadFileBytes(std::filesystem::path(GetLogsFolder()) / TheLogger().RunLogName());
  const std::string line = "Live-Feed: Kundendaten fehlen";
  EXPECT_NE(log.find(line), std::string::npos) << log;
  EXPECT_EQ(log.find(line), log.rfind(line));
}
