// The offer and the local detail page on the real main window: start-up
// makes the exposé generator the vehicle actions' offer, so "Angebot
// erstellen..." on a selected hit opens the dialog and writes and opens the
// page; and a Mobile hit found less than a minute ago opens as the local
// detail page, written into the HTML folder. Pages reach a recording launcher.
#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/HitListModel.h"
#include "app/MainMenuModel.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/PageOpener.h"
#include "core/CarContainer.h"
#include "core/UserMessage.h"
#include "dialogs/actions/dlg_expose.h"
#include "platform/Clock.h"
#include "platform/HttpRedirect.h"
#include "platform/Launcher.h"
#include "platform/TextCodec.h"
#include "support/TestHttpServer.h"
#include "ui/CButtonST.h"
#include "SettingsDialogFixture.h"

namespace fs = std::filesystem;

namespace {

using Argv = std::vector<std::string>;

class MainWindowExpose : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    InitProductStrings();
    theConfig.warnings = false;
    SetUserMessageHandler([this](const std::string& text, const std::string&, int) { messages.push_back(text); });
    clock.SetLocal(2026, 12, 17, 10, 0, 30);
  }
  void TearDown() override {
    EXPECT_TRUE(WaitForPageThreads(std::chrono::seconds(10)));
    SetUserMessageHandler({});
    TerminateFlag().store(false);
    SettingsDialogTest::TearDown();
  }
  static CarContainerPtr Hit(const std::string& market, const std::string& id) {
    auto h = std::make_shared<CarContainer>();
    h->Autoname = "Golf Variant";
    h->Boerse = market;
    h->Preis = "15900";
    h->URLID = id;
    h->Uhrzeit = "17.12.26 - 10:00:00";
    h->detailurl = "https://suchen.mobile.example/fahrzeuge/details.html?id=" + id;
    return h;
  }
  static void ShowAndSelect(TamaroDlg& dlg, const CarContainerPtr& hit) {
    dlg.HitModel()->InsertHit(hit);
    dlg.HitList()->selectionModel()->select(dlg.HitModel()->index(0, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  std::vector<Argv> Opened() {
    EXPECT_TRUE(WaitForPageThreads(std::chrono::seconds(10)));
    return launcher.Calls();
  }

  RecordingLauncher launcher;
  ScopedLauncher scoped{&launcher};
  FakeClock clock;
  ScopedClock installed{&clock};
  std::vector<std::string> messages;
};

TEST_F(MainWindowExpose, CreateOfferOnASelectedHitOpensTheDialogAndWritesThePage) {
  TamaroDlg dlg;
  EXPECT_FALSE(dlg.CommandAction(ID_HITLIST_CREATEOFFER)->isEnabled());  // before start-up: no offer yet
  dlg.OnInitDialog();
  ShowAndSelect(dlg, Hit("AutoScout24", "AS-99"));
  QAction* offer = dlg.CommandAction(ID_HITLIST_CREATEOFFER);
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->text(), QStringLiteral("Angebot erstellen..."));
  ASSERT_TRUE(offer->isEnabled());
  std::string shownName;
  WhenShown<dlg_expose>([&](dlg_expose* shown) {
    shownName = FromQString(shown->Edit(&ExposeValues::Fahrzeugname)->text());
    shown->OkButton()->click();
  });
  offer->trigger();
  EXPECT_EQ(shownName, "Golf Variant");
  const fs::path page = fs::path(GetHtmlFolder()) / "AS-99_expose.html";
  ASSERT_TRUE(fs::exists(page));
  const std::string text = ReadFileBytes(page);
  EXPECT_NE(text.find("<title>Auswertung</title>"), std::string::npos);
  EXPECT_NE(text.find("15.900 &euro;"), std::string::npos);
  EXPECT_EQ(Opened(), (std::vector<Argv>{{"xdg-open", "file://" + page.string()}}));
  EXPECT_TRUE(messages.empty());
}

// "Daten nachladen" in the offer of a hit list's AutoScout24 hit without a
// stored address: the page is read from the address built from the listing
// id, and the listed hit keeps that address.
TEST_F(MainWindowExpose, ReloadInTheOfferGivesTheListedHitItsBuiltAddress) {
  TestHttpServer site;
  site.On("/angebote/golf-variant", TestHttpResponse::Text(ReadFileBytes(std::string(TAMARO_TEST_DATA) +
                                                                         "/mobile/autoscout-detail-normal.html"),
                                                          "text/html"));
  ScopedHttpRedirects redirect("https://www.autoscout24.de=" + site.Origin());
  TamaroDlg dlg;
  dlg.OnInitDialog();
  const CarContainerPtr hit = Hit("AutoScout24", "/angebote/golf-variant");
  hit->detailurl = std::string();
  ShowAndSelect(dlg, hit);
  bool reloaded = false;
  std::string name;
  WhenShown<dlg_expose>([&](dlg_expose* shown) {
    shown->ReloadButton()->click();
    reloaded = QTest::qWaitFor([shown] { return !shown->ReloadRunning(); }, 20000);
    name = FromQString(shown->Edit(&ExposeValues::Fahrzeugname)->text());
    shown->reject();
  });
  dlg.CommandAction(ID_HITLIST_CREATEOFFER)->trigger();
  EXPECT_TRUE(reloaded);
  EXPECT_EQ(name, "Volkswagen Golf 1.6 TDI & Comfortline");
  EXPECT_EQ(site.RequestCount(), 1u);
  EXPECT_EQ(hit->detailurl.str(), "https://www.autoscout24.de/angebote/golf-variant");
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowExpose, OpeningAFreshMobileHitWritesAndOpensTheLocalDetailPage) {
  TamaroDlg dlg;
  dlg.OnInitDialog();
  ShowAndSelect(dlg, Hit("Mobile (PKW)", "4711"));
  dlg.OnCommand(ID_HITLIST_OPENVEHICLE);
  const fs::path page = fs::path(GetHtmlFolder()) / "4711.html";
  const auto opened = Opened();
  ASSERT_TRUE(fs::exists(page));
  const std::string text = ReadFileBytes(page);
  EXPECT_NE(text.find("<title>Detailansicht</title> <meta http-equiv=\"refresh\" content=\"120; URL="
                      "https://suchen.mobile.example/fahrzeuge/details.html?id=4711\">"),
            std::string::npos);
  EXPECT_NE(text.find("Golf Variant"), std::string::npos);
  EXPECT_EQ(opened, (std::vector<Argv>{{"xdg-open", "file://" + page.string()}}));
}

TEST_F(MainWindowExpose, AMobileHitFoundAMinuteAgoOpensAtTheMarketplace) {
  clock.SetLocal(2026, 12, 17, 10, 1, 0);
  TamaroDlg dlg;
  dlg.OnInitDialog();
  ShowAndSelect(dlg, Hit("Mobile (PKW)", "4711"));
  dlg.OnCommand(ID_HITLIST_OPENVEHICLE);
  EXPECT_EQ(Opened(), (std::vector<Argv>{{"xdg-open", "https://suchen.mobile.example/fahrzeuge/details.html?id=4711"}}));
  EXPECT_FALSE(fs::exists(fs::path(GetHtmlFolder()) / "4711.html"));
}

TEST_F(MainWindowExpose, TheLocalPageGoesWithTheWindow) {
  {
    TamaroDlg dlg;
    dlg.OnInitDialog();
  }
  auto hit = Hit("Mobile (PKW)", "4712");
  class Fresh final : public OpenableHit {
   public:
    explicit Fresh(CarContainerPtr h) : h_(std::move(h)) {}
    std::string MarketKey() const override { return h_->Boerse; }
    std::string FoundTime() const override { return h_->Uhrzeit; }
    std::string DetailUrl() const override { return h_->detailurl.str(); }
    std::shared_ptr<const CarContainer> Vehicle() const override { return h_; }
    CarContainerPtr h_;
  };
  OpenVehicleThread(std::make_shared<Fresh>(hit));
  EXPECT_FALSE(fs::exists(fs::path(GetHtmlFolder()) / "4712.html"));
  EXPECT_EQ(Opened(), (std::vector<Argv>{{"xdg-open", "https://suchen.mobile.example/fahrzeuge/details.html?id=4712"}}));
}

}  // namespace
