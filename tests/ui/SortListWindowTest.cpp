// The sort list window offscreen: its layout with and without the extended
// filter, the view values that survive a restart through viewconfig.xml,
// screenshots of both display modes, and its commands with a recording host
// (delete with and without the question, context menu, mail, park limit,
// export, row links, keys).
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/SortListHost.h"
#include "app/SortListModel.h"
#include "app/dlg_sortlist.h"
#include "config/TableColumnsManagment.h"
#include "config/ViewConfig.h"
#include "core/Logger.h"
#include "platform/TextCodec.h"
#include "resultlist/CZRListCtrl.h"
#include "resultlist/CZRListModel.h"
#include "resultlist/LogoTable.h"
#include "SortListFixture.h"
#include "SettingsDialogFixture.h"
#include "TextContrast.h"

namespace {

// Records every call of the sort list's commands; answers questions as told.
class FakeSortListHost : public SortListHost {
 public:
  // Stays empty here, so the selection combo of the window shows just the entries it has without
  // any agent; AnUnknownFirstKeyLeavesTheComboWithoutSelection counts four of them.
  AgentArray agents;
  // One entry for each recorded command in the order it came, so a test can compare the whole
  // vector and catch a wrong order or an extra call as well as a missing one. Messages and
  // questions go to their own vectors and leave no entry here.
  std::vector<std::string> calls;
  std::vector<std::pair<std::string, std::string>> questions;  // caption, text
  std::vector<std::pair<std::string, std::string>> messages;   // caption, text
  std::vector<CarContainerArray> exports;
  bool answer = true;
  int parkdeckActive = 0;

  const AgentArray& Agents() const override { return agents; }
  // Deliberately not the number of vehicles in the container: the tests fill in four, so the
  // "Anzahl: 12" read from the combo can come from this call but not from counting the container.
  int HitTotal() const override { return 12; }
  int SuppressedTotal() const override { return 3; }
  std::string DetailUrl(const CarContainer& v) override { return "https://example.invalid/" + v.Autoname; }
  void OpenVehicle(const CarContainerPtr& v) override { Call("open", *v); }
  void MarkVehicleOpened(const CarContainerPtr& v) override { Call("mark", *v); }
  void CallSeller(const CarContainer& v) override { Call("call", v); }
  void InsertHitRow(const CarContainerPtr& v) override { Call("insert", *v); }
  void SendVehicleMail(const CarContainerPtr& v, const std::string& to) override { Call("mail " + to, *v); }
  void ShowRoute(const CarContainer& v) override { Call("route", v); }
  int ParkdeckActiveCount() const override { return parkdeckActive; }
  // Raises the active count as it records, because the window has to see the new count before the
  // next vehicle. Starting at 198, two calls bring it to 200 and the third vehicle is refused.
  void ParkVehicle(const CarContainerPtr& v) override {
    Call("park", *v);
    ++parkdeckActive;
  }
  void RefreshParkdeck() override { calls.push_back("refresh parkdeck"); }
  void CreateOffer(const CarContainerPtr& v) override { Call("offer", *v); }
  void CreateContract(const CarContainerPtr& v) override { Call("contract", *v); }
  void PriceVehicle(const CarContainerPtr& v) override { Call("price", *v); }
  void OpenPricingPage(const CarContainerPtr& v) override { Call("pricing page", *v); }
  void ShowHitInfo(const CarContainerPtr& v) override { Call("info", *v); }
  void ExportVehicles(const CarContainerArray& v, bool html) override {
    calls.push_back(html ? "export html" : "export csv");
    exports.push_back(v);
  }
  // Returns the same preset answer to any question, whatever its text or its flags, so a test sets
  // answer before it triggers the command.
  bool AskQuestion(const std::string& caption, const std::string& text, int) override {
    questions.emplace_back(caption, text);
    return answer;
  }
  void ShowMessage(const std::string& text, const std::string& caption, int) override {
    messages.emplace_back(caption, text);
  }

