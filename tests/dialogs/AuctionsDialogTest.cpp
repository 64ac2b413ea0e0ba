// The auctions window "Auktionen" offscreen, against a scripted BCA client
// whose loads the test answers as the client's workers would (from another
// thread): the combo rows, the status texts of each state, the loads, the
// search poll, the shared sort direction, opening and parking, the
// easyautosale entry, the layout and a screenshot.
#include "auctions/dialogs/AuctionsDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <thread>

#include "../auctions/BCATestData.h"
#include "../ui/UiTestHelpers.h"
#include "auctions/AuctionVehicleList.h"
#include "auctions/BCAAuctionsManager.h"
#include "core/WebSupport.h"
#include "platform/HttpRedirect.h"
#include "support/ScopedEnv.h"
#include "support/TestHttpServer.h"
#include "config/ApplicationConfig.h"
#include "config/PageOpener.h"
#include "config/ViewConfig.h"
#include "core/CarContainer.h"
#include "platform/Launcher.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "../ui/TextContrast.h"

namespace av = auction_view;

namespace {

// The client's tables as BCAAuctionsManager keeps them; the loads are only
// counted (the test delivers their results).
class ScriptedCatalog : public AuctionCatalog {
 public:
  // Kept as a plain pointer without ownership. The tests read it back to see that the window
  // registers itself with its first load and takes itself out again when it is destroyed.
  void SetDelegate(BCAAuctionsManagerDelegate* d) override { delegate = d; }
  // Returns at once with nothing delivered, so the window stays in its loading state until a test
  // calls AuctionsLoaded. That makes the "Bitte warten" texts and the ignored second press
  // observable.
  void LoadAuctionList() override { ++listLoads; }
  // Keeps the ids in call order, so a test can check which auction was asked for as well as how
  // often.
  void LoadVehiclesFromAuction(const std::string& id) override { vehicleLoads.push_back(id); }
  BCAAuctionList GetAuctions() const override { return auctions; }
  // An id that is not in the table answers false, the same as a known auction whose vehicles have
  // not arrived yet.
  bool HasAuctionVehicles(const std::string& id) const override {
    for (const BCAAuction& a : auctions)
      if (a.id == id) return a.vehiclesLoaded;
    return false;
  }
  // An unknown id is passed over without effect. The loop has no early exit, but AddAuctionIfNew
  // keeps ids unique, so at most one entry changes.
  void SetAuctionVehiclesLoaded(const std::string& id, bool loaded) override {
    for (BCAAuction& a : auctions)
      if (a.id == id) a.vehiclesLoaded = loaded;
  }
  // Compares whole ids, so "A-100" does not pick up the vehicles of "A-1000". The result shares
  // the stored vehicle objects and keeps their insertion order, which is the row order the tests
  // expect before a sort.
  CarContainerArray GetAuctionVehicles(const std::string& id) const override {
    CarContainerArray out;
    for (const CarContainerPtr& v : vehicles)
      if (v->auctionId.view() == id) out.push_back(v);
    return out;
  }
  // The first auction with an id wins. A later one with the same id is refused and leaves the
  // known title, dates, count and loaded mark as they were; the reload at the end of the status
  // text test relies on this.
  bool AddAuctionIfNew(const BCAAuction& a) override {
    for (const BCAAuction& known : auctions)
      if (known.id == a.id) return false;
    auctions.push_back(a);
    return true;
  }
  // Identity is the vehicle id alone, across auctions. Delivering the same three vehicles twice
  // therefore leaves three entries.
  bool AddVehicleIfNew(const CarContainerPtr& v) override {
    for (const CarContainerPtr& known : vehicles)
      if (known->vehicleId.view() == v->vehicleId.view()) return false;
    vehicles.push_back(v);
    return true;
  }
  // Hands back a copy of the auction, or nullopt when the vehicle's auction id is not in the
  // table; ShowAuction accepts either.
  std::optional<BCAAuction> FindAuctionOfVehicle(const CarContainer& v) const override {
    for (const BCAAuction& a : auctions)
      if (a.id == v.auctionId.view()) return a;
    return std::nullopt;
  }

