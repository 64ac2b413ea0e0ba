// The Parkdeck window offscreen: its columns and stored widths, the rows
// newest first with their colours, the counter line, the sort of a header
// click, the keys, removing (with and without confirmation), emptying,
// "gelöschte entfernen", the note, an update run through the window, and
// screenshots of the window and of the note dialog.
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actions/ParkdeckList.h"
#include "actions/ParkdeckUpdateRun.h"
#include "config/ApplicationConfig.h"
#include "config/ViewConfig.h"
#include "core/DataFolders.h"
#include "dialogs/actions/dlg_Note.h"
#include "dialogs/actions/dlg_parkplatz.h"
#include "platform/Clock.h"
#include "platform/TextCodec.h"
#include "support/TempDir.h"
#include "ui/CButtonST.h"
#include "ui/UiThread.h"
#include "TextFit.h"
#include "TextContrast.h"
#include "UiTestHelpers.h"

namespace {

// One call the window made to its host; questions and plain messages are kept in the same shape.
struct Question {
  std::string caption, text;
  int extraHeight;
};

// Takes the place of the program around the window: calls are written into vectors, so a test
// reads what the window wanted without any dialog opening. Mail and telephone are reported as
// unavailable, which is why their commands do nothing here and their menu entries are expected to
// be grey.
class RecordingHost : public ParkdeckWindowHost {
 public:
  bool Ask(const std::string& caption, const std::string& text, int extraHeight) override {
    questions.push_back({caption, text, extraHeight});
    return answer;
  }
  // The parameters come as text, caption, while Ask gets caption, text; both are stored caption
  // first, in the order of Question's fields.
  void ShowMessage(const std::string& text, const std::string& caption, int extraHeight) override {
    messages.push_back({caption, text, extraHeight});
  }
  void OpenVehicle(CarContainer& vehicle) override { opened.push_back(vehicle.detailurl.str()); }
  void SetParkdeckVehicleColor(const std::string& url, COLORREF colour) override { colours.push_back({url, colour}); }
  void ShowRoute(const std::string& location) override { routes.push_back(location); }
  bool CanCallSeller() const override { return false; }
  void CallSeller(const CarContainer&) override {}
  bool CanSendMail() const override { return false; }
  void SendMail(const CarContainer&, const std::string&) override {}
  bool CanCreateOffer() const override { return true; }
  void CreateOffer(const CarContainer& v) override { offers.push_back(v.detailurl.str()); }

