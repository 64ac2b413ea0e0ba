// The auction and RSS sources on the real main window: "Auktionen
// anzeigen..." and the auctions button show the auctions window; timer 191
// runs the easyautosale live search against a local feed server, an agent
// made with the easyautosale dialog takes only its listings, and the
// listings appear under the window's "easyautosale" entry; "Fahrzeug parken"
// reaches the Parkdeck.
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../auctions/BCATestData.h"
#include "../auctions/EasyautosaleFixtures.h"
#include "../ui/UiTestHelpers.h"
#include "DialogControls.h"
#include "MainWindowDialogFixture.h"
#include "actions/ParkdeckList.h"
#include "app/AuctionSources.h"
#include "app/MainMenuModel.h"
#include "app/MainTimers.h"
#include "auctions/BCAAuctionsManager.h"
#include "auctions/EasyautosaleRss.h"
#include "auctions/dialogs/AuctionsDialog.h"
#include "auctions/dialogs/dlg_easyautosale.h"
#include "core/HitText.h"
#include "core/WebSupport.h"
#include "dialogs/common/AgentDialog.h"
#include "ui/ODMessageBox.h"
#include "ui/SettingsDialogKit.h"
#include "lookup/AutoscoutLookupManager.h"
#include "platform/HttpRedirect.h"
#include "platform/Sleeper.h"
#include "platform/TextCodec.h"
#include "support/ScopedEnv.h"
#include "support/TestHttpServer.h"
#include "support/TestSleepers.h"

using namespace easyautosale_fixtures;

namespace {

class AuctionSourcesWiring : public MainWindowDialogTest {
 protected:
  const char* AgentFileName() const override { return "auktionsquellen.suchparameter"; }
  void AfterWindow() override {
    server_.OnRequest([](const RecordedRequest& r) {
      const std::string word = EasyautosaleMakeWordOfPath(r.path);
      if (word == "BMW") return TestHttpResponse::Text(kBmwFeed);
      if (word == "Alfa Romeo") return TestHttpResponse::Text(kAlfaRomeoFeed);
      if (word == "Andere") return TestHttpResponse::Text(kOtherMakesFeed);
      return TestHttpResponse::Text(kEmptyFeed);
    });
    savedEasy_ = theConfig.filterEasyautosaleVehicles;
    theConfig.filterEasyautosaleVehicles = true;
  }
  void TearDown() override {
    theConfig.filterEasyautosaleVehicles = savedEasy_;
    MainWindowDialogTest::TearDown();
  }
  // What the second start-up stage does for the easyautosale source.
  void StartEasyautosaleSource() {
    SourceReaderRecord& r = theEasyautosaleReaderRecord;
    r.agents = &dlg_->m_Agents;
    r.ownerWindow = dlg_.get();
    r.busy = false;
    r.tag = "easyautosale";
    dlg_->InstallEasyautosale();
  }
  // Timer 191's tick, then the run to its end (the window takes each hit on
  // this thread meanwhile).
  void RunTimer191() {
    ASSERT_NE(dlg_->Services().easyautosale, nullptr);
    dlg_->OnTimer(main_timers::kEasyautosale);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (dlg_->Services().easyautosale->IsBusy() && std::chrono::steady_clock::now() < until) {
      QCoreApplication::processEvents();
      std::this_thread::yield();
    }
    ASSERT_FALSE(dlg_->Services().easyautosale->IsBusy());
    dlg_->OwnEasyautosale()->Manager().Join();
    QCoreApplication::processEvents();
    dlg_->FlushHitDisplay();
  }

  TestHttpServer server_;
  ScopedHttpRedirects redirect_{"https://www.easyautosale.de=" + server_.Origin()};
  InstantSleeper sleeper_;
  ScopedSleeper sleeperScope_{&sleeper_};
  bool savedEasy_ = true;
};

TEST_F(AuctionSourcesWiring, TheShowCommandsShowTheAuctionsWindow) {
  AuctionsDialog* window = dlg_->AuctionsWindowDialog();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->parentWidget(), dlg_.get());
  ASSERT_NE(dlg_->CommandAction(ID_SHOW_AUCTIONS), nullptr);
  EXPECT_TRUE(dlg_->CommandAction(ID_SHOW_AUCTIONS)->isEnabled());
  EXPECT_TRUE(dlg_->OnCommand(ID_SHOW_AUCTIONS));
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Auktionen"));
  window->hide();
  EXPECT_TRUE(dlg_->OnCommand(IDC_AUCTIONSBUTTON));
  EXPECT_TRUE(window->isVisible());
  window->hide();
}