  BCAAuctionsManagerDelegate* delegate = nullptr;
  int listLoads = 0;
  std::vector<std::string> vehicleLoads;
  BCAAuctionList auctions;
  CarContainerArray vehicles;
};

// Parking and opening are noted by vehicle name. OpenUrl goes the program's own way through a page
// thread, so a test has to wait for these threads before it looks at what the launcher received.
class RecordingHost : public AuctionsDialogHost {
 public:
  void ParkVehicle(const CarContainer& v) override { parked.push_back(v.Autoname.str()); }
  void MarkVehicleOpened(const CarContainer& v) override { opened.push_back(v.Autoname.str()); }
  void OpenUrl(const std::string& url) override { StartOpenUrlThread(url); }
  std::vector<std::string> parked, opened;
};

BCAAuction Auction(const std::string& id, const std::string& title, int count) {
  BCAAuction a;
  a.id = id;
  a.title = title;
  a.startDate = "14.12.2026 10:00";
  a.endDate = "16.12.2026 18:00";
  a.vehicleCount = count;
  return a;
}

// The fields a test does not vary have fixed values. The place is the exception with a default,
// because the search also looks at the location.
CarContainerPtr Vehicle(const std::string& auction, const std::string& id, const std::string& name,
                        const std::string& price, const std::string& ez, const std::string& place = "Hamburg") {
  auto v = std::make_shared<CarContainer>();
  v->Boerse = "BCA";
  v->auctionId = auction;
  v->vehicleId = id;
  v->Autoname = name;
  // Splits at the first blank: "BMW 320d Touring" becomes make "BMW" and model "320d Touring". A
  // name without a blank is all make. It needs the npos check, since npos + 1 wraps to 0 and would
  // repeat the whole name as the model.
  const std::size_t blank = name.find(' ');
  v->Make = name.substr(0, blank);
  v->modelDes = blank == std::string::npos ? "" : name.substr(blank + 1);
  v->Preis = price;
  v->EZ = ez;
  v->KM = "50.000 km";
  v->KW = "100 kW";
  v->Ort = place;
  // The address ends in the vehicle id, so an opened page tells which row it came from.
  v->detailurl = "https://www.kolibra-tamaro.de/kolibra/index.php?VehId=" + id;
  v->auctionStart = "14.12.2026 10:00:00";
  v->auctionEnd = "16.12.2026 18:00:00";
  return v;
}

// Runs a delegate call on a thread of its own, as the client's worker does,
// and lets the window take the posted result.
template <class F>
void FromWorker(F call) {
  // The join comes before processEvents: by then the call has finished and posted its result, and
  // the window takes it in the event loop of the test's thread. The join also keeps the references
  // captured by the callers valid for the whole call.
  std::thread worker(call);
  worker.join();
  QCoreApplication::processEvents();
}

class AuctionsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These settings belong to the whole test program, so the values found here are put back in
    // TearDown for the tests that follow.
    savedEasy_ = theConfig.filterEasyautosaleVehicles;
    savedLayout_ = theViewLayout.AuctionDialog;
    // With the setting on, the combo ends in the easyautosale entry. The row counts in the tests
    // below, such as four rows for two auctions, build on this.
    theConfig.filterEasyautosaleVehicles = true;
    // Both layouts go back to their defaults before the window is built, so sizes and column
    // widths stored by an earlier test cannot reach it.
    theViewLayout.AuctionDialog = AuctionDialogValues{};
    theViewLayout.AuctionListView = AuctionListViewValues{};
    window_ = std::make_unique<AuctionsDialog>(&host_, nullptr);
    window_->SetAuctionManager(&catalog_);
  }
  void TearDown() override {
    // The window goes first, while the host and the catalog it points to still exist, and before
    // the saved layout is put back, so nothing it might store on its way out survives.
    window_.reset();
    theConfig.filterEasyautosaleVehicles = savedEasy_;
    theViewLayout.AuctionDialog = savedLayout_;
  }
  // The auction list arrives with two auctions.
  void DeliverAuctions() {
    // A load has to be under way before its result arrives, as with the real client. The ids are
    // chosen so that one is the beginning of the other.
    window_->LoadAuctions();
    FromWorker([this] {
      window_->AuctionsLoaded(BCAAuctionList{Auction("A-100", "Auktion Hamburg", 3), Auction("A-1000", "Auktion Berlin", 1)});
    });
  }
  // Callers choose entry 1 first, so that this answers an open load. The rows differ on purpose:
  // V1 has "BMW" in its name, V2 has "Bmw" in its location, V3 has no registration date, and the
  // prices have different digit counts.
  void DeliverHamburg() {
    FromWorker([this] {
      window_->VehiclesLoaded("A-100", CarContainerArray{Vehicle("A-100", "V1", "BMW 320d Touring", "12.500 €", "03/19"),
                                                         Vehicle("A-100", "V2", "Audi A4 Avant", "18.900 €", "07/85",
                                                                 "Bmwstraße 1"),
                                                         Vehicle("A-100", "V3", "VW Golf", "9.990 €", "")});
    });
  }
  // Reads the display texts from the model in its present row order, so the same helper shows the
  // effect of sorting and of the search.
  std::vector<std::string> Column(int column) {
    std::vector<std::string> out;
    for (int r = 0; r < window_->Model().rowCount(); ++r)
      out.push_back(FromQString(window_->Model().index(r, column).data().toString()));
    return out;
  }
  // Each row holds five cells: the key, the title, start, end and the vehicle count. The key is in
  // the model although the popup hides its column.
  std::vector<std::vector<std::string>> ComboCells() {
    std::vector<std::vector<std::string>> rows;
    QAbstractItemModel* m = window_->AuctionCombo()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
      std::vector<std::string> cells;
      for (int c = 0; c < m->columnCount(); ++c) cells.push_back(FromQString(m->index(r, c).data().toString()));
      rows.push_back(cells);
    }
    return rows;
  }

  // The easyautosale entry's count: empty until the program's list holds a
  // listing (other tests of this program may have filled it).
  static std::string EasyCount() {
    // Without a listing the cell is an empty text, not "0 Fahrzeuge".
    return theHitContainer.HasEasyautosale() ? std::to_string(theHitContainer.GetEasyautosaleCount()) + " Fahrzeuge"
                                             : std::string();
  }

  // Members are destroyed in reverse order, so the host and the catalog stand before the window
  // that keeps pointers to them.
  RecordingHost host_;
  ScriptedCatalog catalog_;
  std::unique_ptr<AuctionsDialog> window_;
  bool savedEasy_ = true;
  AuctionDialogValues savedLayout_;
};