  // What Ask returns. A test sets it before the action that asks; true means the question was
  // answered with yes.
  bool answer = true;
  std::vector<Question> questions, messages;
  std::vector<std::string> opened, routes, offers;
  std::vector<std::pair<std::string, COLORREF>> colours;
};

// Answers every AutoScout24 page with a lower price.
class CheaperReader : public ParkdeckOfferReader {
 public:
  // Ignores the address and the stop flag, so whatever price an AutoScout24 entry had, it becomes
  // 9.999 €.
  ParkdeckVerdict ReadAutoScout24(const std::string&, const std::atomic<bool>*) override {
    ParkdeckVerdict v;
    v.status = ParkdeckVerdict::kOnline;
    v.version = "VW Golf";
    v.price = "9.999 €";
    return v;
  }
  // A verdict left at its defaults. After a run the Mobile row is expected to show "unbekannt"
  // because of it.
  ParkdeckVerdict ReadMobile(const std::string&, const std::atomic<bool>*) override { return {}; }
};

// Builds a parked vehicle in which just the name, the market and the two prices vary. The name is
// also the end of the address, so a test can tell from a recorded address which vehicle was meant.
ParkdeckCarContainerPtr Entry(const std::string& name, const std::string& market, const std::string& price,
                              const std::string& oldPrice) {
  auto e = std::make_shared<ParkdeckCarContainer>();
  e->Autoname = name;
  e->vehicle.Boerse = market;
  e->vehicle.detailurl = "https://www.autoscout24.de/angebote/" + name;
  e->vehicle.Ort = "D-61348 Bad Homburg";
  e->Uhrzeit = "17.06.26 - 10:00:00";
  e->UhrzeitGefunden = "16.06.26 - 09:00:00";
  e->PreisAktuell = price;
  e->PreisAlt = oldPrice;
  e->EZAktuell = "03/09";
  e->KWAktuell = "77 kW";
  e->KMAktuell = "45.000 km";
  e->fontColor = 0x000000;
  e->backColor = 0xFFFFFF;
  return e;
}

// Gives each test its own list, run, host and window. The configuration and the view layout are
// global and outlive a test, so SetUp puts back the values that tests here change; a test that
// needs warnings turns them on itself.
class ParkdeckWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDataFolders());
    // The update test finds this moment again in its rows as "20.06.26 - 12:00:00".
    clock_.SetLocal(2026, 6, 20, 12, 0, 0);
    theConfig.warnings = false;
    theConfig.tage_parkplatz_speichern = -1;
    theViewLayout.ParkdeckListView = ParkdeckListViewValues();
    theViewLayout.ParkdeckDialog = ParkdeckDialogValues();
  }
  void TearDown() override { theConfig.warnings = false; }
  std::string FilePath() const { return ParkdeckList::DefaultPath(); }
  // Three rows: the price rose, fell, stayed; a fourth unreadable.
  void AddFour() {
    list.Add(Entry("Rose", "AutoScout24", "13.000 €", "12.000 €"));
    list.Add(Entry("Fell", "AutoScout24", "11.000 €", "12.000 €"));
    list.Add(Entry("Same", "Mobile (PKW)", "12.000 €", "12.000 €"));
    list.Add(Entry("VB", "AutoScout24", "VB", "12.000 €"));
  }
  // Looks a row up by name because rows run against the order of adding. It gives -1 for an
  // unknown name, and callers pass the result straight on, so the name has to be in the list.
  int RowOf(const std::string& name) const {
    for (int r = 0; r < dlg.RowCount(); ++r)
      if (dlg.RowEntry(r)->Autoname == name) return r;
    return -1;
  }

  // The order of these members matters. The data folder and the clock are in place before the
  // list, the run and the window are built, and are taken down after them. The window gets list,
  // run and host, so it comes last and is destroyed first.
  ScopedDataDir data_;
  FakeClock clock_;
  ScopedClock installed_{&clock_};
  ParkdeckList list;
  // The second argument is how the run gets its functions carried out on the UI thread, where the
  // window may be touched.
  ParkdeckUpdateRun run{std::make_shared<CheaperReader>(), [](std::function<void()> fn) { RunOnUiThread(std::move(fn), false); }};
  RecordingHost host;
  dlg_parkplatz dlg{list, run, host};
};