 private:
  // Builds entries such as "park Touran": the command, one space, the vehicle's name.
  // ParkingStopsAtTheLimitBeforeEachVehicle relies on this form when it cuts the first five
  // characters off.
  void Call(const std::string& what, const CarContainer& v) { calls.push_back(what + " " + v.Autoname); }
};

// The name serves as Autoname and Model and is what the tests identify a row by. The market
// decides whether pricing is offered, so the default gives a car without it and "Mobile (PKW)" one
// with it.
CarContainerPtr Vehicle(const std::string& name, const std::string& price, const std::string& market = "AutoScout24") {
  auto v = std::make_shared<CarContainer>();
  v->Autoname = name;
  v->Make = "VW";
  v->Model = name;
  v->Preis = price;
  v->Boerse = market;
  // Shared by every test vehicle: selecting the list "AGENTONEAA" therefore finds them all, while
  // "NOSUCHAGNT" finds none.
  v->AgentID = "AGENTONEAA";
  v->FoundType = CarContainerFoundNew;
  v->EZ = "05/18";
  v->KM = "45.000 km";
  v->KW = "110 kW";
  v->Ort = "12345 Berlin";
  v->Telefon = "030 1234567";
  v->Uhrzeit = "16.12.26 - 10:15:00";
  return v;
}

class SortListWindow : public SettingsDialogTest {
 protected:
  // Puts the global layout, configuration flags and hit container into a known state, since these
  // outlive a single test. The delete test also calls it by hand between its cases to get the four
  // vehicles back, so it has to work when run repeatedly on the same fixture.
  void SetUp() override {
    SettingsDialogTest::SetUp();
    theViewLayout = ViewLayoutValues{};
    theConfig.warnings = false;
    theConfig.showAdvancedFilterForStockView = false;
    columns_.CreateDefaultColumns();
    ClearHitContainer();
    theHitContainer.SetLimit(-1, -1);
    // Added out of price order on purpose. The list sorts by price rising, so the rows become 0
    // Polo (5.000), 1 Golf (9.000), 2 Touran (12.000), 3 Passat (15.000); the row numbers in the
    // tests refer to this order. Compared as text, "12.000" would come before "5.000", so the
    // order also shows that prices compare as numbers.
    for (auto v : {Vehicle("Golf", "9.000 €"), Vehicle("Polo", "5.000 €"), Vehicle("Passat", "15.000 €", "Mobile (PKW)"),
                   Vehicle("Touran", "12.000 €")})
      theHitContainer.AddLimited(v);
  }
  // The container and the layout are globals, so they are emptied here before the base class takes
  // down its own part; otherwise the vehicles would remain for whatever test runs next in the
  // process.
  void TearDown() override {
    ClearHitContainer();
    theViewLayout = ViewLayoutValues{};
    SettingsDialogTest::TearDown();
  }