TEST_F(AuctionsWindowTest, ColumnsAndTheirWidthKeys) {
  const char* headers[] = {"Inventarnummer", "Marke / Modell", "Preis", "Kategorie", "EZ", "Kraftstoff",
                           "Getriebe", "Kilometerstand", "Leistung", "Farbe", "Start Datum/Uhrzeit",
                           "Ende Datum/Uhrzeit"};
  const bool right[] = {false, false, true, false, true, false, false, true, true, false, false, false};
  const int widths[] = {110, 200, 80, 100, 40, 80, 85, 90, 90, 70, 120, 120};
  // Two widths just off their defaults, 81 instead of 80 and 93 instead of 90, show that the price
  // and power columns each read their own key while the others keep theirs.
  theViewLayout.AuctionListView.AuctionPrice = 81;
  theViewLayout.AuctionListView.AuctionPower = 93;
  window_->ApplyColumnWidths();
  for (int c = 0; c < av::kColumnCount; ++c) {
    EXPECT_EQ(FromQString(window_->Model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()), headers[c]);
    EXPECT_EQ(av::Columns()[c].rightAligned, right[c]) << c;
    const int want = c == 2 ? 81 : c == 8 ? 93 : widths[c];
    EXPECT_EQ(window_->VehicleList()->columnWidth(c), want) << headers[c];
  }
  // The way back: a width changed in the table reaches the layout when StoreColumnWidths runs. 133
  // differs from the default of 90, so a value left over cannot pass.
  window_->VehicleList()->setColumnWidth(7, 133);
  window_->StoreColumnWidths();
  EXPECT_EQ(theViewLayout.AuctionListView.AuctionMileage, 133);
}

TEST_F(AuctionsWindowTest, ComboRowsAndStatusTextsOfEachState) {
  EXPECT_EQ(window_->InfoText(), av::kHintText);
  // Before anything is loaded the counter is empty. A count of 0 appears once an entry has been
  // chosen.
  EXPECT_EQ(window_->Counter(), "");
  window_->LoadAuctions();
  EXPECT_EQ(catalog_.listLoads, 1);
  EXPECT_EQ(catalog_.delegate, window_.get());
  // The leading line breaks are part of the text the window sets, so they are compared as well.
  EXPECT_EQ(window_->InfoText(), "\n\n\n\nAuktionen werden geladen. Bitte warten.");
  window_->LoadAuctions();  // a second press while loading starts nothing
  EXPECT_EQ(catalog_.listLoads, 1);
  FromWorker([this] {
    window_->AuctionsLoaded(BCAAuctionList{Auction("A-100", "Auktion Hamburg", 3), Auction("A-1000", "Auktion Berlin", 1)});
  });
  EXPECT_EQ(window_->InfoText(), "\n\n\n\nAuktionen wurden geladen.");
  EXPECT_FALSE(window_->LoadingAuctions());
  // The prompt comes first with an empty key, then the auctions in the order delivered, then
  // easyautosale. The count text does not change for one vehicle: "1 Fahrzeuge". The last cell is
  // computed because other tests may have added listings.
  const std::vector<std::vector<std::string>> want = {
      {"", "Auktion auswählen", "", "", ""},
      {"A-100", "Auktion Hamburg", "von 14.12.2026 10:00", "bis 16.12.2026 18:00", "3 Fahrzeuge"},
      {"A-1000", "Auktion Berlin", "von 14.12.2026 10:00", "bis 16.12.2026 18:00", "1 Fahrzeuge"},
      {"easyautosale", "easyautosale", "", "", EasyCount()}};
  EXPECT_EQ(ComboCells(), want);
  EXPECT_EQ(window_->AuctionCombo()->currentIndex(), 0);
  EXPECT_EQ(FromQString(window_->AuctionCombo()->currentText()), "Auktion auswählen");
  // The popup is a table because each row has several columns. The assertion ends the test here if
  // it is another view, since the next lines use the pointer.
  auto* popup = qobject_cast<QTableView*>(window_->AuctionCombo()->view());
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isColumnHidden(0));
  EXPECT_EQ(popup->columnWidth(1), 480);
  EXPECT_EQ(popup->columnWidth(4), 120);

  // Choosing an auction for the first time loads it.
  window_->ChooseEntry(1);
  // The load is asked for by the key in the hidden column, not by the title the user sees.
  EXPECT_EQ(catalog_.vehicleLoads, std::vector<std::string>{"A-100"});
  EXPECT_EQ(window_->InfoText(), "\n\n\n\nFahrzeuge werden geladen. Bitte warten.");
  EXPECT_EQ(window_->Counter(), "Angezeigte Fahrzeuge: 0");
  // A failed load, then a good one.
  FromWorker([this] { window_->VehiclesLoaded("A-100", std::nullopt); });
  // A nullopt stands for a failed load, in contrast to an empty list, which is a good answer
  // without vehicles.
  EXPECT_EQ(window_->InfoText(), "\n\n\n\nFahrzeuge konnten nicht geladen werden.");
  EXPECT_EQ(window_->Counter(), "Angezeigte Fahrzeuge: 0");
  window_->ChooseEntry(1);
  // The failure left A-100 unmarked, so choosing it again sends a second request: the count goes
  // from 1 to 2.
  EXPECT_EQ(catalog_.vehicleLoads.size(), 2u);
  DeliverHamburg();
  EXPECT_EQ(window_->InfoText(), "");
  EXPECT_EQ(window_->Counter(), "Angezeigte Fahrzeuge: 3");
  // Once loaded: no request on choosing it again.
  window_->ChooseEntry(0);
  // Row 0 is the prompt and has no vehicles. Choosing it empties the table, but the catalog keeps
  // what it holds.
  EXPECT_EQ(window_->Counter(), "Angezeigte Fahrzeuge: 0");
  EXPECT_EQ(window_->Model().rowCount(), 0);
  window_->ChooseEntry(1);
  // Still two requests. The three rows come back from the catalog, because the good answer marked
  // A-100 as loaded.
  EXPECT_EQ(catalog_.vehicleLoads.size(), 2u);
  EXPECT_EQ(window_->Model().rowCount(), 3);

  // A failed list load keeps the known auctions choosable.
  window_->LoadAuctions();
  FromWorker([this] { window_->AuctionsLoaded(std::nullopt); });
  // This text has no full stop, unlike the one for vehicles, and is compared exactly as it is.
  EXPECT_EQ(window_->InfoText(), "\n\n\n\nAuktionen konnten nicht geladen werden");
  EXPECT_EQ(window_->Counter(), "Angezeigte Fahrzeuge: 0");
  // Four rows: the prompt, the two auctions known from before and easyautosale.
  EXPECT_EQ(window_->AuctionCombo()->count(), 4);
  // A reload that names an auction again marks it not loaded.
  window_->LoadAuctions();
  FromWorker([this] { window_->AuctionsLoaded(BCAAuctionList{Auction("A-100", "Neuer Titel", 9)}); });
  // The title stays because the catalog refuses an id it already has. What the reload does change
  // is the loaded mark, checked on the next line.
  EXPECT_EQ(ComboCells()[1][1], "Auktion Hamburg");
  EXPECT_FALSE(catalog_.HasAuctionVehicles("A-100"));
}