TEST_F(AuctionSourcesWiring, Timer191RunsTheLiveSearchAndTheListingsReachTheWindow) {
  theAutoscoutLookup.LoadFromResource();
  // An agent for Alfa Romeo made with the easyautosale dialog.
  WhenShown<AgentDialog>([](AgentDialog* d) {
    FindControl<QLineEdit>(d, 1121)->setText(QStringLiteral("Alfa Romeo Agent"));
    dialog_controls::Put(d, 1004, "Alfa Romeo");
    QTest::mouseClick(FindControl<QWidget>(d, IDOK), Qt::LeftButton);
  });
  EXPECT_TRUE(dlg_->OnCommand(ID_NEWAGENT_EASYAUTOSALE));
  ASSERT_EQ(dlg_->m_Agents.size(), 1u);
  EXPECT_EQ(dlg_->m_Agents[0]->Boerse, "easyautosale");
  EXPECT_EQ(dlg_->m_Agents[0]->Marke, "Alfa Romeo");
  const std::string agentId = dlg_->m_Agents[0]->ID;

  StartEasyautosaleSource();
  // Until the first run has ended, easyautosale hits stay quiet.
  CarContainer quiet;
  quiet.Boerse = "easyautosale";
  quiet.FoundType = CarContainerFoundNew;
  const bool savedFirstRound = theConfig.showAuctionNotificationsFirstRound;
  theConfig.showAuctionNotificationsFirstRound = false;
  EXPECT_FALSE(dlg_->ShouldNotifyHit(quiet));
  RunTimer191();
  EXPECT_TRUE(dlg_->ShouldNotifyHit(quiet));
  theConfig.showAuctionNotificationsFirstRound = savedFirstRound;
  EXPECT_EQ(server_.RequestCount(), 93u);
  EXPECT_EQ(server_.Requests()[2].path, "/feeds/Alfa%20Romeo/alle/max/rss.xml");
  EXPECT_TRUE(dlg_->Services().easyautosale->FirstLiveSearchDone());
  EXPECT_EQ(dlg_->TimerPeriod(main_timers::kEasyautosale), main_timers::kEasyautosaleRepeatMs);

  // The agent took the one Alfa Romeo listing and nothing else.
  int agentHits = 0;
  std::string hitName;
  for (const CarContainerPtr& hit : theHitContainer.GetArray())
    if (hit && hit->AgentID.view() == agentId) {
      ++agentHits;
      hitName = hit->Autoname.str();
    }
  EXPECT_EQ(agentHits, 1);
  EXPECT_NE(hitName.find("Giulia Veloce"), std::string::npos);

  // The kept listings are the window's easyautosale entry.
  std::size_t kept = 0;
  for (const CarContainerPtr& c : theHitContainer.GetEasyautosaleArray())
    if (c->detailurl.view().starts_with("https://www.easyautosale.de/fahrzeug/")) ++kept;
  EXPECT_GE(kept, 6u);
  AuctionsDialog* window = dlg_->AuctionsWindowDialog();
  ASSERT_NE(window, nullptr);
  dlg_->OnCommand(ID_SHOW_AUCTIONS);
  QComboBox* combo = window->AuctionCombo();
  const int last = combo->count() - 1;
  ASSERT_GE(last, 1);
  EXPECT_EQ(FromQString(combo->model()->index(last, 0).data().toString()), "easyautosale");
  // Its count comes up to date when the combo is refilled at the next
  // auction-list result.
  window->AuctionsLoaded(std::nullopt);
  QCoreApplication::processEvents();
  EXPECT_EQ(FromQString(combo->model()->index(last, 4).data().toString()),
            std::to_string(theHitContainer.GetEasyautosaleCount()) + " Fahrzeuge");
  window->ChooseEntry(last);
  EXPECT_EQ(static_cast<std::size_t>(window->Model().rowCount()), theHitContainer.GetEasyautosaleArray().size());

  // "Fahrzeug parken" puts a copy into the Parkdeck.
  ASSERT_NE(dlg_->Parkdeck(), nullptr);
  const int parked = dlg_->Parkdeck()->GetCount();
  window->VehicleList()->selectRow(0);
  QMenu* menu = window->OnContextMenu(window->VehicleList()->mapToGlobal(QPoint(20, 30)), false);
  ASSERT_NE(menu, nullptr);
  menu->actions()[1]->trigger();
  EXPECT_EQ(dlg_->Parkdeck()->GetCount(), parked + 1);
  window->hide();

  // A second tick finds nothing new.
  const std::size_t hits = theHitContainer.GetCount();
  RunTimer191();
  EXPECT_EQ(server_.RequestCount(), 186u);
  EXPECT_EQ(theHitContainer.GetCount(), hits);
}