  // Brings up a window the way the tests need it: initialised, the complete list chosen, shown,
  // then filled. The closing qWait(0) lets pending events run, so that geometry and visibility are
  // settled when the caller looks. The window is given the fixture's host_ and columns_, and the
  // caller's pointer ends it before these go.
  std::unique_ptr<dlg_sortlist> Open() {
    auto w = std::make_unique<dlg_sortlist>(host_, columns_);
    w->OnInitDialog();
    w->SelectList(kSortListComplete);
    w->show();
    w->FillList();
    QTest::qWait(0);
    return w;
  }
  // Selects whole rows in the view of the current display mode, where 1 means the multi-line list.
  // The old selection is cleared first, so a loop over cases doesn't add up its rows. It works on
  // the selection model alone and leaves the current index where it was.
  static void SelectRows(dlg_sortlist& w, const std::vector<int>& rows) {
    QAbstractItemView* view = w.DisplayMode() == 1 ? static_cast<QAbstractItemView*>(w.MultiList())
                                                   : static_cast<QAbstractItemView*>(w.SingleList());
    view->clearSelection();
    for (int r : rows)
      view->selectionModel()->select(view->model()->index(r, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  FakeSortListHost host_;
  TableColumnsManagment columns_;
};

// The geometry is relative to the control's parent. An id without a control gives a null
// rectangle, which matches none of the expected places.
QRect Place(const dlg_sortlist& w, int id) {
  QWidget* c = w.Control(id);
  return c ? c->geometry() : QRect();
}

}  // namespace

TEST_F(SortListWindow, LayoutTableWithAndWithoutTheExtendedFilter) {
  auto w = Open();
  w->resize(1000, 640);
  w->LayoutControls();
  // The controls' rectangles are relative to this parent, so the right and bottom edges R and B
  // are taken from it and not from the window size set above.
  const QWidget* client = w->Control(kSortOk)->parentWidget();
  const int R = client->width(), B = client->height();
  struct Case {
    bool extended;
    int id;
    QRect rect;
    bool visible;
  };
  for (bool extended : {false, true}) {
    // Toggles only when the flag differs from the case: SetUp left it false, so the first pass
    // checks the untouched window and the second one the window after a single toggle.
    if (theConfig.showAdvancedFilterForStockView != extended) w->OnToggleExtendedFilter();
    // The top of the list. The extended filter moves it down by 100 pixels while the bottom stays,
    // so with B at 640 the list is 555 pixels high without the filter and 455 with it.
    const int T = extended ? 152 : 52;
    const Case cases[] = {
        {extended, kSortDisplayMode, {5, 13, 36, 36}, true},
        {extended, kSortSelectionCombo, {100, 23, 220, 23}, true},
        {extended, kSortSortCombo, {330, 23, 220, 23}, true},
        {extended, kSortDirection, {555, 23, 23, 23}, true},
        {extended, kSortFilterLabel, {R - 178, 7, 150, 16}, true},
        {extended, kSortSearchEdit, {R - 178, 23, 150, 23}, true},
        {extended, kSortResetFilters, {R - 24, 25, 21, 18}, true},
        {extended, kSortSingleList, {5, T, R - 10, B - T - 33}, true},
        {extended, kSortOk, {R - 99, B - 29, 93, 23}, true},
        {extended, kSortCounter, {6, B - 24, 314, 16}, true},
        {extended, kSortSeparator, {5, 55, R - 10, 2}, extended},
        {extended, 1461, {162, 81, 152, 23}, extended},                          // first registration from
        {extended, 1770 + kSortRangeLabelOffset, {653, 105, 152, 16}, extended},  // "Standtage bis"
    };
    for (const Case& c : cases) {
      EXPECT_EQ(w->Control(c.id)->isVisible(), c.visible) << c.id << " extended " << extended;
      // A hidden control may stand anywhere, so its place is compared only where it is expected to
      // show.
      if (c.visible) {
        EXPECT_EQ(Place(*w, c.id), c.rect) << c.id << " extended " << extended;
      }
    }
    EXPECT_EQ(FromQString(w->MenuAction(40240)->text()),
              extended ? "Erweiterter Filter ausblenden" : "Erweiterter Filter anzeigen");
  }
  EXPECT_EQ(FromQString(static_cast<QLabel*>(w->Control(1770 + kSortRangeLabelOffset))->text()), "Standtage bis");
}

TEST_F(SortListWindow, SizeColumnWidthsAndDisplayModeSurviveARestart) {
  {
    auto w = Open();
    EXPECT_EQ(w->size(), QSize(800, 500));  // the defaults
    EXPECT_EQ(w->MultiList()->columnWidth(1), 850);
    w->resize(930, 610);
    w->OnToggleDisplayMode();
    w->MultiList()->setColumnWidth(0, 175);
    w->MultiList()->setColumnWidth(4, 99);
    w->OnClose();
    EXPECT_FALSE(w->isVisible());
  }
  ViewConfig config;
  ASSERT_TRUE(config.Save());
  const std::string file = ReadFileBytes(ToFsPath(config.Path()));
  EXPECT_NE(file.find("<ListSelection>1</ListSelection>"), std::string::npos) << file;
  // Wipes the values in memory after they were saved, so that whatever the second window restores
  // must have come through the file and not from the first window's leftovers.
  theViewLayout = ViewLayoutValues{};
  ViewConfig().Load();

  auto w = Open();
  EXPECT_EQ(w->size(), QSize(930, 610));
  EXPECT_EQ(w->DisplayMode(), 1);
  EXPECT_TRUE(w->MultiList()->isVisible());
  EXPECT_FALSE(w->SingleList()->isVisible());
  EXPECT_EQ(w->MultiList()->columnWidth(0), 175);
  EXPECT_EQ(w->MultiList()->columnWidth(4), 99);
  EXPECT_EQ(w->GetRowCount(), 4);
}

TEST_F(SortListWindow, ScreenshotsOfBothDisplayModes) {
  // The program-wide labels and logos the main window's start-up makes.
  CZRListModel::BuildStaticTexts(QApplication::font());
  LogoTable::LoadAll();
  auto w = Open();
  w->resize(1000, 520);
  EXPECT_EQ(SortListRows(*w), (std::vector<std::string>{"Polo", "Golf", "Touran", "Passat"}));  // "Preis" rising
  EXPECT_EQ(w->CounterText(), "Angezeigte Fahrzeuge: 4");
  Shot(w.get(), "sortlist-single-line.png");
  w->OnToggleDisplayMode();
  EXPECT_EQ(w->MultiModel()->GetCount(), 4);
  // Only the model of the display mode in use holds rows. GetRowCount and GetVehicleAtRow have to
  // follow the mode too, or SortListRows would come back empty after the toggle.
  EXPECT_EQ(w->SingleModel()->RowCount(), 0);
  EXPECT_EQ(SortListRows(*w), (std::vector<std::string>{"Polo", "Golf", "Touran", "Passat"}));
  QTest::qWait(20);
  Shot(w.get(), "sortlist-multi-line.png");
  EXPECT_TRUE(std::filesystem::is_regular_file(FromQString(ScreenshotPath(QStringLiteral("sortlist-multi-line.png")))));
}

TEST_F(SortListWindow, HeaderClicksAndTheSearchTextRefillTheList) {
  auto w = Open();
  const int priceColumn = columns_.FindColumn(TableColumnsManagment::kSortList, "Preis");
  // Emits the header's signal directly in place of a mouse click. The list is already sorted by
  // price rising, so a click on the same column turns the order round and puts Passat first.
  w->SingleList()->horizontalHeader()->sectionClicked(priceColumn);
  EXPECT_EQ(SortListRows(*w), (std::vector<std::string>{"Passat", "Touran", "Golf", "Polo"}));
  auto* edit = static_cast<QLineEdit*>(w->Control(kSortSearchEdit));
  // Leading blanks and capitals are intended: the filter must come out as "GOLF" without the
  // blanks and still find "Golf". PollSearchText is called by hand so that the test needn't wait
  // for the window to notice the text.
  edit->setText(QStringLiteral("  GOLF"));
  w->PollSearchText();
  EXPECT_EQ(SortListRows(*w), (std::vector<std::string>{"Golf"}));
  EXPECT_EQ(w->CurrentFilter().searchText, "GOLF");

  // With the extended filter shown a range choice refills; hidden, the bounds stay unset.
  auto* priceFrom = static_cast<QComboBox*>(w->Control(1457));
  // Without this the search for GOLF would still apply, and the price range from 10.000 up would
  // leave no row at all, as the Golf costs 9.000.
  edit->clear();
  priceFrom->setCurrentText(QStringLiteral("10.000"));
  EXPECT_EQ(w->CurrentFilter().priceFrom, -1);
  w->OnToggleExtendedFilter();
  // Goes by way of another entry because a combo box reports a change only when its index really
  // changes; "10.000" was already chosen above while the filter was hidden. The lower bound then
  // drops Polo and Golf, and the falling order from the header click remains.
  priceFrom->setCurrentIndex(priceFrom->findText(QStringLiteral("1.000")));
  priceFrom->setCurrentIndex(priceFrom->findText(QStringLiteral("10.000")));
  EXPECT_EQ(w->CurrentFilter().priceFrom, 10000);
  EXPECT_EQ(SortListRows(*w), (std::vector<std::string>{"Passat", "Touran"}));
  w->OnResetFilters();
  EXPECT_EQ(w->CurrentFilter().priceFrom, -1);
  EXPECT_EQ(w->GetRowCount(), 4);
}

TEST_F(SortListWindow, AnUnknownFirstKeyLeavesTheComboWithoutSelection) {
  auto w = Open();
  auto* combo = static_cast<QComboBox*>(w->Control(kSortSelectionCombo));
  EXPECT_EQ(combo->currentIndex(), 0);  // "Alle Fahrzeuge"
  EXPECT_EQ(combo->count(), 4);
  EXPECT_EQ(FromQString(combo->model()->index(0, 3).data().toString()), "Anzahl: 12");
  w->SelectList("NOSUCHAGNT");
  w->FillList();
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(w->GetRowCount(), 0);
  EXPECT_EQ(w->CounterText(), "Angezeigte Fahrzeuge: 0");
}

TEST_F(SortListWindow, DeleteAsksOnlyWithWarningsAndRemovesRowsAndContainerEntries) {
  struct Case {
    bool warnings;
    std::vector<int> rows;
    bool answer;
    const char* caption;  // "" when no question comes
    const char* text;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {false, {1}, true, "", "", {"Polo", "Touran", "Passat"}},
      {false, {0, 1, 3}, true, "", "", {"Touran"}},
      {true, {2}, true, "Fahrzeug löschen", "Soll das markierte Fahrzeug gelöscht werden?", {"Polo", "Golf", "Passat"}},
      {true, {0, 2, 3}, true, "Fahrzeuge löschen", "Sollen die markierten Fahrzeuge gelöscht werden?", {"Golf"}},
      {true, {0, 2, 3}, false, "Fahrzeuge löschen", "Sollen die markierten Fahrzeuge gelöscht werden?",
       {"Polo", "Golf", "Touran", "Passat"}},
  };
  for (const Case& c : cases) {
    // The case before removed vehicles from the global container, so it is filled anew. This also
    // resets the warnings flag, which is why the case's own value is set after it; host_ is not
    // reset, so its questions are cleared separately.
    SetUp();
    theConfig.warnings = c.warnings;
    host_.answer = c.answer;
    host_.questions.clear();
    auto w = Open();
    SelectRows(*w, c.rows);
    w->SingleList()->setFocus();
    QTest::keyClick(w->SingleList(), Qt::Key_Delete);
    if (*c.caption) {
      ASSERT_EQ(host_.questions.size(), 1u);
      EXPECT_EQ(host_.questions[0].first, c.caption);
      EXPECT_EQ(host_.questions[0].second, c.text);
    } else {
      EXPECT_TRUE(host_.questions.empty());
    }
    EXPECT_EQ(SortListRows(*w), c.left);
    EXPECT_EQ(theHitContainer.GetArray().size(), c.left.size());
    // After a deletion the counter text starts with two blanks, unlike the text after a refill.
    // When the question was answered with no, all four rows remain and the counter isn't compared.
    if (c.left.size() < 4) {
      EXPECT_EQ(w->CounterText(), "  Angezeigte Fahrzeuge: " + std::to_string(c.left.size()));
    }
  }
}

TEST_F(SortListWindow, DeleteAllEmptiesBothViewsAndTheContainer) {
  auto w = Open();
  w->OnToggleDisplayMode();
  w->OnDeleteAll();
  EXPECT_EQ(w->MultiModel()->GetCount(), 0);
  EXPECT_TRUE(theHitContainer.GetArray().empty());
  w->OnDeleteSelection();  // nothing selected: nothing happens
  EXPECT_EQ(w->CounterText(), "  Angezeigte Fahrzeuge: 0");
}

TEST_F(SortListWindow, ContextMenuOnlyOverAListWithASelection) {
  auto w = Open();
  // OnContextMenu takes a screen position, hence the mapping to global coordinates. The point
  // needn't lie on the selected row: the caption below follows the selection, not the row under
  // the point.
  const QPoint overList = w->SingleList()->mapToGlobal(w->SingleList()->rect().center());
  const QPoint overCounter = w->Control(kSortCounter)->mapToGlobal(QPoint(3, 3));
  EXPECT_EQ(w->OnContextMenu(overList), nullptr);  // nothing selected
  SelectRows(*w, {0});
  EXPECT_EQ(w->OnContextMenu(overCounter), nullptr);
  EXPECT_EQ(w->OnContextMenu(w->Control(kSortSortCombo)->mapToGlobal(QPoint(3, 3))), nullptr);

  struct Case {
    int row;
    const char* caption;
    bool pricing;
  };
  const Case cases[] = {{0, "'Polo' im Browser öffnen", false}, {3, "'Passat' im Browser öffnen", true}};
  for (const Case& c : cases) {
    SelectRows(*w, {c.row});
    QMenu* menu = w->OnContextMenu(overList);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(FromQString(w->MenuAction(40138)->text()), c.caption);
    EXPECT_EQ(w->MenuAction(40245)->isEnabled(), c.pricing);
    EXPECT_EQ(menu->defaultAction(), w->MenuAction(40138));
    menu->hide();
  }
}

TEST_F(SortListWindow, MailTakesOnlyTheFirstSelectedVehicle) {
  auto w = Open();
  SelectRows(*w, {1, 3});
  theConfig.SetText(&ApplicationConfig::emailadresse, "");
  w->OnContextSendEmail();
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].first, "Funktion nicht möglich!");
  EXPECT_EQ(host_.messages[0].second, "Sie müssen eine E-Mail Adresse in den Optionen eintragen.");
  EXPECT_TRUE(host_.calls.empty());