TEST_F(AuctionsWindowTest, VehiclesCountForTheAuctionThatWasAskedFor) {
  DeliverAuctions();
  window_->ChooseEntry(2);  // Berlin
  // The vehicles carry another auction id; the load was for A-1000.
  FromWorker([this] {
    window_->VehiclesLoaded("A-1000", CarContainerArray{Vehicle("A-1000", "B1", "Opel Astra", "5.000 €", "01/15")});
  });
  // The loaded mark goes to the auction id passed along with the result. A-100, which nobody asked
  // for, stays unmarked.
  EXPECT_TRUE(catalog_.HasAuctionVehicles("A-1000"));
  EXPECT_FALSE(catalog_.HasAuctionVehicles("A-100"));
  // An empty answer marks nothing loaded.
  window_->ChooseEntry(1);
  FromWorker([this] { window_->VehiclesLoaded("A-100", CarContainerArray{}); });
  // An empty answer clears the status text like a success but leaves the auction unmarked, as a
  // failure does. No rows are held for it, so the counter reads 0.
  EXPECT_FALSE(catalog_.HasAuctionVehicles("A-100"));
  EXPECT_EQ(window_->InfoText(), "");
  EXPECT_EQ(window_->Counter(), "Angezeigte Fahrzeuge: 0");
}

TEST_F(AuctionsWindowTest, ShowAuctionSelectsTheEqualKeyNotAPrefix) {
  // "A-1000" stands before "A-100" and begins with it.
  window_->LoadAuctions();
  // With this order, a search from the top that accepted any key beginning with "A-100" would stop
  // at A-1000 in row 1.
  FromWorker([this] {
    window_->AuctionsLoaded(BCAAuctionList{Auction("A-1000", "Auktion Berlin", 1), Auction("A-100", "Auktion Hamburg", 2)});
  });
  // The vehicles go straight into the catalog without a load, so ShowAuction has to work from what
  // is already held.
  catalog_.AddVehicleIfNew(Vehicle("A-100", "H1", "Opel Astra", "5.000 €", "01/15"));
  catalog_.AddVehicleIfNew(Vehicle("A-100", "H2", "Opel Corsa", "3.000 €", "01/12"));
  catalog_.AddVehicleIfNew(Vehicle("A-1000", "B1", "Opel Zafira", "4.000 €", "01/13"));
  // Index 1 is H2, the second one added. The shared pointer keeps it alive while its plain address
  // is passed to ShowAuction.
  const CarContainerPtr corsa = catalog_.vehicles[1];
  window_->ShowAuction(catalog_.FindAuctionOfVehicle(*corsa), corsa.get());
  EXPECT_EQ(window_->GetSelectedAuctionText(), "A-100");
  // Row 2, as the prompt is row 0 and A-1000 is row 1. The counter then shows H1 and H2, while B1
  // belongs to the other auction.
  EXPECT_EQ(window_->AuctionCombo()->currentIndex(), 2);
  EXPECT_EQ(window_->Counter(), "Angezeigte Fahrzeuge: 2");
  ASSERT_NE(window_->GetSelectedVehicle(), nullptr);
  EXPECT_EQ(window_->GetSelectedVehicle()->vehicleId.str(), "H2");
  EXPECT_TRUE(catalog_.vehicleLoads.empty());  // what the client holds, no load
  // Without an auction the call changes nothing: the earlier choice stays selected.
  window_->ShowAuction(std::nullopt, nullptr);
  EXPECT_EQ(window_->GetSelectedAuctionText(), "A-100");
  // An auction the combo does not know: no entry is selected.
  window_->ShowAuction(Auction("A-10", "Unbekannt", 0), nullptr);
  // "A-10" begins both known keys and still matches neither. The index becomes -1, not the
  // prompt's 0, and the table is emptied.
  EXPECT_EQ(window_->AuctionCombo()->currentIndex(), -1);
  EXPECT_EQ(window_->Counter(), "Angezeigte Fahrzeuge: 0");
}

