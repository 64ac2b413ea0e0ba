// The easyautosale live search of the real main window while its feed
// server cannot be reached: the run log says so in German, and so does the
// auctions window under its entry "easyautosale"; once the feeds answer
// again the window lists what is known.
#include <QComboBox>
#include <gtest/gtest.h>

#include <string>

#include "app/AuctionSources.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "auctions/AuctionVehicleList.h"
#include "auctions/dialogs/AuctionsDialog.h"
#include "core/CarContainerList.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "core/UserMessage.h"
#include "platform/FsPath.h"
#include "platform/HttpRedirect.h"
#include "support/ClosedPort.h"
#include "support/TestHttpServer.h"
#include "SettingsDialogFixture.h"

namespace {

class EasyautosaleWindow : public QuietWindowTest {
 protected:
  void SetUp() override {
    QuietWindowTest::SetUp();
    theConfig.filterEasyautosaleVehicles = true;
    SetUserMessageHandler([](const std::string&, const std::string&, int) {});
  }
  static void RunOnce(TamaroDlg& dlg) {
    ASSERT_TRUE(dlg.OwnEasyautosale()->Manager().StartLiveSearch());
    dlg.OwnEasyautosale()->Manager().Join();
  }
  // Chooses the entry "easyautosale" as the dealer does.
  static void ChooseEasyautosale(AuctionsDialog& window) {
    QComboBox* combo = window.AuctionCombo();
    for (int row = 0; row < combo->count(); ++row)
      if (combo->model()->data(combo->model()->index(row, 0)).toString() == QStringLiteral("easyautosale")) {
        window.ChooseEntry(row);
        return;
      }
    ADD_FAILURE() << "no entry easyautosale";
  }
};

}  // namespace

TEST_F(EasyautosaleWindow, AFeedServerNotReachedIsSaidInTheRunLogAndTheAuctionsWindow) {
  TamaroDlg dlg;
  dlg.OnInitDialog();
  theEasyautosaleReaderRecord.ownerWindow = &dlg;
  dlg.InstallEasyautosale();
  ASSERT_NE(dlg.OwnEasyautosale(), nullptr);
  AuctionsDialog* window = dlg.AuctionsWindowDialog();
  ASSERT_NE(window, nullptr);
  {
    ScopedHttpRedirects nowhere("https://www.easyautosale.de=" + ClosedLoopbackOrigin());
    RunOnce(dlg);
  }
  EXPECT_NE(RunLog().find("Easyautosale Fahrzeuge konnten nicht geladen werden: 93 von 93 Feeds "
                          "(Feed-Server nicht erreichbar)"),
            std::string::npos)
      << RunLog();
  ChooseEasyautosale(*window);
  EXPECT_EQ(window->InfoText(), "\n\n\n\neasyautosale-Fahrzeuge konnten nicht geladen werden");
  EXPECT_EQ(window->Counter(), auction_view::CounterText(0));
  EXPECT_EQ(window->Model().rowCount(), 0);

  // The feeds answer again (empty): the window lists what is known.
  TestHttpServer feeds;
  feeds.OnRequest([](const RecordedRequest&) {
    return TestHttpResponse::Text("<rss><channel></channel></rss>", "application/rss+xml");
  });
  ScopedHttpRedirects redirect("https://www.easyautosale.de=" + feeds.Origin());
  RunOnce(dlg);
  EXPECT_EQ(feeds.RequestCount(), 93u);
  ChooseEasyautosale(*window);
  EXPECT_EQ(window->InfoText(), "");
  EXPECT_EQ(window->Model().rowCount(), theHitContainer.GetEasyautosaleCount());
  theEasyautosaleReaderRecord.ownerWindow = nullptr;
}