  theConfig.SetText(&ApplicationConfig::emailadresse, "haendler@example.invalid");
  w->OnContextSendEmail();
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"mail haendler@example.invalid Golf"}));
  EXPECT_EQ(w->GetVehicleAtRow(1)->detailurl.str(), "https://example.invalid/Golf");
}

TEST_F(SortListWindow, ParkingStopsAtTheLimitBeforeEachVehicle) {
  struct Case {
    int active;
    std::vector<std::string> parked;
    bool message;
  };
  // The limit is 200 active vehicles and parking runs from the bottom row up: Passat, Touran,
  // Golf. From 198 two fit in and Golf is refused. From 200 none fits, yet one message comes and
  // not three, so the loop ends at the first refusal.
  const Case cases[] = {{0, {"Passat", "Touran", "Golf"}, false}, {198, {"Passat", "Touran"}, true}, {200, {}, true}};
  for (const Case& c : cases) {
    host_.calls.clear();
    host_.messages.clear();
    host_.parkdeckActive = c.active;
    auto w = Open();
    SelectRows(*w, {1, 2, 3});
    w->OnPark();
    std::vector<std::string> parked;
    // Picks out the park entries by their prefix; "refresh parkdeck" doesn't begin with "park "
    // and is passed over.
    for (const std::string& call : host_.calls)
      if (call.rfind("park ", 0) == 0) parked.push_back(call.substr(5));
    EXPECT_EQ(parked, c.parked) << c.active;
    ASSERT_EQ(host_.messages.size(), c.message ? 1u : 0u) << c.active;
    if (c.message) {
      EXPECT_EQ(host_.messages[0].first, "Fahrzeug parken");
    }
  }
}