TEST_F(AuctionsWindowTest, SearchTextAppliesAtThePollTick) {
  // The search field is polled by a timer. 20 ms keeps the test short without changing how the
  // search works.
  window_->SetSearchPollInterval(20);
  DeliverAuctions();
  window_->show();
  window_->ChooseEntry(1);
  DeliverHamburg();
  ASSERT_EQ(window_->Model().rowCount(), 3);
  // Blanks around the word and capitals must not matter. The rows found below hold "BMW" in one
  // case and "Bmw" in the other.
  window_->SearchEdit()->setText(ToQString(" BMW "));
  // No event loop has run since the text was set, so the poll timer cannot have fired and all
  // three rows still stand.
  EXPECT_EQ(window_->Model().rowCount(), 3);  // not at the keystroke
  // The macro keeps the event loop running until two rows are left, which lets the timer fire. It
  // gives up after five seconds.
  QTRY_COMPARE_WITH_TIMEOUT(window_->Model().rowCount(), 2, 5000);
  // The name of one and the location of the other hold "bmw" in some case.
  EXPECT_EQ(Column(1), (std::vector<std::string>{"BMW 320d Touring", "Audi A4 Avant"}));
  EXPECT_EQ(window_->Counter(), "Angezeigte Fahrzeuge: 2");
  // Hiding and showing empties the field and shows everything again.
  window_->hide();
  window_->show();
  EXPECT_EQ(FromQString(window_->SearchEdit()->text()), "");
  // The full list is back as soon as the window is shown, with no wait for another poll tick.
  EXPECT_EQ(window_->Model().rowCount(), 3);
  // Part of a location is enough, here "2230" from "22301 Hamburg". Blanks alone count as no
  // search text and match every vehicle.
  EXPECT_TRUE(av::MatchesSearchText(*Vehicle("X", "1", "a", "1", "", "22301 Hamburg"), av::PrepareSearchText("2230")));
  EXPECT_TRUE(av::MatchesSearchText(*Vehicle("X", "1", "a", "1", ""), av::PrepareSearchText("   ")));
  EXPECT_FALSE(av::MatchesSearchText(*Vehicle("X", "1", "a", "1", ""), av::PrepareSearchText("opel")));
}

TEST_F(AuctionsWindowTest, TheSortDirectionIsSharedByAllColumnsAndFlipsOnEveryClick) {
  DeliverAuctions();
  window_->ChooseEntry(1);
  DeliverHamburg();
  // The first click turns the direction to descending. The prices are compared as amounts: as
  // plain text, "9.990 €" would come before "18.900 €" here.
  window_->OnHdnItemclickList(2);  // Preis: the most expensive first
  EXPECT_TRUE(window_->SortNegated());
  EXPECT_EQ(Column(2), (std::vector<std::string>{"18.900 €", "12.500 €", "9.990 €"}));
  // The second click is on another column and still flips the one shared direction. Dates go by
  // year first, so "07/85" stands before "03/19"; as text it would be the other way round. A
  // missing date counts as the earliest.
  window_->OnHdnItemclickList(4);  // EZ: now ascending, the one without first
  EXPECT_FALSE(window_->SortNegated());
  EXPECT_EQ(Column(4), (std::vector<std::string>{"", "07/85", "03/19"}));
  window_->OnHdnItemclickList(0);  // all rows equal: the order stays
  EXPECT_EQ(Column(4), (std::vector<std::string>{"", "07/85", "03/19"}));
  // After four clicks the direction has gone true, false, true, false, whatever the columns and
  // whether or not the rows moved.
  window_->OnHdnItemclickList(11);
  EXPECT_FALSE(window_->SortNegated());
  // The header click reaches the handler.
  window_->VehicleList()->horizontalHeader()->sectionClicked(7);
  // The fifth flip comes through the header's own signal, which shows that the signal is connected
  // and not just that the handler works when called directly.
  EXPECT_TRUE(window_->SortNegated());
}

TEST_F(AuctionsWindowTest, DoubleClickOpensThePageAndTurnsTheRowBlue) {
  // Takes the place of the real launcher for the length of this test, so no browser starts and
  // each call with its arguments can be read afterwards.
  RecordingLauncher launcher;
  ScopedLauncher scoped(&launcher);
  DeliverAuctions();
  window_->ChooseEntry(1);
  DeliverHamburg();
  // The handler takes no argument and works on the table's current row, so the row has to be set
  // first.
  window_->VehicleList()->setCurrentIndex(window_->Model().index(0, 1));
  EXPECT_EQ(window_->Model().TextColour(0), 0x000000u);
  window_->OnNMDblclkList();
  // The page is opened on a thread of its own. Without this wait the launcher's calls could be
  // read before the thread has made them.
  ASSERT_TRUE(WaitForPageThreads(std::chrono::seconds(10)));
  const auto calls = launcher.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().back(), "https://www.kolibra-tamaro.de/kolibra/index.php?VehId=V1");
  // The model's colour value carries blue in its highest byte: 0xFF0000 is the same blue as
  // QColor(0, 0, 255), which the view gets through the foreground role below.
  EXPECT_EQ(window_->Model().TextColour(0), 0xFF0000u);
  EXPECT_EQ(host_.opened, std::vector<std::string>{"BMW 320d Touring"});
  EXPECT_EQ(window_->Model().data(window_->Model().index(0, 3), Qt::ForegroundRole).value<QColor>(),
            QColor(0, 0, 255));
  // A vehicle whose address is no web page is not handed to the browser.
  catalog_.vehicles[1]->detailurl = "file:///etc/passwd";
  window_->VehicleList()->setCurrentIndex(window_->Model().index(1, 1));
  window_->OnNMDblclkList();
  // Waiting matters here too: a thread that did start would otherwise add its call after the count
  // had been compared.
  ASSERT_TRUE(WaitForPageThreads(std::chrono::seconds(10)));
  EXPECT_EQ(launcher.Calls().size(), calls.size());
}