// The widths the dealer set stand; a column still at its built-in width was
// never resized and shows its caption and a usual long cell whole.
TEST_F(ParkdeckWindowTest, ColumnsTakeTheStoredWidths) {
  // Both differ from the built-in widths of 200 and 100, and so count as set by the dealer.
  theViewLayout.ParkdeckListView.Vehicle = 250;
  theViewLayout.ParkdeckListView.Note = 42;
  auto truck = Entry("Mercedes-Benz Actros 1845 LS", "AutoScout24 (LKW)", "125.990 €", "129.990 €");
  truck->vehicle.Aufbau = "Sattelzugmaschine";
  truck->vehicle.Farbe = "Schwarz Metallic";
  truck->vehicle.Getriebeart = "Halbautomatik";
  truck->vehicle.Kraftstoff = "Elektro/Benzin";
  truck->vehicle.Ort = "41061 Mönchengladbach";
  truck->Telefon = "+49 (0)40 1234567";
  // Has to be in the list before OnInitDialog, since the widths are checked right after that call
  // with no further fill.
  list.Add(truck);
  dlg.OnInitDialog();
  QTreeWidget* view = dlg.List();
  ASSERT_EQ(view->columnCount(), 22);
  EXPECT_EQ(view->headerItem()->text(0).toStdString(), "Status");
  EXPECT_EQ(view->headerItem()->text(21).toStdString(), "Preisvorschlag");
  // Lower bounds, not exact widths: a column nobody resized may have grown to fit its caption or
  // cells.
  const int builtIn[22] = {80, 120, 120, 200, 100, 95, 95, 73, 73, 73, 73, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 95};
  for (int c = 0; c < 22; ++c) {
    if (c == 3) EXPECT_EQ(view->columnWidth(c), 250);
    else if (c == 19) EXPECT_EQ(view->columnWidth(c), 42);
    else EXPECT_GE(view->columnWidth(c), builtIn[c]) << c;
  }
  // Every caption and cell whole but in the two columns the dealer narrowed or set.
  std::string cut;
  // The two columns with stored widths may cut their text, at 42 and 250 pixels. They are
  // recognised by the caption "Notiz" and the cell text "Actros", so the truck's name must keep
  // that word.
  for (const std::string& c : textfit::CutCells(view))
    if (c.find("Notiz") == std::string::npos && c.find("Actros") == std::string::npos) cut += "\n  " + c;
  EXPECT_TRUE(cut.empty()) << cut;
  // The long body type and place were cut at the built-in widths.
  EXPECT_GT(view->columnWidth(4), 100);
  EXPECT_GT(view->columnWidth(16), 100);
  // Closing stores what the dealer set.
  view->setColumnWidth(0, 77);
  dlg.OnClose();
  EXPECT_EQ(theViewLayout.ParkdeckListView.Status, 77);
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(ParkdeckWindowTest, RowsNewestFirstWithTheirColours) {
  AddFour();
  // GetAt counts in the order of adding, rows count from the newest: index 1 is "Fell" and appears
  // in row 2, index 3 is "VB" and appears in row 0. Both changes are made before FillList so that
  // the rows show them.
  list.GetAt(1)->backColor = 0xB4B4FF;
  list.GetAt(3)->Status = "gelöscht";
  dlg.FillList();
  ASSERT_EQ(dlg.RowCount(), 4);
  EXPECT_EQ(dlg.CellText(0, 3), "VB");  // the last parked on top
  EXPECT_EQ(dlg.CellText(3, 3), "Rose");
  // A COLORREF has red in its lowest byte. A price that rose is therefore red (0x0000FF), one that
  // fell is green (0x00B400), and an unchanged one is black. "VB" holds no number to compare, so
  // it stays black too.
  const struct {
    const char* name;
    COLORREF price;
  } cases[] = {{"Rose", 0x0000FF}, {"Fell", 0x00B400}, {"Same", 0x000000}, {"VB", 0x000000}};
  for (const auto& c : cases) EXPECT_EQ(dlg.CellColour(RowOf(c.name), 5), c.price) << c.name;
  EXPECT_EQ(dlg.CellColour(RowOf("VB"), 0), 0x0000FFu);    // gelöscht
  EXPECT_EQ(dlg.CellColour(RowOf("Rose"), 0), 0x00FF00u);  // vorhanden
  EXPECT_EQ(dlg.CellBackground(RowOf("Fell"), 7), 0xB4B4FFu);
  EXPECT_EQ(dlg.CellText(RowOf("Rose"), 6), "12.000 €");
  EXPECT_EQ(dlg.CounterText(), "Fahrzeuge (4)    Mobile (1)    AutoScout24 (3)    ");
}

// One vehicle has a wording of its own, and a market without vehicles is left out of the line. The
// window shows a change of the list after the next FillList, so each step calls it.
TEST_F(ParkdeckWindowTest, CounterLines) {
  list.Add(Entry("A", "AutoScout24", "1", ""));
  dlg.FillList();
  EXPECT_EQ(dlg.CounterText(), "Parkplatz (1 Fahrzeug)    AutoScout24 (1)    ");
  list.Add(Entry("B", "AutoScout24", "1", ""));
  dlg.FillList();
  EXPECT_EQ(dlg.CounterText(), "Fahrzeuge (2)    AutoScout24 (2)    ");
  list.RemoveAll();
  dlg.FillList();
  EXPECT_EQ(dlg.CounterText(), "");
  // The empty list shows its hint.
  EXPECT_EQ(dlg.RowCount(), 0);
  EXPECT_EQ(dlg.List()->EmptyText(), "\nSie haben keine Fahrzeuge im Parkplatz");
}

// The values are picked so that comparing them as plain text would fail. As text "12.500" comes
// before "950", "03/09" before "11/98" and "110 kW" before "90 kW"; the expected order is that of
// the amount, the date with its year first, and the power.
TEST_F(ParkdeckWindowTest, HeaderClicksSortAndToggleTheDirection) {
  struct Case {
    int column;
    std::vector<std::string> texts;     // parked in this order
    std::vector<std::string> ascending;  // after the first click
  };
  const Case cases[] = {
      {5, {"12.500", "950"}, {"950", "12.500"}},
      {7, {"03/09", "11/98"}, {"11/98", "03/09"}},
      {9, {"110 kW", "90 kW"}, {"90 kW", "110 kW"}},
  };
  for (const Case& c : cases) {
    ParkdeckList local;
    // No update is started in this window, so the run needs neither a reader nor a way to the UI
    // thread.
    ParkdeckUpdateRun localRun(nullptr, nullptr);
    dlg_parkplatz window(local, localRun, host);
    for (const std::string& t : c.texts) {
      auto e = Entry(t, "AutoScout24", "", "");
      // Fills just the column under test and blanks the other two, so a sort by the wrong column
      // cannot give the right order by chance.
      e->PreisAktuell = c.column == 5 ? t : "";
      e->EZAktuell = c.column == 7 ? t : "";
      e->KWAktuell = c.column == 9 ? t : "";
      local.Add(e);
    }
    // The direction is asked of the class, not of the window, so what an earlier case or test left
    // behind still holds for this new window.
    window.FillList();
    // The direction is shared by every column: make the next click rise.
    if (dlg_parkplatz::SortDescending()) window.OnHeaderItemClick(0);
    // Emits the header's own signal, which also covers its connection to the window; the click
    // further down calls the handler directly.
    window.List()->header()->sectionClicked(c.column);
    EXPECT_TRUE(dlg_parkplatz::SortDescending());  // the next click falls
    std::vector<std::string> shown;
    for (int r = 0; r < window.RowCount(); ++r) shown.push_back(window.CellText(r, c.column));
    EXPECT_EQ(shown, c.ascending) << c.column;
    window.OnHeaderItemClick(c.column);
    EXPECT_EQ(window.CellText(0, c.column), c.ascending.back()) << c.column;
  }
}

TEST_F(ParkdeckWindowTest, DeleteKeysRemoveAndSaveOnceOtherKeysDoNothing) {
  AddFour();
  dlg.FillList();
  // Neither key may remove the marked row, and the check after the loop shows that they write no
  // file either.
  for (int key : {Qt::Key_Period, Qt::Key_T}) {
    dlg.MarkRows({1});
    QTest::keyClick(dlg.List(), static_cast<Qt::Key>(key));
    EXPECT_EQ(dlg.RowCount(), 4);
  }
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
  // The rows are VB, Same, Fell, Rose, so this removes Same and Fell. VB and Rose are left, and
  // the mark lands on row 1, now Rose.
  dlg.MarkRows({1, 2});
  QTest::keyClick(dlg.List(), Qt::Key_Delete);
  EXPECT_EQ(dlg.RowCount(), 2);
  EXPECT_EQ(list.GetActiveCount(), 2);
  EXPECT_EQ(dlg.MarkedRows(), std::vector<int>{1});  // the first removed index
  EXPECT_TRUE(host.questions.empty());
  // The test makes no save call of its own; the removal has written the file by the time the key
  // press returns.
  const std::string file = ReadFileBytes(FilePath());
  EXPECT_EQ(file.find("<Autoname>Same</Autoname>"), std::string::npos);
  EXPECT_NE(file.find("<Autoname>Rose</Autoname>"), std::string::npos);
  dlg.MarkRows({0});
  QTest::keyClick(dlg.List(), Qt::Key_Backspace);
  EXPECT_EQ(dlg.RowCount(), 1);
}

// Three refused questions must leave all four rows alone. One marked row is asked about in the
// singular, two in the plural, and emptying has its own text; after that a yes to the last one
// clears the list.
TEST_F(ParkdeckWindowTest, RemovingAsksWhenWarningsAreOn) {
  theConfig.warnings = true;
  AddFour();
  dlg.FillList();
  host.answer = false;
  dlg.MarkRows({0});
  dlg.OnDeleteSelected();
  dlg.MarkRows({0, 1});
  dlg.OnDeleteSelected();
  dlg.EmptyParkdeck();
  EXPECT_EQ(dlg.RowCount(), 4);
  ASSERT_EQ(host.questions.size(), 3u);
  EXPECT_EQ(host.questions[0].caption, "Fahrzeug löschen");
  EXPECT_EQ(host.questions[0].text, "Soll das markierte Fahrzeug gelöscht werden?");
  EXPECT_EQ(host.questions[1].caption, "Fahrzeuge löschen");
  EXPECT_EQ(host.questions[1].text, "Sollen die markierten Fahrzeuge gelöscht werden?");
  EXPECT_EQ(host.questions[2].caption, "Parkplatz leeren");
  EXPECT_EQ(host.questions[2].text, "Sollen alle Fahrzeuge gelöscht werden?");
  host.answer = true;
  dlg.EmptyParkdeck();
  EXPECT_EQ(dlg.RowCount(), 0);
  EXPECT_EQ(list.GetActiveCount(), 0);
}

TEST_F(ParkdeckWindowTest, RemoveDeletedTakesOnlyGoneOffers) {
  // Both passes remove the same entry; the setting decides just whether a question comes first.
  // Each pass has its own list and host, so the question count starts at zero and the answer is
  // yes.
  for (bool warnings : {false, true}) {
    theConfig.warnings = warnings;
    ParkdeckList local;
    ParkdeckUpdateRun localRun(nullptr, nullptr);
    RecordingHost localHost;
    dlg_parkplatz window(local, localRun, localHost);
    auto gone = Entry("Weg", "AutoScout24", "1", "");
    gone->Status = "gelöscht";
    auto unknown = Entry("Unklar", "AutoScout24", "1", "");
    // An offer whose state is unknown may still exist, so it must survive the removal.
    unknown->Status = "unbekannt";
    local.Add(gone);
    local.Add(unknown);
    window.FillList();
    window.OnBnClickedRemoveDeleted();
    EXPECT_EQ(window.RowCount(), 1);
    EXPECT_EQ(window.CellText(0, 3), "Unklar");
    // The test still holds the entry, so it can see that removing marks it as inactive.
    EXPECT_EQ(gone->active, 0);
    ASSERT_EQ(localHost.questions.size(), warnings ? 1u : 0u);
    if (warnings) EXPECT_EQ(localHost.questions[0].text, "Möchten Sie alle gelöschten Fahrzeuge entfernen?");
  }
}

TEST_F(ParkdeckWindowTest, EnterOpensTheMarkedVehiclesAndNeverClosesTheWindow) {
  AddFour();
  dlg.Show();
  dlg.MarkRows({0, 2});
  QTest::keyClick(dlg.List(), Qt::Key_Return);
  EXPECT_TRUE(dlg.isVisible());
  // Row 0 is VB and row 2 is Fell, so the marked rows are opened from the bottom up.
  EXPECT_EQ(host.opened, (std::vector<std::string>{"https://www.autoscout24.de/angebote/Fell",
                                                   "https://www.autoscout24.de/angebote/VB"}));
  // Blue, as red is the lowest byte: the name of an opened vehicle changes colour.
  EXPECT_EQ(dlg.CellColour(0, 3), 0xFF0000u);
  QTest::keyClick(&dlg, Qt::Key_Return);
  EXPECT_TRUE(dlg.isVisible());
  dlg.OnClose();
}

// Opening asks only when "warnings" is on and more than ten rows are marked;
// "Nein" opens none of them, "Ja" all of them.
TEST_F(ParkdeckWindowTest, OpeningMoreThanTenMarkedRowsAsksFirst) {
  for (int i = 0; i < 11; ++i) list.Add(Entry("Nr" + std::to_string(i), "AutoScout24", "1", ""));
  // The first three fields set the scene, the last two are the expected result. Where no question
  // is expected the answer is set to no, so a needless question would show up as vehicles not
  // opened.
  struct Case {
    bool warnings;
    int marked;
    bool answer;
    bool asked;
    std::size_t opened;
  };
  const Case cases[] = {
      {true, 10, false, false, 10},  // ten: no question
      {true, 11, false, true, 0},    // eleven: "Nein" stops
      {true, 11, true, true, 11},    // eleven: "Ja" opens all
      {false, 11, false, false, 11}, // warnings off: never asked
  };
  for (const Case& c : cases) {
    theConfig.warnings = c.warnings;
    host.answer = c.answer;
    // The host serves all the cases, so the records of the one before have to go.
    host.questions.clear();
    host.opened.clear();
    dlg.FillList();
    std::vector<int> rows;
    for (int r = 0; r < c.marked; ++r) rows.push_back(r);
    dlg.MarkRows(rows);
    dlg.OnOpenInBrowser();
    const std::string what = std::to_string(c.marked) + (c.warnings ? " mit Warnungen" : " ohne");
    // Stops the test on a mismatch, because the lines below read the first question.
    ASSERT_EQ(host.questions.size(), c.asked ? 1u : 0u) << what;
    if (c.asked) {
      EXPECT_EQ(host.questions[0].caption, "Fahrzeuge öffnen");
      EXPECT_EQ(host.questions[0].text,
                "Sie haben mehr als 10 Fahrzeuge zum Öffnen ausgewählt. Dieses könnte Ihren PC auslasten.\n\n"
                "Möchten Sie alle ausgewählten Fahrzeuge öffnen?");
      EXPECT_EQ(host.questions[0].extraHeight, 40);
    }
    EXPECT_EQ(host.opened.size(), c.opened) << what;
  }
}

TEST_F(ParkdeckWindowTest, ContextMenuNamesTheVehicleAndGreysMissingServices) {
  AddFour();
  dlg.FillList();
  // Row 3 is the oldest entry, "Rose"; the first menu text must carry its name.
  dlg.MarkRows({3});
  const std::unique_ptr<QMenu> menu = dlg.BuildContextMenu();
  std::vector<std::string> texts;
  // A separator has no text to compare, so it is listed as "-" and its place in the menu is
  // checked as well.
  for (QAction* a : menu->actions()) texts.push_back(a->isSeparator() ? "-" : FromQString(a->text()));
  EXPECT_EQ(texts, (std::vector<std::string>{"'Rose' im Browser öffnen", "Markierte Fahrzeuge aktualisieren",
                                             "Notiz bearbeiten", "Als eMail versenden", "Anbieter anrufen",
                                             "Route anzeigen", "Angebot erstellen", "-", "Aus Parkplatz entfernen",
                                             "Parkplatz leeren"}));
  EXPECT_FALSE(menu->actions()[3]->isEnabled());  // no mail service
  EXPECT_FALSE(menu->actions()[4]->isEnabled());  // no telephony
  EXPECT_TRUE(menu->actions()[5]->isEnabled());
  // Calls the command itself. It works on the row marked above, whose place is the one Entry gives
  // to each vehicle.
  dlg.OnShowRoute();
  EXPECT_EQ(host.routes, std::vector<std::string>{"D-61348 Bad Homburg"});
}

TEST_F(ParkdeckWindowTest, NoteIsEditedForTheLastMarkedRowAndSaved) {
  AddFour();
  dlg.FillList();
  std::string seenName;
  // Replaces the modal note dialog, which would otherwise wait for a user. The note is changed
  // through the reference, and true means that it is to be taken over.
  dlg.SetNoteEditor([&](const std::string& name, std::string& note) {
    seenName = name;
    note = "anrufen\nam Montag";
    return true;
  });
  // Row 0 is VB and row 3 is Rose; the later one gets the note.
  dlg.MarkRows({0, 3});
  dlg.OnEditNote();
  EXPECT_EQ(seenName, "Rose");
  EXPECT_EQ(dlg.CellText(RowOf("Rose"), 19), "anrufen\nam Montag");
  // The line break is written as a character reference, so a note of several lines stays on one
  // line in the file.
  EXPECT_NE(ReadFileBytes(FilePath()).find("<Note>anrufen&#10;am Montag</Note>"), std::string::npos);
}

TEST_F(ParkdeckWindowTest, NoteDialogKeepsTheTextUntilOkAndIgnoresEnter) {
  dlg_Note note("VW Golf", "alt");
  note.OnInitDialog();
  note.show();
  EXPECT_EQ(note.windowTitle().toStdString(), "Notiz: VW Golf");
  EXPECT_EQ(note.Edit()->toPlainText().toStdString(), "alt");
  note.Edit()->setPlainText(QStringLiteral("neu\nzweite Zeile"));
  // Sent to the dialog, not to the edit field. It must neither close the dialog nor take over the
  // new text, so Note() still gives "alt".
  QTest::keyClick(&note, Qt::Key_Return);
  EXPECT_TRUE(note.isVisible());
  EXPECT_EQ(note.Note(), "alt");
  // Taken before OK, which ends the dialog.
  ASSERT_TRUE(note.grab().save(ScreenshotPath(QStringLiteral("dlg_Note.png"))));
  note.OkButton()->click();
  EXPECT_EQ(note.result(), 1);
  EXPECT_EQ(note.Note(), "neu\nzweite Zeile");
}

// Follows one run from start to end: UpdateAll starts it and empties the rows, a second UpdateAll
// is turned down with a message, and after Join the rows are back with new values and the file is
// written. The AutoScout24 rows get the reader's price, the Mobile row gets no result.
TEST_F(ParkdeckWindowTest, UpdateRunThroughTheWindow) {
  AddFour();
  dlg.Show();
  dlg.UpdateAll();
  EXPECT_TRUE(run.IsRunning());
  EXPECT_EQ(dlg.RowCount(), 0);  // empty while the run works
  EXPECT_EQ(dlg.List()->EmptyText(), "");  // and no hint that the Parkdeck is empty
  dlg.UpdateAll();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Es wird bereits eine Aktualisierung ausgeführt.");
  // Gives up after ten seconds, so a run that hangs fails the test here. The rows are read right
  // after this call with no event processing in between.
  ASSERT_TRUE(run.Join(std::chrono::seconds(10)));
  EXPECT_FALSE(run.IsRunning());
  EXPECT_FALSE(dlg.Progress()->isVisible());
  ASSERT_EQ(dlg.RowCount(), 4);
  EXPECT_EQ(dlg.CellText(RowOf("Rose"), 0), "Bestand");
  EXPECT_EQ(dlg.CellText(RowOf("Rose"), 5), "9.999 €");
  EXPECT_EQ(dlg.CellText(RowOf("Rose"), 2), "20.06.26 - 12:00:00");
  EXPECT_EQ(dlg.CellText(RowOf("Same"), 0), "unbekannt");
  // The vehicle the commands get carries the value the row shows.
  EXPECT_EQ(dlg.RowEntry(RowOf("Rose"))->vehicle.Preis.str(), "9.999 €");
  EXPECT_EQ(dlg.List()->EmptyText(), "\nSie haben keine Fahrzeuge im Parkplatz");
  EXPECT_NE(ReadFileBytes(FilePath()).find("<PreisAktuell>9.999 €</PreisAktuell>"), std::string::npos);
  dlg.OnClose();
}

TEST_F(ParkdeckWindowTest, ProgressTexts) {
  dlg.OnInitDialog();
  dlg.OnUpdateProgress("<pos>0</pos><of>0</of>");
  // The window is never shown in this test, so isVisible() would be false in any case; isVisibleTo
  // tells whether the bar would appear along with it.
  EXPECT_TRUE(dlg.Progress()->isVisibleTo(&dlg));
  EXPECT_EQ(dlg.Progress()->format().toStdString(), "Bitte warten ...");
  dlg.OnUpdateProgress("<pos>2</pos><of>5</of>");
  EXPECT_EQ(dlg.Progress()->format().toStdString(), "2 von 5");
  // The maximum is one less than the total, so with five vehicles position 4 fills the bar.
  EXPECT_EQ(dlg.Progress()->maximum(), 4);
  EXPECT_EQ(dlg.Progress()->value(), 2);
  // Minus one in both fields ends the display and hides the bar.
  dlg.OnUpdateProgress("<pos>-1</pos><of>-1</of>");
  EXPECT_FALSE(dlg.Progress()->isVisibleTo(&dlg));
}

TEST_F(ParkdeckWindowTest, RunOverTooManyAutoScout24EntriesIsRefused) {
  // 51 AutoScout24 entries are refused before a run starts, so the host has one message and the
  // run is idle.
  for (int i = 0; i < 51; ++i) list.Add(Entry("A" + std::to_string(i), "AutoScout24", "1", ""));
  dlg.UpdateAll();
  EXPECT_FALSE(run.IsRunning());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "Parkplatz aktualisieren");
  EXPECT_EQ(host.messages[0].text,
            "Es befinden sich zu viele Fahrzeuge im Parkplatz.\nEine Aktualisierung ist nicht möglich.");
  EXPECT_EQ(host.messages[0].extraHeight, 15);
}

