// The BCA auctions in the running program: start-up makes the auction
// manager and loads the auction list; an agent made in the BCA dialog is
// served by timer 190's live search against the auction data server (reached
// through TAMARO_REDIRECT); its hit reaches the hit lists, and the first run
// opens the feed readers' gate.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

#include "../auctions/BCATestData.h"
#include "../ui/UiTestHelpers.h"
#include "MainWindowDialogFixture.h"
#include "app/HitListModel.h"
#include "resultlist/CZRListModel.h"
#include "app/MainMenuModel.h"
#include "app/MainTimers.h"
#include "auctions/BCAAuctionsManager.h"
#include "core/Logger.h"
#include "core/WebSupport.h"
#include "dialogs/common/AgentDialog.h"
#include "platform/HttpRedirect.h"
#include "platform/TextCodec.h"
#include "support/ScopedEnv.h"
#include "support/TestHttpServer.h"
#include "ui/ODMessageBox.h"
#include "ui/SettingsDialogKit.h"

using namespace bca_test;

namespace {

const WebAccount kAccount{"auktion", "Auk710nPw"};

class BcaLiveSearchWiring : public MainWindowDialogTest {
 protected:
  const char* AgentFileName() const override { return "bca.suchparameter"; }
  void BeforeWindow() override {
    SetWebAccount(WebAccountKind::AuctionServer, kAccount);
    srv_.RequireBasicAuth(kAccount.user, kAccount.password);
    srv_.OnRequest([](const RecordedRequest& r) {
      if (r.path.rfind("/v1/vehicles/timestamp/", 0) == 0)
        return TestHttpResponse::Text(VehicleList(Vehicle("V1") + Vehicle("V2", "Audi")), "text/xml");
      if (r.path == "/v1/auctions") return TestHttpResponse::Text(AuctionList(), "text/xml");
      // No id pool: the program's lookup stays as the other tests expect it.
      return TestHttpResponse::Status(404);
    });
    redirect_.emplace("TAMARO_REDIRECT", std::string(kBcaServerUrl) + "=" + srv_.Origin());
    ResetHttpRedirects();  // the table is read from the environment again
    savedFilter_ = theConfig.filterBcaVehicles;
    theConfig.filterBcaVehicles = true;
  }
  void TearDown() override {
    MainWindowDialogTest::TearDown();
    theConfig.filterBcaVehicles = savedFilter_;
    SetWebAccount(WebAccountKind::AuctionServer, DefaultWebAccount(WebAccountKind::AuctionServer));
    redirect_.reset();
    ResetHttpRedirects();
  }
  bool GateOpen() const {
    return main_timers::BcaGateOpen(dlg_->m_AgentenManager.HasBcaAgent(), theConfig.filterBcaVehicles,
                                    dlg_->Services().auctions->FirstLiveSearchEnded());
  }
  // Runs the window's events until the live search has ended.
  void WaitForLiveSearch() {
    ASSERT_TRUE(QTest::qWaitFor([] { return !theBcaReaderRecord.busy.load(); }, 20000));
    dlg_->BcaAuctions()->WaitIdle();
    dlg_->FlushHitDisplay();
  }
  std::string RunLog() const { return ReadFileBytes(data_.path() / "Logs" / TheLogger().RunLogName()); }

