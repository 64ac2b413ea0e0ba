// The vehicle actions through the real main window: the menu commands pick
// their vehicles from the two hit lists (the single-line park from the last
// selected row up), the links of a multi-line row reach route and pricing,
// Ctrl+I shows the information box, and pricing writes the pricing log file.
#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actions/VehicleActions.h"
#include "app/HitListModel.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "core/UserMessage.h"
#include "platform/Clock.h"
#include "resultlist/CZRListCtrl.h"
#include "resultlist/CZRListModel.h"
#include "resultlist/DesignElements.h"
#include "SettingsDialogFixture.h"
#include "actions/VehicleActionFakes.h"

namespace {

// Fixture for the tests below. It swaps the message box for a recorder, so a test can count the
// messages and check their captions and texts without a box waiting for a click.
class MainWindowVehicleActions : public QuietWindowTest {
 protected:
  void SetUp() override {
    // The base set-up goes first, so the two settings and the message handler set here are the
    // ones in force when a test builds its TamaroDlg.
    QuietWindowTest::SetUp();
    theConfig.showVehicleDetailList = false;
    theConfig.fillBothVehicleLists2 = true;
    SetUserMessageHandler([this](const std::string& text, const std::string& caption, int extraHeight) {
      messages.push_back({text, caption, extraHeight});
    });
  }
  void TearDown() override {
    QuietWindowTest::TearDown();
  }
  // The hits in both lists, the first given on top.
  void Fill(TamaroDlg& dlg, const CarContainerArray& hits) {
    // Each inserted hit becomes the new top row, so the hits go in backwards: for {"1", "2"}
    // vehicle 2 is inserted first and vehicle 1 lands above it, which makes the index in hits
    // equal to the row number in both lists.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) dlg.InsertHitRow(*it);
    // A failed ASSERT in a helper leaves just the helper; the calling test is marked as failed but
    // runs on.
    ASSERT_EQ(dlg.HitModel()->rowCount(), static_cast<int>(hits.size()));
    ASSERT_EQ(dlg.ResultModel()->GetCount(), static_cast<int>(hits.size()));
  }
  // Replaces the selection of the single-line list. The Rows flag widens the index in column 0 to
  // the whole row.
  static void SelectHitRows(TamaroDlg& dlg, const std::vector<int>& rows) {
    QItemSelectionModel* selection = dlg.HitList()->selectionModel();
    selection->clearSelection();
    for (int r : rows)
      selection->select(dlg.HitModel()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Same for the multi-line list. The two lists keep separate selections, so a test may have
  // different rows selected in each, and the command id or the widget passed along decides which
  // one counts.
  static void SelectGridRows(TamaroDlg& dlg, const std::vector<int>& rows) {
    QItemSelectionModel* selection = dlg.ResultGrid()->selectionModel();
    selection->clearSelection();
    for (int r : rows)
      selection->select(dlg.ResultModel()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Grows over the whole test and is not emptied between steps, so the expected sizes are running
  // totals. GoogleTest builds a new fixture for each test, hence it starts empty.
  std::vector<ShownMessage> messages;
};

TEST_F(MainWindowVehicleActions, RouteFromTheMenuAndFromARowLink) {
  theConfig.SetText(&ApplicationConfig::EigeneAdresseStrasse, "Hauptweg 5");
  theConfig.SetText(&ApplicationConfig::EigeneAdressePLZ, "61348");
  theConfig.SetText(&ApplicationConfig::EigeneAdresseStadt, "Bad Homburg");
  TamaroDlg dlg;
  std::vector<std::string> urls;
  dlg.SetUrlOpener([&](std::string url) { urls.push_back(std::move(url)); });
  Fill(dlg, {TestVehicle("1"), TestVehicle("2")});
  // Street, postal code and town from the settings form the start address, with spaces as plus
  // signs. The ö of the destination is percent-encoded as its two UTF-8 bytes, C3 B6.
  const std::string expected =
      "http://maps.google.de/maps?f=d&hl=de&geocode=&saddr=Hauptweg+5+61348+Bad+Homburg"
      "&daddr=Bad+Homburg+vor+der+H%C3%B6he";

  // Nothing selected: nothing.
  EXPECT_TRUE(dlg.OnCommand(ID_HITLIST_ROUTE));
  EXPECT_TRUE(urls.empty());
  // The menu command takes the selected row 1, the link its own row 0. Both test vehicles stand in
  // the same town, so the same URL is expected twice.
  SelectHitRows(dlg, {1});
  dlg.OnCommand(ID_HITLIST_ROUTE);
  dlg.OnZRListAction(ZRActionRoute, 0);
  EXPECT_EQ(urls, (std::vector<std::string>{expected, expected}));
  EXPECT_TRUE(messages.empty());

  // An empty street is enough to refuse the route: the URL count stays at two and a message
  // explains why.
  theConfig.SetText(&ApplicationConfig::EigeneAdresseStrasse, "");
  dlg.OnZRListAction(ZRActionRoute, 0);
  EXPECT_EQ(urls.size(), 2u);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Funktion nicht möglich!");
}

// The row link follows the context menu's rule: where the menu greys
// "Fahrzeug einpreisen..." the link opens no pricing dialog.
TEST_F(MainWindowVehicleActions, ThePricingLinkFollowsTheMenusRule) {
  TamaroDlg dlg;
  FakePricingDialog pricing;
  // The outcome holds the cancelled flag, the proposed price and the pricing ID, in that order.
  pricing.outcome = {false, "11.900", "P-77"};
  // Setting the neighbours replaces the whole set, so the current set is fetched, one pointer is
  // swapped and the rest goes back as it was.
  VehicleActionNeighbours n = dlg.Actions().Neighbours();
  n.pricing = &pricing;
  dlg.SetVehicleActionNeighbours(n);
  const struct {
    const char* market;
    bool priced;
  } cases[] = {{"AutoScout24", false}, {"AutoScout24 (Moto)", false}, {"Mobile (Motorrad)", false}, {"Mobile (PKW)", true}};
  CarContainerArray hits;
  for (const auto& c : cases) {
    hits.push_back(TestVehicle(c.market));
    hits.back()->Boerse = c.market;
  }
  Fill(dlg, hits);
  for (int row = 0; row < dlg.ResultModel()->GetCount(); ++row) {
    const CarContainerPtr v = dlg.ResultModel()->GetVehicle(row);
    bool expected = false;
    // The expectation is looked up by the row's own market instead of by its position, so the
    // check does not depend on the row order.
    for (const auto& c : cases) expected = expected || (v->Boerse == c.market && c.priced);
    // Emptied for each row, so the size below counts the dialogs of this one link.
    pricing.shown.clear();
    dlg.OnZRListAction(ZRActionPricing, row);
    EXPECT_EQ(pricing.shown.size(), expected ? 1u : 0u) << v->Boerse.str();
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowVehicleActions, PricingLinkWritesThePricingLogAndParks) {
  // With this setting on, a successful pricing also parks the vehicle, which is why an entry is
  // expected without any park command.
  theConfig.movePricedVehiclesToParkdeck = true;
  TamaroDlg dlg;
  FakeParkdeck parkdeck;
  FakePricingDialog pricing;
  pricing.outcome = {false, "11.900", "P-77"};
  VehicleActionNeighbours n = dlg.Actions().Neighbours();
  n.parkdeck = &parkdeck;
  n.pricing = &pricing;
  dlg.SetVehicleActionNeighbours(n);
  const CarContainerPtr hit = TestVehicle("4711");
  hit->Boerse = "Mobile (PKW)";  // the pricing service prices Mobile cars
  const CarContainerPtr first = TestVehicle("1");
  first->Boerse = "Mobile (PKW)";
  Fill(dlg, {first, hit});

  auto pricingCells = [&] {
    // The cast gives null when the element is missing or is no CZRGrid, and the lambda then
    // reports 0. That differs from both expected counts, 1 before the pricing and 4 after it.
    auto* cell = dynamic_cast<CZRGrid*>(dlg.ResultModel()->RowElements(1)->GetElement(4)->FindElement("id_pricing"));
    return cell ? cell->CellCount() : 0u;
  };
  EXPECT_EQ(pricingCells(), 1u);  // the row is built (and kept) before the pricing

  dlg.OnZRListAction(ZRActionPricing, 1);
  EXPECT_EQ(hit->PricingPrice, "11.900");
  EXPECT_EQ(hit->PricingID, "P-77");
  // The built row took the proposal in.
  EXPECT_EQ(pricingCells(), 4u);
  ASSERT_EQ(parkdeck.entries.size(), 1u);
  EXPECT_EQ(parkdeck.entries[0]->AUTOID, "L4711");
  EXPECT_EQ(parkdeck.entries[0]->ownerWindow, &dlg);
  // The Parkdeck's key is the URL builder's detail URL.
  EXPECT_EQ(parkdeck.entries[0]->Key(), "https://www.autoscout24.de/angebote/4711");

  // Cancelled from the menu of the single-line list.
  pricing.outcome = {true, "", ""};
  // Row 0 is the other vehicle. Its cancelled pricing must not park it, so the entry count stays
  // at one.
  SelectHitRows(dlg, {0});
  dlg.OnCommand(ID_HITLIST_PRICING);
  EXPECT_EQ(parkdeck.entries.size(), 1u);

  const std::string log =
      ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().PricingLogName());
  const std::string lines[] = {
      "Einpreisung gestartet: Opel Astra AdId: 4711",
      "Einpreisung erfolgreich: Opel Astra AdId: 4711 Preisvorschlag: 11.900 ID: P-77",
      "Einpreisung gestartet: Opel Astra AdId: 1",
      "Einpreisung abgebrochen: Opel Astra AdId: 1",
  };
  // Each search starts at the previous match, which checks the order of the lines as well as their
  // presence. The closing line break pins the end of the line, so "AdId: 1" cannot match a longer
  // number that starts with 1.
  std::size_t at = 0;
  for (const std::string& line : lines) {
    const std::size_t found = log.find(" : " + line + "\r\n", at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << log;
    at = found;
  }
}

TEST_F(MainWindowVehicleActions, ParkingTheSelectedRowsStopsAtTheLimit) {
  TamaroDlg dlg;
  FakeParkdeck parkdeck;
  // With 198 active vehicles there is room for two more, up to 200. Of the selected rows 3, 2 and
  // 0, taken in that order, row 0 is the one refused, with a single message.
  parkdeck.activeBefore = 198;
  VehicleActionNeighbours n = dlg.Actions().Neighbours();
  n.parkdeck = &parkdeck;
  dlg.SetVehicleActionNeighbours(n);
  Fill(dlg, {TestVehicle("0"), TestVehicle("1"), TestVehicle("2"), TestVehicle("3")});

  SelectHitRows(dlg, {0, 2, 3});
  dlg.OnCommand(ID_HITLIST_PARK);
  // From the last selected row up, two until the Parkdeck is full.
  ASSERT_EQ(parkdeck.entries.size(), 2u);
  EXPECT_EQ(parkdeck.entries[0]->AUTOID, "L3");
  EXPECT_EQ(parkdeck.entries[1]->AUTOID, "L2");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Fahrzeug parken");

  // The multi-line list is held to the limit too.
  SelectGridRows(dlg, {0, 1});
  dlg.OnCommand(ID_ZRLIST_PARK);
  EXPECT_EQ(parkdeck.entries.size(), 2u);
  EXPECT_EQ(messages.size(), 2u);
  // The lowered count makes room again. The selection is unchanged, so the same command now parks
  // both rows, this time from the top down, unlike the single-line list. The new entries follow
  // the two earlier ones, hence the indexes 2 and 3.
  parkdeck.activeBefore = 0;
  dlg.OnCommand(ID_ZRLIST_PARK);
  ASSERT_EQ(parkdeck.entries.size(), 4u);
  EXPECT_EQ(parkdeck.entries[2]->AUTOID, "L0");
  EXPECT_EQ(parkdeck.entries[3]->AUTOID, "L1");
}

TEST_F(MainWindowVehicleActions, CtrlIShowsTheSelectedHitsInformation) {
  // The clock stands at 12:00, so a change at 11:50 is 10 minutes old, and 11:47 to 11:50 gives
  // the difference of 3. Clock and scope are declared before the dialog and therefore outlive it.
  FakeClock clock;
  ScopedClock scoped(&clock);
  clock.SetLocal(2026, 12, 16, 12, 0, 0);
  TamaroDlg dlg;
  const CarContainerPtr hit = TestVehicle("9");
  hit->ErstelltAm = "2026-12-16T11:47:00";
  hit->ModificationTime = "2026-12-16T11:50:00";
  Fill(dlg, {TestVehicle("8"), hit});
  SelectHitRows(dlg, {1});
  EXPECT_TRUE(dlg.HandleMainKey(Qt::Key_I, false, true, dlg.HitList()));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Opel Astra 9");
  EXPECT_NE(messages[0].text.find("Minuten Unterschied: 3\nAlter der Änderungen: 10 min"), std::string::npos)
      << messages[0].text;

  // The row without times in the multi-line list: the default caption.
  SelectGridRows(dlg, {0});
  // Row 1 is still selected in the single-line list; the widget passed in makes the key act on the
  // multi-line list and its row 0.
  dlg.HandleMainKey(Qt::Key_I, false, true, dlg.ResultGrid());
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].text, "Informationen nicht verfügbar.");
  EXPECT_EQ(messages[1].caption, "Kolibra Tamaro");
}

TEST_F(MainWindowVehicleActions, CommandsWaitForTheirNeighbours) {
  TamaroDlg dlg;
  // The main window brings its own Parkdeck; without any neighbour the commands wait.
  EXPECT_TRUE(dlg.CommandAction(ID_SHOW_PARKDECK)->isEnabled());
  dlg.SetVehicleActionNeighbours({});
  FakeParkdeck parkdeck;
  FakeContract contract;
  // The commands are grouped by what they wait for: route needs no neighbour, parking needs the
  // Parkdeck, contracts need the contract neighbour. The others stay disabled even when those two
  // are set, including the commands that show, update and empty the Parkdeck.
  const int route[] = {ID_HITLIST_ROUTE, ID_ZRLIST_ROUTE};
  const int parking[] = {ID_HITLIST_PARK, ID_ZRLIST_PARK};
  const int others[] = {ID_HITLIST_PRICING, ID_ZRLIST_PRICING, ID_HITLIST_CREATEOFFER, ID_ZRLIST_CREATEOFFER,
                        ID_SHOW_PARKDECK,   ID_UPDATE_PARKDECK, ID_EMPTY_PARKDECK,     ID_EXPORT_CSV,
                        ID_EXPORT_HTML};
  const int contracts[] = {ID_HITLIST_CREATECONTRACT, ID_ZRLIST_CREATECONTRACT};
  // A command id without an action counts as disabled.
  auto enabled = [&](int id) {
    QAction* action = dlg.CommandAction(id);
    return action && action->isEnabled();
  };
  for (int id : route) EXPECT_TRUE(enabled(id)) << id;
  for (int id : parking) EXPECT_FALSE(enabled(id)) << id;
  for (int id : contracts) EXPECT_FALSE(enabled(id)) << id;
  for (int id : others) EXPECT_FALSE(enabled(id)) << id;

  // This set starts empty and names no Parkdeck owner; the window enters itself when it takes the
  // set over, as the last check shows.
  VehicleActionNeighbours n;
  n.parkdeck = &parkdeck;
  n.contract = &contract;
  dlg.SetVehicleActionNeighbours(n);
  for (int id : parking) EXPECT_TRUE(enabled(id)) << id;
  for (int id : contracts) EXPECT_TRUE(enabled(id)) << id;
  for (int id : others) EXPECT_FALSE(enabled(id)) << id;
  // The Parkdeck's records name this window as their owner.
  EXPECT_EQ(dlg.Actions().Neighbours().parkdeckOwner, &dlg);
}

TEST_F(MainWindowVehicleActions, ContractWithoutSelectionAndTheOpenedMark) {
  TamaroDlg dlg;
  FakeContract contract;
  VehicleActionNeighbours n;
  n.contract = &contract;
  dlg.SetVehicleActionNeighbours(n);
  const CarContainerPtr hit = TestVehicle("5");
  Fill(dlg, {TestVehicle("4"), hit});
  dlg.OnCommand(ID_HITLIST_CREATECONTRACT);  // single-line list, nothing selected: nothing
  EXPECT_TRUE(messages.empty());
  // Unlike the single-line list, the multi-line list reports an empty selection with a message. No
  // contract is made in either case.
  dlg.OnCommand(ID_ZRLIST_CREATECONTRACT);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Angebot erstellen");
  EXPECT_EQ(messages[0].text, "Die Fahrzeugdaten konnten nicht ermittelt werden.");
  EXPECT_TRUE(contract.made.empty());
  SelectGridRows(dlg, {1});
  dlg.OnCommand(ID_ZRLIST_CREATECONTRACT);
  // Compares pointers: the contract must receive the very object that was put into the list, not a
  // copy.
  EXPECT_EQ(contract.made, std::vector<const CarContainer*>{hit.get()});

  // The colour value carries blue in its high byte and red in its low one, so 0xFF0000 becomes
  // QColor(0, 0, 255). The multi-line list does not use this value but a background of its own.
  dlg.MarkVehicleOpened(*hit, 0xFF0000);
  // Blue text in the single-line list, the opened colour in the multi-line list.
  auto text = [&](int row) { return dlg.HitModel()->data(dlg.HitModel()->index(row, 0), Qt::ForegroundRole); };
  EXPECT_EQ(text(1).value<QColor>(), QColor(0, 0, 255));
  EXPECT_EQ(text(0).value<QColor>(), QColor(Qt::black));
  // Element 1 of a row must be its CZRBackground, as the cast result is used without a null check.
  auto background = [&](int row) {
    return dynamic_cast<CZRBackground*>(dlg.ResultModel()->RowElements(row)->GetElement(1))->Color();
  };
  EXPECT_EQ(background(1), 0xFFC9A8u);
  EXPECT_EQ(background(0), CZRListModel::kWhite);
}

}  // namespace