TEST_F(ParkdeckWindowTest, ScreenshotWithThreeRows) {
  list.Add(Entry("Rose", "AutoScout24", "13.000 €", "12.000 €"));
  list.Add(Entry("Fell", "AutoScout24", "11.000 €", "12.000 €"));
  auto gone = Entry("Weg", "Mobile (PKW)", "12.000 €", "12.000 €");
  gone->Status = "gelöscht";
  list.Add(gone);
  dlg.Show();
  // Lets pending layout and paint events run before the picture is taken.
  QApplication::processEvents();
  const QImage shot = dlg.grab().toImage();
  EXPECT_EQ(shot.width(), 800);
  ASSERT_TRUE(shot.save(ScreenshotPath(QStringLiteral("dlg_parkplatz.png"))));
  dlg.OnClose();
}

TEST_F(ParkdeckWindowTest, TabLeavesTheListAndComesBack) {
  AddFour();
  dlg.Show();
  dlg.activateWindow();
  // QApplication::focusWidget() is null while no window of the program is active, so the focus
  // checks need an active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  QTreeWidget* view = dlg.List();
  view->setFocus();
  view->setCurrentItem(view->topLevelItem(0));
  // Shows that the list reacts to keys before Tab is tried; Tab must then leave the list and not
  // move to another cell.
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(view->indexOfTopLevelItem(view->currentItem()), 1);
  QTest::keyClick(view, Qt::Key_Tab);
  QWidget* next = QApplication::focusWidget();
  EXPECT_NE(next, view);
  // A null pointer also differs from the list and would pass the check above, so it is ruled out
  // before a key is sent to it.
  ASSERT_TRUE(next);
  QTest::keyClick(next, Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), view);
  dlg.OnClose();
}

