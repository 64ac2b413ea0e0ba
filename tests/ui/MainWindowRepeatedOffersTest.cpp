// Sources that bring the same vehicles again, on the real main window: the
// BCA live search run again and again by the dealer's command (every vehicle
// of the window is offered anew each time) and a Mobile agent switched off
// and on (its search brings its listing again). The stock, the counters, the
// hit lists and the saved vehicles hold each vehicle once.
#include <QAbstractItemView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../auctions/BCATestData.h"
#include "../mobile/BridgeFixture.h"
#include "../mobile/MobileDocumentFixtures.h"
#include "SettingsDialogFixture.h"
#include "SortListFixture.h"
#include "agents/AgentFileFormat.h"
#include "agents/AgentSearchThread.h"
#include "app/HitListModel.h"
#include "app/MainMenuModel.h"
#include "app/SortListBuilder.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "app/dlg_sortlist.h"
#include "auctions/BCAAuctionsManager.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "core/UserMessage.h"
#include "core/WebSupport.h"
#include "mobile/MobileNameSpace.h"
#include "platform/Clock.h"
#include "platform/FsPath.h"
#include "platform/HttpRedirect.h"
#include "resultlist/CZRListModel.h"
#include "support/FakeBridge.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "support/TestSleepers.h"

namespace {

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// ---- BCA ---------------------------------------------------------------------------------

const WebAccount kAuctionAccount{"auktion", "Auk710nPw"};

// One vehicle of the auction server's answer, with a model of its own.
std::string AuctionVehicle(const std::string& id, const std::string& brand, const std::string& model) {
  std::string v = bca_test::Vehicle(id, brand);
  const std::string golf = "<model>Golf</model>";
  v.replace(v.find(golf), golf.size(), "<model>" + model + "</model>");
  return v;
}

class RepeatedBcaLiveSearch : public QuietWindowTest {
 protected:
  void SetUp() override {
    QuietWindowTest::SetUp();
    theConfig.tage_fahrzeuge_speichern = -1;
    theConfig.filterBcaVehicles = true;
    theConfig.Ersatzteilfilter = true;
    theConfig.supress.IsActive = true;
    theConfig.loadvehiclesonstartup = true;  // the stored vehicles are loaded and saved
    ASSERT_TRUE(theConfig.Save());
    ClearHitContainer();  // what earlier tests left in the program's container
    SetUserMessageHandler([](const std::string&, const std::string&, int) {});
    SetWebAccount(WebAccountKind::AuctionServer, kAuctionAccount);
    srv_.RequireBasicAuth(kAuctionAccount.user, kAuctionAccount.password);
    // Every answer holds the same four vehicles: an Audi and a Volkswagen the
    // agent takes as new, two BMWs the spare-part filter holds back.
    const std::string answer = bca_test::VehicleList(
        AuctionVehicle("V1", "Audi", "A4") + AuctionVehicle("V2", "BMW", "320d") +
        AuctionVehicle("V3", "BMW", "530d") + AuctionVehicle("V4", "Volkswagen", "Passat"));
    srv_.OnRequest([answer](const RecordedRequest& r) {
      if (r.path.rfind("/v1/vehicles/timestamp/", 0) == 0) return TestHttpResponse::Text(answer, "text/xml");
      if (r.path == "/v1/auctions") return TestHttpResponse::Text(bca_test::AuctionList(), "text/xml");
      return TestHttpResponse::Status(404);
    });
    redirect_.emplace("TAMARO_REDIRECT", std::string(kBcaServerUrl) + "=" + srv_.Origin());
    ResetHttpRedirects();
  }
  void TearDown() override {
    theHitContainer.RemoveByAgent(kAgentId, false);
    SetUserMessageHandler({});
    SetCommandLineText("");
    TerminateFlag().store(false);
    SetWebAccount(WebAccountKind::AuctionServer, DefaultWebAccount(WebAccountKind::AuctionServer));
    redirect_.reset();
    ResetHttpRedirects();
    QuietWindowTest::TearDown();
  }
  // "BCA-Livesuche ausführen" from the system menu, run to its end.
  static void RunLiveSearchCommand(TamaroDlg& dlg) {
    ASSERT_TRUE(QTest::qWaitFor([&dlg] { return !dlg.MakerRequestsPending(); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([] { return !theBcaReaderRecord.busy.load(); }, 20000));
    dlg.OnSysCommand(IDM_BCA_LIVESEARCH);
    ASSERT_TRUE(QTest::qWaitFor([] { return !theBcaReaderRecord.busy.load(); }, 20000));
    dlg.BcaAuctions()->WaitIdle();
    dlg.FlushHitDisplay();
  }


  static constexpr const char* kAgentId = "AUKTION001";
  ScopedDataDir data_;
  TestHttpServer srv_;
  std::optional<ScopedEnv> redirect_;
};

TEST_F(RepeatedBcaLiveSearch, EachVehicleIsFiledCountedListedAndSavedOnce) {
  auto agent = std::make_shared<suchparameter>();
  agent->Boerse = "BCA";
  agent->Agentname = "Auktion";
  agent->ID = kAgentId;
  const std::string agentFile = GetSuchparameterFolder() + "/auktion.suchparameter";
  WriteFileBytes(ToFsPath(agentFile), WriteAgentFileText({agent}, NowTime(), ""));
  const std::string vehicleFile = GetSuchparameterFolder() + "/auktion.fahrzeuge";
  SetCommandLineText(agentFile);
  const std::size_t before = theHitContainer.GetCount();
  {
    TamaroDlg dlg;
    dlg.OnInitDialog();
    SetWebAccount(WebAccountKind::AuctionServer, kAuctionAccount);  // the start-up read none
    dlg.AfterInitDialog();
    ASSERT_EQ(dlg.m_Agents.size(), 1u);
    ASSERT_NE(dlg.BcaAuctions(), nullptr);
    // The filter file of the start-up is empty; the dealer's term holds the BMWs back.
    SparePartTerms.Add("BMW");
    for (int run = 1; run <= 3; ++run) {
      RunLiveSearchCommand(dlg);
      SCOPED_TRACE("run " + std::to_string(run));
      EXPECT_EQ(theHitContainer.GetCount(), before + 4);
      EXPECT_EQ(dlg.m_hitTotal, 4);
      EXPECT_EQ(dlg.m_newHitCount, 2);
      EXPECT_EQ(dlg.m_sparePartCount, 2);
      EXPECT_EQ(dlg.m_duplicateCount, 0);
      EXPECT_EQ(dlg.m_zipCount, 0);
      EXPECT_EQ(dlg.m_Agents[0]->GetHitTotal(), 4);
      // The result list shows the two new vehicles, once each.
      EXPECT_EQ(dlg.ResultModel()->GetCount(), 2);
      // The sort list ("Bestandsverwaltung") lists all four, each once.
      std::vector<std::string> ids;
      for (const CarContainerPtr& v : theHitContainer.GetArray())
        if (v->AgentID == kAgentId) ids.push_back(v->vehicleId.str());
      std::sort(ids.begin(), ids.end());
      EXPECT_EQ(ids, (std::vector<std::string>{"V1", "V2", "V3", "V4"}));
    }
    // Each run offered the four vehicles anew.
    std::size_t liveRequests = 0;
    for (const RecordedRequest& r : srv_.Requests()) liveRequests += r.path.rfind("/v1/vehicles/timestamp/", 0) == 0;
    EXPECT_GE(liveRequests, 3u);
    dlg.LogOutAndTerminate();
  }
  const auto expectEachSavedOnce = [&] {
    const std::string saved = ReadFileBytes(ToFsPath(vehicleFile));
    EXPECT_EQ(Count(saved, "<Autoname>"), 4u) << saved.substr(0, 3000) << RunLog();
    for (const char* name : {"Audi A4", "BMW 320d", "BMW 530d", "Volkswagen Passat"})
      EXPECT_EQ(Count(saved, std::string("<Autoname>") + name), 1u) << name;
  };
  expectEachSavedOnce();

  // The program starts again on the same data folder: the stored vehicles
  // come back, and the first live search offers the same four vehicles anew.
  ClearHitContainer();  // a new program starts with an empty container
  TerminateFlag().store(false);  // and has not been told to end
  {
    TamaroDlg dlg;
    dlg.OnInitDialog();
    SetWebAccount(WebAccountKind::AuctionServer, kAuctionAccount);
    dlg.AfterInitDialog();
    ASSERT_EQ(dlg.m_Agents.size(), 1u);
    ASSERT_NE(dlg.BcaAuctions(), nullptr);
    SparePartTerms.Add("BMW");
    const auto expectEachOnce = [&](const char* when) {
      SCOPED_TRACE(when);
      std::vector<std::string> ids;
      for (const CarContainerPtr& v : theHitContainer.GetArray())
        if (v->AgentID == kAgentId) ids.push_back(v->URLID.str());
      std::sort(ids.begin(), ids.end());
      EXPECT_EQ(ids, (std::vector<std::string>{"V1", "V2", "V3", "V4"}));
      EXPECT_EQ(theHitContainer.GetCount(), 4u);
      EXPECT_EQ(dlg.m_hitTotal, 4);
      EXPECT_EQ(dlg.m_sparePartCount, 2);
      EXPECT_EQ(dlg.m_duplicateCount, 0);
      EXPECT_EQ(dlg.m_zipCount, 0);
      EXPECT_EQ(dlg.m_Agents[0]->GetHitTotal(), 4);
    };
    expectEachOnce("loaded");
    const int newBefore = dlg.m_newHitCount;
    const int rowsBefore = dlg.ResultModel()->GetCount();
    for (int run = 1; run <= 2; ++run) {
      RunLiveSearchCommand(dlg);
      expectEachOnce(run == 1 ? "first live search after the start" : "second live search after the start");
      // Nothing was filed again: no new hit, no further row in the result list.
      EXPECT_EQ(dlg.m_newHitCount, newBefore);
      EXPECT_EQ(dlg.ResultModel()->GetCount(), rowsBefore);
    }
    dlg.LogOutAndTerminate();
  }
  expectEachSavedOnce();
}

// ---- Mobile bridge -------------------------------------------------------------------------

class RepeatedBridgeSearch : public QuietWindowTest {
 protected:
  void SetUp() override {
    QuietWindowTest::SetUp();
    theConfig.supress.IsActive = true;
    SetUserMessageHandler([](const std::string&, const std::string&, int) {});
    SetSleeper(&sleeper_);
    ClearHitContainer();  // what earlier tests left in the program's container
  }
  void TearDown() override {
    theHitContainer.RemoveByAgent(kAgentId, false);
    SetSleeper(nullptr);
    ClearBridgeSettings();
    QuietWindowTest::TearDown();
  }
  // The sort list's rows of "Alle Fahrzeuge", the dealer's stock view.
  static int StockRows(TamaroDlg& dlg) {
    dlg_sortlist* list = dlg.SortList();
    list->SelectList(kSortListComplete);
    list->FillList();
    return list->GetRowCount();
  }
  static std::string StatusLine(TamaroDlg& dlg) {
    dlg.UpdateStatusLine();
    return dlg.StartupText();
  }

  static constexpr const char* kAgentId = "MOBILE0001";
  ScopedDataDir data_;
  RecordingSleeper sleeper_;  // every pause of the search passes at once
  FakeBridge bridge_{kTestClientId};
  ScopedHttpRedirects routes_{bridge_.RedirectTable()};
};

TEST_F(RepeatedBridgeSearch, AListingBroughtAgainAfterOffAndOnCountsOnceLikeTheStockView) {
  const std::string page = ResultPage(BridgeListing("412345001"));
  bridge_.QueueSearch(FakeBridgeAnswer::Page(page, 1, 1, 1));
  TamaroDlg dlg;
  SetBridgeSettings();
  auto agent = std::make_shared<suchparameter>();
  agent->Boerse = "Mobile (PKW)";
  agent->Agentname = "BMW 3er";
  agent->ID = kAgentId;
  agent->startDelay = 0;
  agent->Agentaktiv = 0;
  dlg.m_Agents.push_back(agent);

  ASSERT_TRUE(dlg.SendAgentCommand(kAgentId, "start"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Count(RunLog(), "BMW 3er added 0 [412345001]") == 1; }, 30000))
      << RunLog();
  dlg.FlushHitDisplay();
  EXPECT_EQ(theHitContainer.GetCount(), 1u);
  EXPECT_EQ(dlg.m_hitTotal, 1);
  EXPECT_NE(StatusLine(dlg).find("   Bestand: 1   "), std::string::npos) << StatusLine(dlg);
  EXPECT_EQ(StockRows(dlg), 1);

  // The round ends and its thread with it; off (the state column's click).
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.SearchThreads().LivingCount() == 0; }, 30000));
  ASSERT_TRUE(dlg.SendAgentCommand(kAgentId, "suspend"));
  EXPECT_EQ(dlg.m_hitTotal, 1);
  // On again: the bridge answers with the same listing, which comes again.
  bridge_.QueueSearch(FakeBridgeAnswer::Page(page, 1, 1, 1));
  ASSERT_TRUE(dlg.SendAgentCommand(kAgentId, "start"));
  const std::string added = "BMW 3er added 0 [412345001]";
  ASSERT_TRUE(QTest::qWaitFor([&] { return Count(RunLog(), added) == 2; }, 30000)) << RunLog();
  dlg.FlushHitDisplay();
  EXPECT_EQ(theHitContainer.GetCount(), 1u);
  EXPECT_EQ(StockRows(dlg), 1);
  EXPECT_EQ(dlg.m_hitTotal, 1);
  EXPECT_NE(StatusLine(dlg).find("   Bestand: 1   "), std::string::npos) << StatusLine(dlg);
  EXPECT_EQ(dlg.m_Agents[0]->GetHitTotal(), 1);

  dlg.LogOutAndTerminate();
}

}  // namespace
