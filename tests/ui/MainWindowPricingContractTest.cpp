// Pricing, the sales contract and the company data through the real main
// window: what start-up installs and loads, "Fahrzeug einpreisen..." on a
// Mobile hit against a local fake of the pricing service with the proposal
// in the hit's cell, "Kaufvertrag erstellen..." up to the preview, and
// "Kaufvertragsdaten..." saving its file.
#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTreeView>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/ContractConfig.h"
#include "actions/EinpreiserRequest.h"
#include "actions/VehicleActions.h"
#include "app/HitListModel.h"
#include "app/MainMenuModel.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "core/DataFolders.h"
#include "core/MarketHosts.h"
#include "core/UserMessage.h"
#include "dialogs/actions/dlg_ContractConfig.h"
#include "dialogs/actions/dlg_contract.h"
#include "dialogs/actions/dlg_einpreiser.h"
#include "platform/AtomicFile.h"
#include "platform/HttpRedirect.h"
#include "platform/TextCodec.h"
#include "resultlist/CZRListModel.h"
#include "resultlist/DesignElements.h"
#include "support/TestHttpServer.h"
#include "ui/SettingsDialogKit.h"
#include "SettingsDialogFixture.h"
#include "actions/VehicleActionFakes.h"
#include "UiTestHelpers.h"