// Under a dark desktop the empty deck's note and the full deck's headers,
// rows, counter and buttons read as under a light one.
TEST_F(ParkdeckWindowTest, EveryTextReadsUnderADarkDesktop) {
  // Shown alike both times: the list has the focus, its first row is current;
  // the progress bar of an update shows its text.
  auto show = [](dlg_parkplatz& deck) {
    deck.Show();
    deck.activateWindow();
    deck.List()->setFocus();
    auto* progress = deck.findChild<QProgressBar*>();
    // Leaves just this lambda on failure, not the test that calls it.
    ASSERT_NE(progress, nullptr);
    // Any fixed state would do, as long as the light and the dark pass show the same one.
    progress->setRange(0, 10);
    progress->setValue(3);
    progress->show();
    QApplication::processEvents();
  };
  auto measure = [&] {
    dlg_parkplatz deck{list, run, host};
    show(deck);
    auto texts = textcontrast::MeasureTexts(&deck);
    deck.OnClose();
    return texts;
  };
  auto check = [&](const char* picture, const std::vector<textcontrast::MeasuredText>& light,
                   const std::vector<QString>& named) {
    // The light measurement reaches this lambda as an argument, so it is complete before the
    // desktop turns dark. The window is built after the change and destroyed before it is undone.
    const ScopedDarkDesktop dark;
    dlg_parkplatz deck{list, run, host};
    show(deck);
    textcontrast::ExpectEveryTextReadable(&deck, picture, light, named);
    deck.OnClose();
  };
  check("dlg_parkplatz_empty_dark.png", measure(),
        {QStringLiteral("Sie haben keine Fahrzeuge im Parkplatz"), QStringLiteral("bitte warten")});
  // The windows built here share the fixture's list, so adding two entries turns the empty deck of
  // the first check into the full one of the second.
  list.Add(Entry("Rose", "AutoScout24", "13.000 €", "12.000 €"));
  list.Add(Entry("Fell", "AutoScout24", "11.000 €", "12.000 €"));
  check("dlg_parkplatz_dark.png", measure(), {QStringLiteral("Fahrzeug"), QStringLiteral("Rose")});
}

}  // namespace