TEST_F(AuctionsWindowTest, ContextMenuOpensAndParksTheSelectedVehicle) {
  DeliverAuctions();
  window_->show();
  window_->ChooseEntry(1);
  DeliverHamburg();
  // The menu handler expects screen coordinates, so a point inside the table is converted from the
  // table's own.
  const QPoint inside = window_->VehicleList()->mapToGlobal(QPoint(30, 40));
  EXPECT_EQ(window_->OnContextMenu(inside, false), nullptr);  // nothing selected
  window_->VehicleList()->selectRow(1);
  // A row is selected now, so the position alone is what makes this call return no menu.
  EXPECT_EQ(window_->OnContextMenu(window_->mapToGlobal(QPoint(2, 2)), false), nullptr);  // outside the list
  QMenu* menu = window_->OnContextMenu(inside, false);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 2);
  // The first entry names the selected vehicle. It is also the menu's default action, the same
  // thing a double click does.
  EXPECT_EQ(FromQString(menu->actions()[0]->text()), "'Audi A4 Avant' im Browser öffnen");
  EXPECT_EQ(menu->defaultAction(), menu->actions()[0]);
  EXPECT_EQ(FromQString(menu->actions()[1]->text()), "Fahrzeug parken");
  EXPECT_FALSE(menu->actions()[1]->icon().isNull());
  // Triggering the action runs its handler without showing the menu. The host then holds the name
  // of row 1, the selected vehicle.
  menu->actions()[1]->trigger();
  EXPECT_EQ(host_.parked, std::vector<std::string>{"Audi A4 Avant"});
}

TEST_F(AuctionsWindowTest, TheEasyautosaleEntryFollowsItsSetting) {
  CarContainerList& list = theHitContainer;
  // The container is shared by the whole test program and may already hold listings, so the
  // expected counts are this number plus one, not fixed values.
  const int before = list.GetEasyautosaleCount();
  auto listing = std::make_shared<CarContainer>();
  listing->Boerse = "easyautosale";
  listing->Autoname = "Alfa Romeo Giulia Veloce";
  listing->vehicleId = "https://www.easyautosale.de/fahrzeug/2001";
  list.AddEasyautosale(listing);
  DeliverAuctions();
  const auto rows = ComboCells();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3][0], "easyautosale");
  EXPECT_EQ(rows[3][4], std::to_string(before + 1) + " Fahrzeuge");
  window_->ChooseEntry(3);
  EXPECT_EQ(window_->Model().rowCount(), before + 1);
  // The new listing is the last row. Its inventory cell is empty although the listing has a
  // vehicle id.
  EXPECT_EQ(Column(0).back(), "");  // no inventory number outside BCA
  theConfig.filterEasyautosaleVehicles = false;
  window_->LoadAuctions();
  // An empty list is a good result that refills the combo. The two known auctions stay and the
  // easyautosale entry is gone, which leaves three rows with the prompt.
  FromWorker([this] { window_->AuctionsLoaded(BCAAuctionList{}); });
  EXPECT_EQ(ComboCells().size(), 3u);
}

// The easyautosale entry's count is brought up to date when the combo is
// refilled at an auction-list result, not when the window is shown.
TEST_F(AuctionsWindowTest, TheEasyautosaleCountIsRefreshedWhenTheComboIsRefilled) {
  CarContainerList& list = theHitContainer;
  // Each listing needs an id of its own, as the counts below expect the container to grow by one
  // with every call.
  const auto addListing = [&list](const std::string& id) {
    auto listing = std::make_shared<CarContainer>();
    listing->Boerse = "easyautosale";
    listing->Autoname = "Fiat 500";
    listing->vehicleId = "https://www.easyautosale.de/fahrzeug/" + id;
    list.AddEasyautosale(listing);
  };
  addListing("3001");
  DeliverAuctions();
  const int filled = list.GetEasyautosaleCount();
  // Reads the combo afresh on each call: the last row is easyautosale and column 4 its count.
  const auto countCell = [this] { return ComboCells().back()[4]; };
  EXPECT_EQ(countCell(), std::to_string(filled) + " Fahrzeuge");

  addListing("3002");
  // Makes sure that the container really grew. Otherwise the unchanged cell checked next would
  // prove nothing.
  ASSERT_EQ(list.GetEasyautosaleCount(), filled + 1);
  window_->ShowNormal();
  QCoreApplication::processEvents();
  EXPECT_EQ(countCell(), std::to_string(filled) + " Fahrzeuge");  // showing changes nothing
  window_->hide();
  window_->ShowNormal();
  EXPECT_EQ(countCell(), std::to_string(filled) + " Fahrzeuge");

  // The next auction-list result refills the combo, failed or good.
  window_->LoadAuctions();
  FromWorker([this] { window_->AuctionsLoaded(std::nullopt); });
  // The failed load brought no auctions but did refill the combo, so listing 3002 now counts. The
  // good result below adds 3003 and gives filled + 2.
  EXPECT_EQ(countCell(), std::to_string(filled + 1) + " Fahrzeuge");
  addListing("3003");
  window_->LoadAuctions();
  FromWorker([this] { window_->AuctionsLoaded(BCAAuctionList{}); });
  EXPECT_EQ(countCell(), std::to_string(filled + 2) + " Fahrzeuge");
  window_->hide();
}