TEST_F(SortListWindow, ExportsTakeTheListWithHiddenSuppressedVehiclesAndNothingWhenEmpty) {
  theConfig.supress.ShowSuppressedDuplicatesInSortlist = false;
  auto dup = Vehicle("Dublette", "7.000 €");
  dup->SuppressionType = CarContainerSuppressionDuplicate;
  theHitContainer.AddLimited(dup);
  auto w = Open();
  w->SelectList("AGENTONEAA");
  w->FillList();
  EXPECT_EQ(w->GetRowCount(), 4);
  EXPECT_EQ(w->CounterText(), "Angezeigte Fahrzeuge: 4    Unterdrückte Fahrzeuge: 1");
  w->MenuAction(40147)->trigger();
  ASSERT_EQ(host_.exports.size(), 1u);
  // The suppressed duplicate belongs to the same agent and is exported although the list hides it:
  // four visible rows and one hidden make five.
  EXPECT_EQ(host_.exports[0].size(), 5u);
  EXPECT_EQ(host_.calls.back(), "export csv");

  w->SelectList("NOSUCHAGNT");
  w->FillList();
  w->MenuAction(40148)->trigger();
  w->OnExportCsv();
  EXPECT_EQ(host_.exports.size(), 1u);  // an empty list asks for no file
  theConfig.supress.ShowSuppressedDuplicatesInSortlist = true;
}