TEST_F(AuctionSourcesWiring, WithTheSettingOffTheTickStartsNoRun) {
  theConfig.filterEasyautosaleVehicles = false;
  StartEasyautosaleSource();
  dlg_->OnTimer(main_timers::kEasyautosale);
  EXPECT_FALSE(dlg_->Services().easyautosale->IsBusy());
  EXPECT_EQ(server_.RequestCount(), 0u);
  EXPECT_EQ(dlg_->TimerPeriod(main_timers::kEasyautosale), main_timers::kEasyautosaleRepeatMs);
}

}  // namespace

// ---- The BCA side of the window on the main window ----

namespace {

class AuctionsWindowWiring : public MainWindowDialogTest {
 protected:
  const char* AgentFileName() const override { return "auktionsfenster.suchparameter"; }
  void AfterWindow() override {
    SetWebAccount(WebAccountKind::AuctionServer, {"auktion", "Auk710nPw"});
    server_.On("/v1/auctions", TestHttpResponse::Text(bca_test::AuctionList(), "text/xml"));
    server_.On("/v1/vehicles/auction/A-17",
               TestHttpResponse::Text(bca_test::VehicleList(bca_test::Vehicle("V1") + bca_test::Vehicle("V2", "Audi")),
                                      "text/xml"));
    savedBca_ = theConfig.filterBcaVehicles;
    theConfig.filterBcaVehicles = true;
    MainWindowServices services = dlg_->Services();
    services.auctions = &manager_;
    dlg_->SetServices(services);
  }
  void TearDown() override {
    MainWindowDialogTest::TearDown();  // the window leaves the manager first
    manager_.Shutdown();
    theConfig.filterBcaVehicles = savedBca_;
    SetWebAccount(WebAccountKind::AuctionServer, DefaultWebAccount(WebAccountKind::AuctionServer));
  }
  void Settle() {
    manager_.WaitIdle();
    QCoreApplication::processEvents();
  }

  ScopedEnv noRedirectEnv_{"TAMARO_REDIRECT", std::nullopt};
  TestHttpServer server_;
  ScopedHttpRedirects redirects_{std::string(kBcaServerUrl) + "=" + server_.Origin()};
  std::atomic<bool> terminate_{false};
  BCAAuctionsManager manager_{theBcaReaderRecord, &terminate_};
  bool savedBca_ = true;
};

TEST_F(AuctionsWindowWiring, StartUpLoadsTheListOnceAndAHitShowsItsAuction) {
  ASSERT_TRUE(dlg_->ConnectAuctionsWindow());
  Settle();
  std::size_t listRequests = 0;
  for (const RecordedRequest& r : server_.Requests())
    if (r.path == "/v1/auctions") ++listRequests;
  EXPECT_EQ(listRequests, 1u);
  AuctionsDialog* window = dlg_->AuctionsWindowDialog();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->InfoText(), "\n\n\n\nAuktionen wurden geladen.");
  ASSERT_EQ(manager_.GetAuctions().size(), 2u);

  // The vehicles of A-17 arrive through the window; a hit of one of them
  // shows its auction with the vehicle selected.
  window->ChooseEntry(1);
  Settle();
  ASSERT_EQ(window->Model().rowCount(), 2);
  const CarContainerPtr audi = manager_.GetAuctionVehicles("A-17").at(1);
  dlg_->ShowAuctionsDialog(audi.get());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->GetSelectedAuctionText(), "A-17");
  ASSERT_NE(window->GetSelectedVehicle(), nullptr);
  EXPECT_EQ(window->GetSelectedVehicle()->vehicleId.str(), "V2");
  window->hide();
}

}  // namespace