TEST_F(AuctionsWindowTest, LayoutAtAFixedSizeAndScreenshot) {
  window_->resize(1000, 500);
  window_->show();
  QCoreApplication::processEvents();
  const int w = 1000, h = 500;
  // The expected places are in the window's coordinates. Those at the right and bottom are written
  // from w and h: at 1000 by 500 the table is 990 by 422 and the OK button starts at (901, 471).
  struct Rect {
    QWidget* control;
    QRect want;
  };
  const Rect rects[] = {
      {window_->ReloadButton(), QRect(5, 3, 36, 36)},
      {window_->AuctionCombo(), QRect(53, 9, 220, 20)},
      {window_->VehicleList(), QRect(5, 44, w - 10, h - 78)},
      {window_->SearchPicture(), QRect(w - 177, 9, 21, 21)},
      {window_->SearchEdit(), QRect(w - 158, 9, 150, 21)},
      {window_->OkButton(), QRect(w - 99, h - 29, 93, 23)},
      {window_->CounterLabel(), QRect(6, h - 26, 274, 14)},
  };
  for (const Rect& r : rects) EXPECT_EQ(r.control->geometry(), r.want) << r.control->objectName().toStdString();
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Auktionen"));

  DeliverAuctions();
  window_->ChooseEntry(1);
  DeliverHamburg();
  window_->VehicleList()->selectRow(0);
  const QImage shot = window_->grab().toImage();
  EXPECT_TRUE(shot.save(ScreenshotPath(QStringLiteral("auctions-window.png"))));
  window_->ChooseEntry(0);
  // No result is delivered after this call, so the second picture catches the window while it is
  // loading.
  window_->LoadAuctions();
  const QImage loading = window_->grab().toImage();
  EXPECT_TRUE(loading.save(ScreenshotPath(QStringLiteral("auctions-window-loading.png"))));
}

TEST_F(AuctionsWindowTest, OkAndCloseStoreTheSizesAndHide) {
  window_->resize(900, 600);
  window_->show();
  // 222 is neither the default of 200 nor a value used elsewhere, so the stored width can only
  // come from this table.
  window_->VehicleList()->setColumnWidth(1, 222);
  QTest::mouseClick(window_->OkButton(), Qt::LeftButton);
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(theViewLayout.AuctionListView.AuctionMakeModel, 222);
  // At least, not exactly: a stored size that includes a window frame passes too.
  EXPECT_GE(theViewLayout.AuctionDialog.WindowWidth, 900);
  EXPECT_GE(theViewLayout.AuctionDialog.WindowHeight, 600);
}

TEST_F(AuctionsWindowTest, AResultAfterTheWindowIsGoneIsDropped) {
  // Leaves a load open, so the window is destroyed while a client could still be about to answer.
  window_->LoadAuctions();
  AuctionsDialog* raw = window_.get();
  // The window leaves the client first: a late worker finds no receiver.
  window_.reset();
  // The catalog does not clear this pointer by itself, so a null here means that the window signed
  // off while it was being destroyed.
  EXPECT_EQ(catalog_.delegate, nullptr);
  (void)raw;
  QCoreApplication::processEvents();
}

}  // namespace

// ---- The window on the program's BCA client against a local auction server ----

namespace {

// One pair for both sides: the program's client logs in with it and the test server demands it.
const WebAccount kAuctionAccount{"auktion", "Auk710nPw"};

class AuctionsWindowOnBcaClient : public ::testing::Test {
 protected:
  // Sends what is meant for the auction server to the local one. The origin is read from server_,
  // which must therefore be declared before redirects_: members are built in declaration order,
  // not in the order of this list.
  AuctionsWindowOnBcaClient() : redirects_(std::string(kBcaServerUrl) + "=" + server_.Origin()) {
    SetWebAccount(WebAccountKind::AuctionServer, kAuctionAccount);
    server_.RequireBasicAuth(kAuctionAccount.user, kAuctionAccount.password);
    server_.On("/v1/auctions", TestHttpResponse::Text(bca_test::AuctionList(), "text/xml"));
    // Three vehicles, of which V1 alone is a BMW with its make given here; the search at the end
    // narrows the list to it.
    server_.On("/v1/vehicles/auction/A-17",
               TestHttpResponse::Text(bca_test::VehicleList(bca_test::Vehicle("V1", "BMW", "21000.00") +
                                                            bca_test::Vehicle("V2") +
                                                            bca_test::Vehicle("V3", "Audi", "9000.00")),
                                      "text/xml"));
    manager_.SetLookup(&bca_test::TestLookup());
    window_ = std::make_unique<AuctionsDialog>(&host_, nullptr);
    window_->SetAuctionManager(&catalog_);
    window_->SetSearchPollInterval(20);
  }
  ~AuctionsWindowOnBcaClient() override {
    window_.reset();  // leaves the client first
    manager_.Shutdown();
    // The account is a program-wide setting, so the default goes back for later tests.
    SetWebAccount(WebAccountKind::AuctionServer, DefaultWebAccount(WebAccountKind::AuctionServer));
  }
  // The client's worker ends, then the window takes its posted result.
  void Settle() {
    // The order matters: once the worker is idle its result has been posted, and processEvents
    // then delivers it. The other way round, the event loop could run before there was anything to
    // take.
    manager_.WaitIdle();
    QCoreApplication::processEvents();
  }
  std::size_t VehicleRequests() const {
    std::size_t n = 0;
    // Counts the exact vehicle path, so requests for the auction list do not mix in.
    for (const RecordedRequest& r : server_.Requests())
      if (r.path == "/v1/vehicles/auction/A-17") ++n;
    return n;
  }