TEST_F(SortListWindow, RowLinksOfTheMultiLineListAndTheKeys) {
  auto w = Open();
  w->OnToggleDisplayMode();
  const int passat = 3;
  ASSERT_EQ(w->GetVehicleAtRow(passat)->Autoname, "Passat");
  struct Case {
    int action;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {1, {"route Passat"}},
      {2, {"price Passat"}},  // a Mobile car
      {3, {"pricing page Passat"}},
      {100, {"open Passat", "call Passat"}},
      {101, {}},  // the auction link works in the main window only
      {7, {}},
  };
  for (const Case& c : cases) {
    host_.calls.clear();
    EXPECT_EQ(w->OnZRListAction(c.action, passat), 0);
    EXPECT_EQ(host_.calls, c.calls) << c.action;
  }
  // Where the menu greys the pricing (an AutoScout24 car), the link does nothing.
  w->GetVehicleAtRow(passat)->Boerse = "AutoScout24";
  host_.calls.clear();
  EXPECT_EQ(w->OnZRListAction(2, passat), 0);
  EXPECT_TRUE(host_.calls.empty());
  host_.calls.clear();
  // Action 1 worked for row 3 above, so here it is the row number alone, past the end of four
  // rows, that makes the call do nothing.
  EXPECT_EQ(w->OnZRListAction(1, 99), 0);
  EXPECT_TRUE(host_.calls.empty());

  // Ctrl+A selects every row, Ctrl+I shows the first one's information,
  // Enter opens them all from the bottom up.
  w->MultiList()->setFocus();
  QTest::keyClick(w->MultiList(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(w->GetSelectedCount(), 4);
  QTest::keyClick(w->MultiList(), Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"info Polo"}));
  host_.calls.clear();
  QTest::keyClick(w->MultiList(), Qt::Key_Return);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"open Passat", "mark Passat", "open Touran", "mark Touran",
                                                    "open Golf", "mark Golf", "open Polo", "mark Polo"}));
  // The fake host merely records the mark call, so the value 1 must have been set by the window
  // itself.
  EXPECT_EQ(w->GetVehicleAtRow(0)->seen, 1);
}