  TestHttpServer srv_;
  std::optional<ScopedEnv> redirect_;
  bool savedFilter_ = true;
};

TEST_F(BcaLiveSearchWiring, TimerLiveSearchDeliversTheDialogAgentsHitAndOpensTheGate) {
  dlg_->OnInitDialog();
  // The settings read at start-up hold no account; the dealer's would be there.
  SetWebAccount(WebAccountKind::AuctionServer, kAccount);
  ASSERT_NE(dlg_->BcaAuctions(), nullptr);
  EXPECT_EQ(dlg_->Services().auctions, dlg_->BcaAuctions());
  dlg_->AfterInitDialog();
  // Start-up loaded the auction list; the auctions window takes it on the UI thread and hands
  // the auctions to the manager.
  dlg_->BcaAuctions()->WaitIdle();
  QTest::qWaitFor([this] { return dlg_->BcaAuctions()->GetAuctions().size() == 2u; }, 5000);
  EXPECT_EQ(dlg_->BcaAuctions()->GetAuctions().size(), 2u) << RunLog();

  // An Audi agent with ABS, made in the BCA dialog.
  WhenShown<AgentDialog>([](AgentDialog* d) {
    FindControl<QLineEdit>(d, 1121)->setText(QStringLiteral("Audi mit ABS"));
    auto* make = FindControl<QComboBox>(d, 1004);
    const int audi = make->findText(QStringLiteral("Audi"));
    ASSERT_GE(audi, 0);
    make->setCurrentIndex(audi);
    FindControl<QAbstractButton>(d, 1045)->setChecked(true);
    QTest::mouseClick(FindControl<QWidget>(d, IDOK), Qt::LeftButton);
  });
  ASSERT_TRUE(dlg_->OnCommand(ID_NEWAGENT_BCA));
  ASSERT_EQ(dlg_->m_Agents.size(), 1u);
  const suchparameter& agent = *dlg_->m_Agents[0];
  EXPECT_EQ(agent.Boerse, "BCA");
  EXPECT_EQ(agent.Marke, "Audi");
  EXPECT_EQ(agent.ABS, 1);
  EXPECT_FALSE(GateOpen());

  const std::size_t before = theHitContainer.GetCount();
  dlg_->OnTimer(main_timers::kBcaLiveSearch);
  WaitForLiveSearch();
  EXPECT_EQ(dlg_->TimerPeriod(main_timers::kBcaLiveSearch), main_timers::kBcaRepeatMs);
  // The one request of the run, with the account and the day's window.
  bool sawLiveSearch = false;
  for (const RecordedRequest& r : srv_.Requests())
    if (r.path.rfind("/v1/vehicles/timestamp/", 0) == 0) {
      sawLiveSearch = true;
      EXPECT_NE(r.path.find("/offset/86400"), std::string::npos) << r.path;
    }
  EXPECT_TRUE(sawLiveSearch);
  // Only the Audi reached the agent, and it is in the hit lists.
  ASSERT_EQ(theHitContainer.GetCount(), before + 1);
  const CarContainerPtr hit = theHitContainer.GetArray().back();
  EXPECT_EQ(std::string(hit->AgentID), agent.ID);
  EXPECT_EQ(std::string(hit->Make), "Audi");
  EXPECT_EQ(hit->vehicleId.str(), "V2");
  EXPECT_EQ(std::string(hit->Boerse), "BCA");
  // The result list shows it (the single-line list too when both are filled).
  ASSERT_EQ(dlg_->ResultModel()->rowCount(), 1);
  EXPECT_EQ(dlg_->ResultModel()->GetVehicle(0), hit);
  if (theConfig.fillBothVehicleLists2) {
    EXPECT_EQ(dlg_->HitModel()->rowCount(), 1);
  }
  EXPECT_TRUE(GateOpen());
  EXPECT_TRUE(dlg_->Services().auctions->FirstLiveSearchDone());

  // Timer 190 again: the vehicles were offered already.
  dlg_->OnTimer(main_timers::kBcaLiveSearch);
  WaitForLiveSearch();
  EXPECT_EQ(theHitContainer.GetCount(), before + 1);
  const std::string log = RunLog();
  EXPECT_NE(log.find("Erste BCA Livesuche beendet"), std::string::npos);
  EXPECT_EQ(log.find("Erste BCA Livesuche beendet"), log.rfind("Erste BCA Livesuche beendet"));
  EXPECT_NE(log.find("BCA Live Fahrzeuge geladen: 2"), std::string::npos);
}

}  // namespace