  // Both variables are removed for the length of the test, and before the server and the redirects
  // are set up, so that the machine's own proxy or redirect settings cannot lead the requests
  // elsewhere.
  ScopedEnv noRedirectEnv_{"TAMARO_REDIRECT", std::nullopt};
  ScopedEnv noProxy_{"http_proxy", std::nullopt};
  TestHttpServer server_;
  ScopedHttpRedirects redirects_;
  SourceReaderRecord reader_;
  std::atomic<bool> terminate_{false};
  // The manager is given the reader and the address of the flag, so both are declared before it
  // and outlive it.
  BCAAuctionsManager manager_{reader_, &terminate_};
  BcaAuctionCatalog catalog_{manager_};
  RecordingHost host_;
  std::unique_ptr<AuctionsDialog> window_;
};

TEST_F(AuctionsWindowOnBcaClient, ChoosingAnAuctionFetchesItsVehiclesOnce) {
  window_->show();
  window_->LoadAuctions();
  Settle();
  EXPECT_EQ(window_->InfoText(), "\n\n\n\nAuktionen wurden geladen.");
  QAbstractItemModel* m = window_->AuctionCombo()->model();
  // At least three: the prompt and two auctions. This fixture does not set the easyautosale
  // option, so a fourth row may or may not follow.
  ASSERT_GE(m->rowCount(), 3);
  EXPECT_EQ(FromQString(m->index(1, 0).data().toString()), "A-17");
  EXPECT_EQ(FromQString(m->index(1, 1).data().toString()), "Frühjahrs Auktion & mehr");
  EXPECT_EQ(FromQString(m->index(1, 2).data().toString()), "von 20.03.26 - 10:00:00");
  EXPECT_EQ(FromQString(m->index(1, 3).data().toString()), "bis 21.03.26 - 18:00:00");
  EXPECT_EQ(FromQString(m->index(1, 4).data().toString()), "42 Fahrzeuge");
  EXPECT_EQ(FromQString(m->index(2, 1).data().toString()), "Leasingrückläufer");
  // The client's table is filled through the window. After the result arrived, the window added
  // both auctions by way of the catalog.
  EXPECT_EQ(manager_.GetAuctions().size(), 2u);  // the window handed them over

  window_->ChooseEntry(1);
  EXPECT_EQ(window_->InfoText(), "\n\n\n\nFahrzeuge werden geladen. Bitte warten.");
  Settle();
  EXPECT_EQ(VehicleRequests(), 1u);
  EXPECT_EQ(window_->Model().rowCount(), 3);
  EXPECT_EQ(window_->Counter(), "Angezeigte Fahrzeuge: 3");
  EXPECT_TRUE(manager_.HasAuctionVehicles("A-17"));
  EXPECT_EQ(FromQString(window_->Model().index(0, 0).data().toString()), "V1");  // the inventory number

  window_->ChooseEntry(0);
  window_->ChooseEntry(1);
  Settle();
  // Going to the prompt and back sends no second request: the vehicles are marked as loaded and
  // come from the client's table.
  EXPECT_EQ(VehicleRequests(), 1u);
  EXPECT_EQ(window_->Model().rowCount(), 3);

  // " BMW " narrows the list at the next poll tick.
  window_->SearchEdit()->setText(QStringLiteral(" BMW "));
  QTRY_COMPARE_WITH_TIMEOUT(window_->Model().rowCount(), 1, 5000);
  EXPECT_EQ(window_->Model().Vehicle(0)->vehicleId.str(), "V1");
  EXPECT_EQ(VehicleRequests(), 1u);
}

}  // namespace

TEST_F(AuctionsWindowTest, TabLeavesTheVehicleTableAndTheArrowsMoveInside) {
  DeliverAuctions();
  window_->ChooseEntry(1);
  DeliverHamburg();
  window_->show();
  window_->activateWindow();
  // Keyboard focus needs an active window. If the platform does not activate it, the test ends
  // here instead of failing on the focus checks below.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  QTableView* table = window_->VehicleList();
  table->setFocus();
  table->setCurrentIndex(window_->Model().index(0, 1));
  QTest::keyClick(table, Qt::Key_Down);
  EXPECT_EQ(table->currentIndex().row(), 1);
  // By default a Qt item view uses Tab to step to the next cell. Here the focus has to leave the
  // table, and the current cell has to stay where the Down key put it.
  QTest::keyClick(table, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), table);
  EXPECT_EQ(table->currentIndex(), window_->Model().index(1, 1));  // no cell moved
}

// Under a dark desktop the window's header, rows, counter and buttons read
// as under a light one.
TEST_F(AuctionsWindowTest, EveryTextReadsUnderADarkDesktop) {
  // Captures the test object and not the window, so the same steps run on the second window once
  // window_ has been replaced.
  auto fill = [this] {
    window_->resize(1000, 500);
    window_->show();
    QCoreApplication::processEvents();
    DeliverAuctions();
    window_->ChooseEntry(1);
    DeliverHamburg();
    window_->VehicleList()->selectRow(0);
    QCoreApplication::processEvents();
  };
  fill();
  // The light measurement is the yardstick that the dark window is compared with, so it has to be
  // taken first.
  const std::vector<textcontrast::MeasuredText> light = textcontrast::MeasureTexts(window_.get());
  // The first window goes before the dark desktop is set, so that the next one is built entirely
  // under it and keeps no colours from before.
  window_.reset();
  const ScopedDarkDesktop dark;
  window_ = std::make_unique<AuctionsDialog>(&host_, nullptr);
  window_->SetAuctionManager(&catalog_);
  // The catalog still holds everything from the first run. The new list result takes the loaded
  // mark off the auction, so choosing it loads again, and vehicles already known are not added
  // twice.
  fill();
  textcontrast::ExpectEveryTextReadable(window_.get(), "auctions-window_dark.png", light,
                                        {QStringLiteral("BMW 320d Touring")});
  // The window is a member and would outlive the local dark setting. Closing it here lets it go
  // while that setting still holds.
  window_.reset();
}