// A multi-line row shows its vehicle's opened mark and price proposal as of
// the refill that made it; a later mark shows at the next refill.
TEST_F(SortListWindow, MultiLineRowsShowMarksAndProposalsAsOfTheRefill) {
  CZRListModel::BuildStaticTexts(QApplication::font());
  for (const CarContainerPtr& v : theHitContainer.GetArray()) {
    if (v->Autoname == "Golf") v->seen = 1;
    if (v->Autoname == "Touran") v->PricingPrice = "11.500 €";
  }
  auto w = Open();
  w->OnToggleDisplayMode();
  ASSERT_EQ(SortListRows(*w), (std::vector<std::string>{"Polo", "Golf", "Touran", "Passat"}));
  CZRListModel& model = *w->MultiModel();
  const auto background = [&model](int row) {
    auto* bg = dynamic_cast<CZRBackground*>(model.RowElements(row)->GetElement(0));
    return bg ? bg->Color() : COLORREF{1};
  };
  // Counts the cells of the grid "id_pricing" in the row's fifth element. A row without that grid
  // gives 0, which differs from the 1 of a row without a proposal and the 4 of one with it, here
  // Touran in row 2.
  const auto proposals = [&model](int row) {
    auto* g = dynamic_cast<CZRGrid*>(model.RowElements(row)->GetElement(4)->FindElement("id_pricing"));
    return g ? g->CellCount() : 0u;
  };
  w->GetVehicleAtRow(0)->seen = 1;  // after the refill, before the row is built
  const COLORREF expected[] = {CZRListModel::kWhite, CZRListModel::kOpenedColour, CZRListModel::kWhite,
                               CZRListModel::kWhite};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(background(r), expected[r]) << r;
    EXPECT_EQ(proposals(r), r == 2 ? 4u : 1u) << r;
  }
  w->FillList();
  EXPECT_EQ(background(0), CZRListModel::kOpenedColour);
}