namespace {

// Drives a real TamaroDlg through start-up, pricing, contract creation and company data entry,
// checking the data behind the window, the saved file and the HTTP request. Each test builds its
// own window and calls OnInitDialog before using a command, since the commands are disabled until
// then. Dialogs opened by a command are operated by a WhenShown callback registered beforehand.
// The settings, the terminate flag and the message handler are shared by the whole process, so the
// fixture sets them before each test.
class MainWindowPricingContract : public QuietWindowTest {
 protected:
  void SetUp() override {
    QuietWindowTest::SetUp();
    theConfig.showVehicleDetailList = false;
    theConfig.fillBothVehicleLists2 = true;
    theConfig.movePricedVehiclesToParkdeck = false;
    // The main window reads the settings file at its start.
    ASSERT_TRUE(theConfig.Save());
    // The flag outlives a single window, so one left set by an earlier test would still be in
    // force here.
    TerminateFlag().store(false);
    SetUserMessageHandler([](const std::string&, const std::string&, int) {});
  }
  void TearDown() override {
    // Pricing runs in workers that can outlast the dialog. They must be finished before the
    // fixture's surroundings are taken down. EXPECT rather than ASSERT lets the remaining clean-up
    // run even after a timeout.
    EXPECT_TRUE(QTest::qWaitFor([] { return EinpreiserRequest::RunningWorkers() == 0; }, 30000));
    theConfig.SetText(&ApplicationConfig::ClientID, "");
    QuietWindowTest::TearDown();
  }
  // A command without an action counts as disabled, so a false result does not prove that the
  // action exists.
  static bool Enabled(TamaroDlg& dlg, int id) {
    QAction* a = dlg.CommandAction(id);
    return a && a->isEnabled();
  }
  static std::string CompanyFile() { return GetConfigFolder() + "/ContractConfig.xml"; }
};

TEST_F(MainWindowPricingContract, StartUpInstallsThemAndLoadsTheCompanyData) {
  ContractConfigValues stored;
  // The literal is split because a hex escape takes in every hex digit that follows: without the
  // gap, the "d" would be read as part of \xFC. The byte FC is "ü" in Windows-1252.
  stored.companyName = "Autohaus S\xFC" "d";
  stored.city = "Berlin";
  ASSERT_TRUE(AtomicWriteFile(CompanyFile(), ContractConfig::DocumentText(stored, "x")));
  TamaroDlg dlg;
  const int commands[] = {ID_CONTRACT_CONFIG, ID_HITLIST_PRICING, ID_ZRLIST_PRICING, ID_HITLIST_CREATECONTRACT,
                          ID_ZRLIST_CREATECONTRACT};
  for (int id : commands) EXPECT_FALSE(Enabled(dlg, id)) << id;
  EXPECT_EQ(dlg.Services().contractData, nullptr);
  dlg.OnInitDialog();
  for (int id : commands) EXPECT_TRUE(Enabled(dlg, id)) << id;
  EXPECT_NE(dlg.Actions().Neighbours().pricing, nullptr);
  EXPECT_NE(dlg.Actions().Neighbours().contract, nullptr);
  ASSERT_NE(dlg.Services().contractData, nullptr);
  ASSERT_NE(dlg.CompanyData(), nullptr);
  // OnInitDialog only creates the object. The stored values arrive with AfterInitDialog, so the
  // order of these two calls is what this test pins down.
  EXPECT_TRUE(dlg.CompanyData()->Values().companyName.empty());
  dlg.AfterInitDialog();
  EXPECT_EQ(dlg.CompanyData()->Values(), stored);
}

// The company data as another program wrote them in UTF-8: the start reads
// them converted; a file with a character Windows-1252 lacks is refused with
// the reason, and the end leaves it as it was.
TEST_F(MainWindowPricingContract, AUtf8CompanyFileIsReadConvertedOrRefusedWithTheReason) {
  std::vector<std::string> told;
  SetUserMessageHandler([&](const std::string& text, const std::string&, int) { told.push_back(text); });
  // Builds a company file with a UTF-8 byte order mark and a matching XML declaration around the
  // given name, which must already be UTF-8 bytes.
  const auto file = [](const std::string& company) {
    return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ContractConfig Version=\"1.0\">\r\n"
           "<Properties>\r\n<companyName>" + company + "</companyName>\r\n</Properties>\r\n</ContractConfig>\r\n";
  };
  const std::string good = file("Autohaus S\xC3\xBC" "d");
  // C5 81 is the UTF-8 form of U+0141, which has no place in Windows-1252. The message checked
  // below must name this code point.
  const std::string lacking = file("\xC5\x81" "ada Motors");
  {
    ASSERT_TRUE(AtomicWriteFile(CompanyFile(), good));
    TamaroDlg dlg;
    dlg.OnInitDialog();
    dlg.AfterInitDialog();
    ASSERT_NE(dlg.CompanyData(), nullptr);
    EXPECT_EQ(dlg.CompanyData()->Values().companyName, "Autohaus S\xFC" "d");
    dlg.LogOutAndTerminate();
    TerminateFlag().store(false);
  }
  for (const std::string& m : told) EXPECT_EQ(m.find("Kaufvertragsdaten"), std::string::npos) << m;
  // Dropping the first window's messages makes the search below see only what the refused file
  // caused.
  told.clear();
  {
    ASSERT_TRUE(AtomicWriteFile(CompanyFile(), lacking));
    TamaroDlg dlg;
    dlg.OnInitDialog();
    dlg.AfterInitDialog();
    EXPECT_TRUE(dlg.CompanyData()->Values().companyName.empty());
    EXPECT_TRUE(dlg.CompanyData()->LoadFailed());
    dlg.LogOutAndTerminate();
    TerminateFlag().store(false);
  }
  bool named = false;
  // Both texts must stand in the same message; two messages with one text each would not do.
  for (const std::string& m : told)
    named = named || (m.find("Kaufvertragsdaten") != std::string::npos && m.find("U+0141") != std::string::npos);
  EXPECT_TRUE(named);
  // Compared after the window has ended and been destroyed, so a save on the way out would show up
  // as changed bytes.
  EXPECT_EQ(ReadFileBytes(CompanyFile()), lacking);
  // The previous handler holds a reference to the local list of messages, and TearDown still runs
  // after that list is gone.
  SetUserMessageHandler([](const std::string&, const std::string&, int) {});
}

TEST_F(MainWindowPricingContract, PricingAMobileHitShowsTheProposalInItsCell) {
  TestHttpServer server;
  server.On("/kolibrapricingapi/route.php",
            TestHttpResponse::Text("{\"pricingId\":\"W-12\",\"optimal\":13750}", "application/json"));
  // The entry has the form host=origin and sends calls for the pricing host to the local server
  // while this object lives.
  ScopedHttpRedirects redirect(GetMarketHosts().pricingService + "=" + server.Origin());
  TamaroDlg dlg;
  dlg.OnInitDialog();
  theConfig.SetText(&ApplicationConfig::ClientID, "K-4711");  // not kept in the settings file
  const CarContainerPtr hit = TestVehicle("4711");
  hit->Boerse = "Mobile (PKW)";
  hit->Preis = "12.500 €";
  dlg.InsertHitRow(hit);
  ASSERT_EQ(dlg.HitModel()->rowCount(), 1);
  ASSERT_EQ(dlg.ResultModel()->GetCount(), 1);
  // Looks the cell up anew on each call, so the count after pricing belongs to the row as it then
  // stands. An element that is missing or is no grid gives 0, which matches neither expected
  // count.
  auto pricingCells = [&] {
    auto* cell = dynamic_cast<CZRGrid*>(dlg.ResultModel()->RowElements(0)->GetElement(4)->FindElement("id_pricing"));
    return cell ? cell->CellCount() : 0u;
  };
  EXPECT_EQ(pricingCells(), 1u);

  bool sawProposal = false;
  WhenShown<dlg_einpreiser>([&](dlg_einpreiser* d) {
    // The proposal comes in asynchronously, so the apply button is judged and clicked only once a
    // result is there.
    ASSERT_TRUE(QTest::qWaitFor([d] { return d->Result().has_value(); }, 30000));
    auto* apply = FindControl<QPushButton>(d, dlg_einpreiser::kApplyId);
    sawProposal = apply->isVisible();
    apply->click();
  });
  dlg.HitList()->selectionModel()->select(dlg.HitModel()->index(0, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  ASSERT_TRUE(dlg.ShowHitContextMenu(QPoint(10, 10)));  // Mobile (PKW): pricing offered
  EXPECT_TRUE(Enabled(dlg, ID_HITLIST_PRICING));
  dlg.HitListMenu()->close();
  dlg.OnCommand(ID_HITLIST_PRICING);
  EXPECT_TRUE(sawProposal);
  ASSERT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(server.LastRequest().Header("kolibra-license"), "K-4711");
  // The test holds the same vehicle object it inserted, so the applied proposal is visible here:
  // 13750 from the answer becomes "13.750 €" with the German thousands separator.
  EXPECT_EQ(hit->PricingPrice, "13.750 €");
  EXPECT_EQ(hit->PricingID, "W-12");
  EXPECT_EQ(pricingCells(), 4u);
}

TEST_F(MainWindowPricingContract, ContractFromTheHitListReachesThePreview) {
  ContractConfigValues stored;
  stored.companyName = "Autohaus Nord";
  ASSERT_TRUE(AtomicWriteFile(CompanyFile(), ContractConfig::DocumentText(stored, "x")));
  TamaroDlg dlg;
  dlg.OnInitDialog();
  // AfterInitDialog is not called in this test, so the company file has to be loaded by hand.
  dlg.Services().contractData->Load();
  std::string page;
  // The hook receives the finished document; its plain text is kept so the checks can run after
  // the command returns.
  dlg.SetContractPreview([&](QTextDocument& document) { page = FromQString(document.toPlainText()); });
  const CarContainerPtr hit = TestVehicle("77");
  dlg.InsertHitRow(hit);
  ASSERT_EQ(dlg.HitModel()->rowCount(), 1);
  dlg.HitList()->selectionModel()->select(dlg.HitModel()->index(0, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  bool prefilled = false;
  WhenShown<dlg_contract>([&](dlg_contract* d) {
    prefilled = FromQString(d->Edit(1578)->text()) == "Opel Astra 77";
    d->Edit(1121)->setText(QStringLiteral("Erika Verkäuferin"));
    FindControl<QPushButton>(d, 1)->click();
  });
  dlg.OnCommand(ID_HITLIST_CREATECONTRACT);
  EXPECT_TRUE(prefilled);
  // The name typed as Unicode is compared in Windows-1252, where "ä" is the single byte E4.
  EXPECT_NE(page.find("Erika Verk\xE4uferin"), std::string::npos) << page;
  EXPECT_NE(page.find("Autohaus Nord"), std::string::npos) << page;
  EXPECT_NE(page.find("Opel Astra 77"), std::string::npos) << page;
}

TEST_F(MainWindowPricingContract, CompanyDataCommandOpensItsDialogAndSaves) {
  TamaroDlg dlg;
  dlg.OnInitDialog();
  bool shown = false;
  WhenShown<dlg_ContractConfig>([&](dlg_ContractConfig* d) {
    shown = d->windowTitle() == QStringLiteral("Kaufvertragsdaten");
    // The umlauts and the ampersand test two conversions at once: in memory the name is
    // Windows-1252 with a plain "&", while the file must hold the same bytes with "&amp;".
    d->Edit(1537)->setText(QStringLiteral("Autohaus Süd & Söhne"));
    FindControl<QPushButton>(d, 1)->click();
  });
  dlg.CommandAction(ID_CONTRACT_CONFIG)->trigger();
  EXPECT_TRUE(shown);
  EXPECT_EQ(dlg.CompanyData()->Values().companyName, "Autohaus S\xFC" "d & S\xF6hne");
  EXPECT_NE(ReadFileBytes(CompanyFile()).find("<companyName>Autohaus S\xFC" "d &amp; S\xF6hne</companyName>"),
            std::string::npos);
}

}  // namespace