TEST_F(SortListWindow, OfferAndContractWithoutAVehicleShowTheirMessages) {
  auto w = Open();
  w->OnCreateOffer();
  w->OnCreateContract();
  ASSERT_EQ(host_.messages.size(), 2u);
  EXPECT_EQ(host_.messages[0], std::make_pair(std::string("Angebot erstellen"),
                                              std::string("Die Fahrzeugdaten konnten nicht ermittelt werden.")));
  EXPECT_EQ(host_.messages[1].first, "Kaufvertrag erstellen");
  SelectRows(*w, {2});
  w->OnCreateContract();
  w->OnCopyToHitList();
  // Holds exactly two entries, which also shows that the two attempts without a selection never
  // reached the host.
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"contract Touran", "insert Touran"}));
  EXPECT_NE(RunLog().find("Fahrzeug vom Bestand in Trefferliste kopiert : Touran"), std::string::npos);
}

TEST_F(SortListWindow, TabLeavesTheListAndTheArrowsMoveInside) {
  auto w = Open();
  w->activateWindow();
  // Qt reports a focus widget only while one of the program's windows is active, so the focus
  // checks below depend on this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  QTableView* list = w->SingleList();
  list->setFocus();
  list->setCurrentIndex(list->model()->index(0, 0));
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->currentIndex().row(), 1);
  QTest::keyClick(list, Qt::Key_Tab);
  QWidget* next = QApplication::focusWidget();
  EXPECT_NE(next, list);
  EXPECT_EQ(list->currentIndex(), list->model()->index(1, 0));  // no cell moved
  ASSERT_TRUE(next);
  QTest::keyClick(next, Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), list);
}

// Under a dark desktop the "Bestandsverwaltung" reads as under a light one
// in both display modes: the header, the rows, the labels and the counter.
TEST_F(SortListWindow, EveryTextReadsUnderADarkDesktop) {
  CZRListModel::BuildStaticTexts(QApplication::font());
  LogoTable::LoadAll();
  auto open = [this] {
    auto w = Open();
    w->resize(1000, 520);
    w->SingleList()->selectRow(1);
    QTest::qWait(20);
    return w;
  };
  // Measured under the light desktop first and handed to the checks under the dark one as their
  // reference, one set for each display mode.
  std::vector<textcontrast::MeasuredText> lightSingle, lightMulti;
  {
    auto w = open();
    lightSingle = textcontrast::MeasureTexts(w.get());
    w->OnToggleDisplayMode();
    QTest::qWait(20);
    lightMulti = textcontrast::MeasureTexts(w.get());
    // The display mode is among the layout values a later window takes over, so the mode goes back
    // to single-line before the second window is opened and measured in that mode first.
    w->OnToggleDisplayMode();
  }
  // Declared before the second window, so the window is destroyed first and the dark desktop lasts
  // for its whole life.
  const ScopedDarkDesktop dark;
  auto w = open();
  textcontrast::ExpectEveryTextReadable(w.get(), "sortlist-single-line_dark.png", lightSingle,
                                        {QStringLiteral("Angezeigte Fahrzeuge"), QStringLiteral("Polo")});
  w->OnToggleDisplayMode();
  QTest::qWait(20);
  textcontrast::ExpectEveryTextReadable(w.get(), "sortlist-multi-line_dark.png", lightMulti, {QStringLiteral("Polo")});
  w->OnToggleDisplayMode();
}
