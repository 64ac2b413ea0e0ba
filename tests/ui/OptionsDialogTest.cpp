// The options dialog: what it shows, what OK writes and saves, what cancel
// leaves, the pages' rules and a picture of every tab.
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeWidget>

#include "config/BrowserManagment.h"
#include "config/ColumnListView.h"
#include "config/TableColumnsManagment.h"
#include "platform/TextCodec.h"
#include "ui/CColorStatic.h"
#include "ui/OptionTreeCtrl.h"
#include "ui/OptionsDialogHost.h"
#include "ui/OptionsPages.h"
#include "ui/dlg_options.h"
#include "SettingsDialogFixture.h"
#include "TextContrast.h"
#include "UiTestHelpers.h"

namespace {

// Drives the options dialog through its numbered controls and compares the outcome with the global
// settings, the settings file and the calls a fake host recorded. The fixture puts known values
// into theConfig and theBrowserManagment, saves them as the starting bytes and then shows a dialog
// on that host, with lambdas answering for messages, colours, files, URLs and the extended
// settings. Tests click or type and then check the state, often after OK or cancel. Tests that
// need other stored values drop the fixture's dialog first, change the settings and build their
// own, because a dialog takes its contents from the settings when it opens.
class FakeList : public ColumnListView {
 public:
  // Caption and width per column, in display order. Public so that a test can rename a caption
  // after the dialog is open.
  std::vector<std::pair<std::string, int>> columns;
  int ColumnCount() const override { return static_cast<int>(columns.size()); }
  std::string ColumnHeaderText(int c) const override { return Valid(c) ? columns[c].first : std::string(); }
  int ColumnWidth(int c) const override { return Valid(c) ? columns[c].second : 0; }
  void SetColumnWidth(int c, int w) override {
    if (Valid(c)) columns[c].second = w;
  }

 private:
  // Guards the accessors: an index below 0 or past the end gives an empty caption or width 0, and
  // setting a width there does nothing.
  bool Valid(int c) const { return c >= 0 && c < ColumnCount(); }
};

// Stands in for the main window. It hands out references to its own column data and records what
// the dialog asks of it, so it must outlive the dialog that holds its address.
class FakeHost : public OptionsDialogHost {
 public:
  FakeHost() {
    // Must come before the loops below, which take their column counts and names from these
    // defaults: list 0 is the hit list, list 1 the sort list.
    columns.CreateDefaultColumns();
    // The lists as the main window shows them: widths of the moment.
    for (int i = 0; i < columns.GetColumnCount(0); ++i) hits.columns.push_back({columns.GetColumnName(0, i), 10 + i});
    // The two width ranges do not overlap: 16 hit columns get 10 to 25, 17 sort columns 50 to 66.
    // A width found later therefore tells which list and which column it came from, and none can
    // be mistaken for the 100 and 110 the column tests expect as fallback and default.
    for (int i = 0; i < columns.GetColumnCount(1); ++i) sort.columns.push_back({columns.GetColumnName(1, i), 50 + i});
  }
  TableColumnsManagment& TableColumns() override { return columns; }
  const ColumnListView& HitListControl() const override { return hits; }
  const ColumnListView& SortListControl() const override { return sort; }
  void ShowBalloonButton(bool on) override { balloon.push_back(on); }
  void ShowSoundButton(bool on) override { sound.push_back(on); }
  void ApplyListStyles() override { ++listStyles; }

  TableColumnsManagment columns;
  FakeList hits, sort;
  // One entry per call, so comparing with a one-element vector checks the value and also that the
  // call came exactly once. Empty means the dialog never called.
  std::vector<bool> balloon, sound;
  int listStyles = 0;
};

// Gives each test an open dialog over known settings. Most values differ from what the dialog's
// defaults button or a click would give, so a change and a missing change can be told apart.
class OptionsDialogTest : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    theConfig.ballon = true;
    theConfig.sound = true;
    theConfig.soundwav = false;
    theConfig.BigLetters = false;
    theConfig.doppelklick = "web";
    // The day and hour values here match items of the tree: 7 shows as item 9004, 30 as 4007 and
    // 48 as 9102.
    theConfig.tage_fahrzeuge_speichern = 7;
    theConfig.tage_parkplatz_speichern = 30;
    theConfig.bcaFetchFirstBeforeAuctionsStartHours = 48;
    theConfig.showAuctionNotificationsFirstRound = true;
    theConfig.filterBcaVehicles = false;
    theConfig.markprivatesearch = true;
    theConfig.markAuctionVehicles = false;
    theConfig.privateColor = MakeRgb(255, 180, 180);
    theConfig.Phoner = false;
    theConfig.Skype = true;
    theConfig.directdial = true;
    theConfig.amtskennziffer = "0";
    theConfig.phoneNumberPostfix = "#";
    theConfig.PathToPhoner = "/opt/phoner/phoner";
    // These two have no control in the dialog. The defaults button followed by OK turns them into
    // 0 and 1, so 5 and 3 show whether that happened.
    theConfig.config_waitcycle = 5;
    theConfig.erste_runde = 3;
    theConfig.UseMobileDealerWebpages = false;
    theConfig.WriteShared([](ApplicationConfig& c) {
      // The settings hold single-byte text, with \xdf as the sharp s. The literal is split because
      // a hex escape takes every hex digit that follows, and the "e" would become part of it.
      c.EigeneAdresseStrasse = "Hauptstra\xdf" "e 1";
      c.EigeneAdressePLZ = "49152";
      c.EigeneAdresseStadt = "Bad Essen";
    });
    theBrowserManagment.SetBrowser("edge");
    theBrowserManagment.SetUserBrowserPath("/usr/bin/mybrowser");
    // Taken after all settings are in place, as the baseline for the tests that expect the file to
    // stay untouched.
    startBytes = SaveStart();

    // Created after the settings are written, since the dialog shows the values it finds when it
    // opens.
    dlg = std::make_unique<dlg_options>(&host);
    // The lambdas below capture the fixture and write to its members, which are declared after dlg
    // and so are destroyed before it. This is one reason TearDown drops the dialog explicitly.
    dlg->SetMessageSink([this](const std::string& text) { messages.push_back(text); });
    dlg->SetColourPicker([](COLORREF) { return MakeRgb(1, 2, 3); });
    // Reads chosenFile at the time of the call, so a test can change the answer between two
    // clicks. While it is empty the dialog treats the choice as cancelled.
    dlg->SetFileChooser([this] { return chosenFile; });
    dlg->SetUrlOpener([this](const std::string& url) { urls.push_back(url); });
    dlg->SetExtendedSettingsRunner([this](QWidget*) { ++extendedRuns; });
    dlg->show();
  }
  void TearDown() override {
    // The dialog goes first, while the host, the captured members and the base fixture's settings
    // still exist.
    dlg.reset();
    SettingsDialogTest::TearDown();
  }

  // These shortcuts look only in the fixture's own dialog. A test that has reset dlg and built
  // another must use FindControl with that dialog instead.
  QCheckBox* Box(int id) { return Control<QCheckBox>(dlg.get(), id); }
  QLineEdit* Edit(int id) { return Control<QLineEdit>(dlg.get(), id); }
  QTreeWidget* List(int id) { return Control<QTreeWidget>(dlg.get(), id); }
  // Handles the pending events after the switch, so that the page is laid out and visible before a
  // test clicks on it or takes its picture.
  void ShowTab(int index) {
    dlg->Tabs()->setCurrentIndex(index);
    QApplication::processEvents();
  }
  // Selects by the caption in the first column, compared in the settings' own encoding. Clearing
  // first leaves a single row selected; a caption that is not found leaves the selection as it
  // was.
  void SelectRow(int listId, const std::string& caption) {
    QTreeWidget* list = List(listId);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (FromQString(list->topLevelItem(i)->text(0)) == caption) {
        list->clearSelection();
        list->topLevelItem(i)->setSelected(true);
      }
  }

  FakeHost host;
  std::unique_ptr<dlg_options> dlg;
  std::string startBytes;
  std::vector<std::string> messages;
  std::vector<std::string> urls;
  std::string chosenFile;
  int extendedRuns = 0;
};

// Split after \xfc for the same reason as the street name: "b" is a hex digit and would be read
// into the escape. The \xe4 needs no split, as "n" is not one.
const char* const kColumnMessage =
    "Ver\xe4nderungen an den Tabellenspalten werden erst nach einem Neustart des Programmes \xfc" "bernommen.";

}  // namespace

// Checks that opening alone carries each stored value to its control, before any click. The ids
// are those of the tree items and controls the later tests operate.
TEST_F(OptionsDialogTest, OpensWithTheSettingsShown) {
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Optionen"));
  EXPECT_EQ(dlg->Tabs()->currentIndex(), 0);
  ASSERT_EQ(dlg->Tabs()->count(), 7);
  EXPECT_EQ(dlg->Tabs()->tabText(6), QStringLiteral("Versionsinfo"));

  // Items 1001 and 1002 are simple switches, while 3001, 9004, 4007 and 9102 each stand for one
  // value of a setting: "web", 7 days, 30 days and 48 hours.
  EXPECT_TRUE(dlg->IsOptionChecked(1001));
  EXPECT_TRUE(dlg->IsOptionChecked(1002));
  EXPECT_TRUE(dlg->IsOptionChecked(3001));
  EXPECT_TRUE(dlg->IsOptionChecked(9004));
  EXPECT_TRUE(dlg->IsOptionChecked(4007));
  EXPECT_TRUE(dlg->IsOptionChecked(9102));
  EXPECT_TRUE(dlg->IsOptionChecked(9106));   // first-round notices on ...
  EXPECT_FALSE(dlg->IsOptionChecked(9105));  // ... BCA off
  EXPECT_FALSE(dlg->IsOptionChecked(4711));

  EXPECT_TRUE(Box(1625)->isChecked());
  EXPECT_FALSE(Box(1624)->isChecked());
  EXPECT_EQ(Control<CColorStatic>(dlg.get(), 1622)->GetBkColor(), MakeRgb(255, 180, 180));
  // SetUp does not set this colour, so the swatch is compared with whatever the settings hold.
  EXPECT_EQ(Control<CColorStatic>(dlg.get(), 1629)->GetBkColor(), theConfig.suppressedColor);

  // SetUp stored "edge", so of the browser boxes only 1109 may be checked. The path field is
  // disabled but still shows the stored path, because it belongs to box 1105.
  for (int id : {1106, 1103, 1104, 1108, 1107, 1105}) EXPECT_FALSE(Box(id)->isChecked()) << id;
  EXPECT_TRUE(Box(1109)->isChecked());
  EXPECT_FALSE(Edit(1102)->isEnabled());
  EXPECT_EQ(Edit(1102)->text(), QStringLiteral("/usr/bin/mybrowser"));

  EXPECT_EQ(Box(1490)->text(), QStringLiteral("Phoner verwenden und mit Kolibra Tamaro starten."));
  EXPECT_EQ(Box(1493)->text(), QStringLiteral("Mit Skype telefonieren"));
  EXPECT_TRUE(Box(1493)->isChecked());
  EXPECT_TRUE(Box(1489)->isChecked());
  EXPECT_EQ(Edit(1433)->text(), QStringLiteral("0"));
  EXPECT_EQ(Edit(1435)->text(), QStringLiteral("#"));
  EXPECT_EQ(Edit(1487)->text(), QStringLiteral("/opt/phoner/phoner"));
  EXPECT_EQ(Edit(1360)->text(), QStringLiteral("Hauptstra\u00dfe 1"));
  EXPECT_EQ(Edit(1366)->text(), QStringLiteral("Bad Essen"));

  EXPECT_EQ(List(1275)->topLevelItemCount(), 16);
  EXPECT_EQ(List(1276)->topLevelItemCount(), 17);
  EXPECT_EQ(List(1275)->headerItem()->text(0), QStringLiteral("Spalten f\u00fcr gefundene Fahrzeuge"));
  // Ten rows of version information; the routing rows only with the SOAP log.
  QTreeWidget* info = List(1160);
  ASSERT_EQ(info->topLevelItemCount(), 10);
  EXPECT_EQ(info->topLevelItem(0)->text(0), QStringLiteral("Version"));
  EXPECT_EQ(info->topLevelItem(0)->text(1), ToQString(GetVersionText()));
  EXPECT_EQ(info->topLevelItem(9)->text(0), QStringLiteral("Betriebssystem"));
  // The row must name the system the program really runs on.
  EXPECT_FALSE(info->topLevelItem(9)->text(1).contains(QStringLiteral("Windows")));
  // The memory rows give this system's figures: virtual memory is physical
  // memory and swap, never the 134217728 MB of a process's address space.
  EXPECT_EQ(info->topLevelItem(7)->text(0), QStringLiteral("Vorhandener virtueller Speicher"));
  // The cell holds a number and a unit, and section() takes the part before the first blank. Text
  // that is no number converts to 0, so the check for more than 0 also catches a changed format.
  const long long physical = info->topLevelItem(5)->text(1).section(QLatin1Char(' '), 0, 0).toLongLong();
  const long long virtualMb = info->topLevelItem(7)->text(1).section(QLatin1Char(' '), 0, 0).toLongLong();
  EXPECT_GT(physical, 0);
  EXPECT_GE(virtualMb, physical);
  EXPECT_LT(virtualMb, 134217728LL);
}

// Changes something on most pages, confirms once and then follows the values to three places: the
// settings in memory, the host and the file.
TEST_F(OptionsDialogTest, OkWritesEverythingBackAndSaves) {
  // SetUp does not fix this value, so the test remembers it and expects the opposite after the
  // click on 9201.
  const bool distanceBefore = theConfig.ignore.IgnoreMissingDistance;
  OptionTreeCtrl* tree = dlg->Tree();
  tree->ClickItem(1001);  // balloon off
  tree->ClickItem(1011);  // large letters on
  // Clicking another item of the same choice replaces the earlier one: 3000 turns "web" into
  // "edit", 9006 turns 7 days into 30, 4008 turns 30 into -1 and 9104 turns 48 hours into 96.
  tree->ClickItem(3000);  // "... Agent bearbeiten"
  tree->ClickItem(9006);
  tree->ClickItem(4008);
  tree->ClickItem(9209);  // not an item: nothing
  tree->ClickItem(9104);
  tree->ClickItem(9201);
  Box(1624)->click();
  ShowTab(2);
  Click(dlg.get(), 1107);  // Firefox
  Box(1735)->click();
  ShowTab(3);
  // One click changes two settings, since the Phoner box takes the Skype box off.
  Click(dlg.get(), 1490);  // Phoner on, Skype off
  // The blanks around the three phone values are there to be trimmed: "  9 " is stored as "9". The
  // street below gets a leading blank too, which has to stay.
  Edit(1433)->setText(QStringLiteral("  9 "));
  Edit(1435)->setText(QStringLiteral(" *31# "));
  Edit(1487)->setText(QStringLiteral(" /opt/phoner/run "));
  ShowTab(5);
  Edit(1360)->setText(QStringLiteral(" Am Markt 5"));

  // Must be attached before the click, as it counts only signals sent after its creation.
  QSignalSpy accepted(dlg.get(), &QDialog::accepted);
  Click(dlg.get(), IDOK);
  EXPECT_EQ(accepted.count(), 1);

  EXPECT_FALSE(theConfig.ballon);
  EXPECT_TRUE(theConfig.BigLetters);
  EXPECT_EQ(theConfig.doppelklick, "edit");
  EXPECT_EQ(theConfig.tage_fahrzeuge_speichern, 30);
  EXPECT_EQ(theConfig.tage_parkplatz_speichern, -1);
  EXPECT_EQ(theConfig.bcaFetchFirstBeforeAuctionsStartHours, 96);
  EXPECT_EQ(theConfig.ignore.IgnoreMissingDistance, !distanceBefore);
  EXPECT_TRUE(theConfig.markAuctionVehicles);
  // Neither this value nor the next was clicked; both must come through OK as SetUp left them.
  EXPECT_TRUE(theConfig.showAuctionNotificationsFirstRound);
  EXPECT_FALSE(theConfig.filterBcaVehicles);
  EXPECT_EQ(theBrowserManagment.GetBrowser(), "firefox");
  EXPECT_TRUE(theConfig.UseMobileDealerWebpages);
  EXPECT_TRUE(theConfig.Phoner);
  EXPECT_FALSE(theConfig.Skype);
  EXPECT_EQ(theConfig.amtskennziffer, "9");
  EXPECT_EQ(theConfig.phoneNumberPostfix, "*31#");
  EXPECT_EQ(theConfig.PathToPhoner, "/opt/phoner/run");
  EXPECT_EQ(theConfig.GetText(&ApplicationConfig::EigeneAdresseStrasse), " Am Markt 5");  // not trimmed
  // Values the dialog does not show stay.
  EXPECT_EQ(theConfig.config_waitcycle, 5);
  EXPECT_EQ(theConfig.erste_runde, 3);

  // The main window's buttons and list styles follow.
  EXPECT_EQ(host.balloon, std::vector<bool>{false});
  // The sound switch was not touched, yet the host is told its state as well, once.
  EXPECT_EQ(host.sound, std::vector<bool>{true});
  EXPECT_EQ(host.listStyles, 1);
  // No column was moved: no message, no pending columns.
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(host.columns.GetPendingColumnCount(0), 0);

  // The saved file holds the new values.
  ApplicationConfig saved;
  // Loads into a separate object, so these checks read what was written to the file and not what
  // theConfig still holds in memory.
  saved.Load();
  EXPECT_FALSE(saved.ballon);
  EXPECT_TRUE(saved.BigLetters);
  EXPECT_EQ(saved.doppelklick, "edit");
  EXPECT_EQ(saved.tage_parkplatz_speichern, -1);
  EXPECT_EQ(saved.bcaFetchFirstBeforeAuctionsStartHours, 96);
  EXPECT_EQ(saved.phoneNumberPostfix, "*31#");
  EXPECT_EQ(saved.GetText(&ApplicationConfig::EigeneAdresseStrasse), " Am Markt 5");
  // The browser is kept in theBrowserManagment and not in theConfig, so its entry is looked up in
  // the raw file text.
  EXPECT_NE(SettingsFileBytes().find("<my_browser>firefox</my_browser>"), std::string::npos);
}

// Touches the tree, a colour box, a phone field, a browser box and the defaults button, then
// cancels. Settings, file and host must all look as if the dialog had never been used.
TEST_F(OptionsDialogTest, CancelStoresNothing) {
  dlg->Tree()->ClickItem(1001);
  dlg->Tree()->ClickItem(3002);
  Box(1625)->click();
  Edit(1433)->setText(QStringLiteral("7"));
  Click(dlg.get(), 1103);
  // Called so that cancel also has to discard what the defaults button prepared, not just what was
  // clicked.
  dlg->OnDefaultSettings();
  Click(dlg.get(), IDCANCEL);
  EXPECT_EQ(dlg->result(), QDialog::Rejected);

  EXPECT_TRUE(theConfig.ballon);
  EXPECT_EQ(theConfig.doppelklick, "web");
  EXPECT_TRUE(theConfig.markprivatesearch);
  EXPECT_EQ(theConfig.amtskennziffer, "0");
  EXPECT_EQ(theBrowserManagment.GetBrowser(), "edge");
  // The defaults button's two hidden values apply only with OK.
  EXPECT_EQ(theConfig.config_waitcycle, 5);
  EXPECT_EQ(theConfig.erste_runde, 3);
  EXPECT_EQ(SettingsFileBytes(), startBytes);
  EXPECT_TRUE(host.balloon.empty());
  EXPECT_EQ(host.listStyles, 0);
}

TEST_F(OptionsDialogTest, DefaultsThenOk) {
  // Both boxes are first put opposite to their defaults, so that the button has something to
  // change: 1488 has to go off and 1624 on.
  Box(1488)->setChecked(true);
  Box(1624)->setChecked(false);
  dlg->Tree()->ClickItem(9201);
  // Remembered after the click: the defaults button leaves this item alone, so the changed state
  // has to survive it.
  const bool distance = dlg->IsOptionChecked(9201);
  Click(dlg.get(), 3);
  EXPECT_FALSE(Box(1489)->isChecked());
  EXPECT_FALSE(Box(1488)->isChecked());
  EXPECT_FALSE(Box(1490)->isChecked());
  EXPECT_FALSE(Box(1493)->isChecked());
  EXPECT_TRUE(Edit(1435)->text().isEmpty());
  EXPECT_TRUE(Box(1625)->isChecked());
  EXPECT_TRUE(Box(1624)->isChecked());
  EXPECT_TRUE(Box(1109)->isChecked());  // the browser keeps its choice
  EXPECT_EQ(dlg->IsOptionChecked(9201), distance);
  EXPECT_FALSE(dlg->IsOptionChecked(3001));  // deselected: no double-click item left
  // Nothing is stored before OK.
  EXPECT_EQ(theConfig.config_waitcycle, 5);
  EXPECT_EQ(SettingsFileBytes(), startBytes);

  dlg->OnOK();
  // OK now applies the two hidden values, 5 to 0 and 3 to 1, together with the defaults shown on
  // the pages.
  EXPECT_EQ(theConfig.config_waitcycle, 0);
  EXPECT_EQ(theConfig.erste_runde, 1);
  EXPECT_EQ(theConfig.doppelklick, "web");  // no selection: kept
  EXPECT_EQ(theConfig.tage_fahrzeuge_speichern, 2);
  EXPECT_EQ(theConfig.tage_parkplatz_speichern, 7);
  EXPECT_EQ(theConfig.bcaFetchFirstBeforeAuctionsStartHours, 24);
  EXPECT_FALSE(theConfig.ballon);
  EXPECT_TRUE(theConfig.sound);
  // Was "#" before. An emptied field is stored as empty text and does not keep the old value.
  EXPECT_EQ(theConfig.phoneNumberPostfix, "");
  ApplicationConfig saved;
  saved.Load();
  EXPECT_EQ(saved.config_waitcycle, 0);
  EXPECT_EQ(saved.erste_runde, 1);
}

// Item 1003 may be on only while 1002 is on. The rule runs on a click in the tree, in both
// directions: switching 1002 off clears 1003, and 1003 cannot be switched on alone.
TEST_F(OptionsDialogTest, SoundRuleFollowsTheDealersClicks) {
  dlg->Tree()->ClickItem(1003);  // speaker on with the hit sound on
  EXPECT_TRUE(dlg->IsOptionChecked(1003));
  dlg->Tree()->ClickItem(1002);  // hit sound off takes the speaker with it
  EXPECT_FALSE(dlg->IsOptionChecked(1003));
  dlg->Tree()->ClickItem(1003);  // speaker alone: undone at once
  EXPECT_FALSE(dlg->IsOptionChecked(1003));
  // The program's own settings of the tree do not run the rule.
  dlg->SetOptionCheck(1003, true);
  // Still on although 1002 is off, which shows that SetOptionCheck goes past the rule.
  EXPECT_TRUE(dlg->IsOptionChecked(1003));
}

// Colours are the exception to cancel: the pick goes straight into theConfig, while the file waits
// for the next save.
TEST_F(OptionsDialogTest, AColourPickedIsStoredAtOnceAndSurvivesCancel) {
  ShowTab(1);
  Click(dlg.get(), 1620);
  EXPECT_EQ(theConfig.privateColor, MakeRgb(1, 2, 3));
  EXPECT_EQ(Control<CColorStatic>(dlg.get(), 1622)->GetBkColor(), MakeRgb(1, 2, 3));
  // A click on the swatch picks as well.
  dlg->SetColourPicker([](COLORREF) { return MakeRgb(9, 9, 9); });
  QTest::mouseClick(Control<CColorStatic>(dlg.get(), 1629), Qt::LeftButton);
  EXPECT_EQ(theConfig.suppressedColor, MakeRgb(9, 9, 9));
  Click(dlg.get(), IDCANCEL);
  EXPECT_EQ(theConfig.privateColor, MakeRgb(1, 2, 3));
  EXPECT_EQ(SettingsFileBytes(), startBytes);  // stored in the settings, saved with the next save
}

// Follows a column move from the list on the page to the pending lists of the host. ColumnState is
// empty while nothing has moved and becomes "edit" with the first real move.
TEST_F(OptionsDialogTest, ColumnMovesBecomeThePendingListsAtOk) {
  ShowTab(4);
  // "Vor" on the first row and "Zurück" on the last change nothing.
  SelectRow(1275, "Datum - Uhrzeit");
  Click(dlg.get(), 4);
  SelectRow(1276, "Quelle");
  Click(dlg.get(), 8);
  EXPECT_EQ(dlg->ColumnState(), "");
  // No selection: nothing.
  List(1275)->clearSelection();
  Click(dlg.get(), 5);
  EXPECT_EQ(dlg->ColumnState(), "");

  // "Preis" starts in the third row, so two steps bring it to the top. The second click works
  // without selecting again because the selection moves along with the row.
  SelectRow(1275, "Preis");
  Click(dlg.get(), 4);
  Click(dlg.get(), 4);
  EXPECT_EQ(dlg->ColumnState(), "edit");
  EXPECT_EQ(dlg->ColumnRows(1275)[0], "Preis");
  EXPECT_TRUE(List(1275)->topLevelItem(0)->isSelected());
  // A caption the main window's sort list does not show gets the width 100.
  host.sort.columns[16].first = "Herkunft";
  EXPECT_TRUE(messages.empty());

  dlg->OnOK();
  // The message comes at OK and once, although both lists are stored.
  EXPECT_EQ(messages, std::vector<std::string>{kColumnMessage});
  const auto& hits = host.columns.PendingColumns(0);
  ASSERT_EQ(hits.size(), 16u);
  EXPECT_EQ(hits[0].caption, "Preis");
  EXPECT_EQ(hits[0].orientation, 1);
  // The width follows the caption and not the new position: "Preis" was at index 2, so it brings
  // 10 + 2 = 12 to the first place.
  EXPECT_EQ(hits[0].width, 12);  // the width the hit list shows for "Preis"
  EXPECT_EQ(hits[1].caption, "Datum - Uhrzeit");
  EXPECT_EQ(hits[1].width, 10);
  EXPECT_EQ(hits[2].caption, "Fahrzeugname");
  // No row of the sort list was moved, yet it becomes pending too, in its old order and with the
  // widths on show.
  const auto& sort = host.columns.PendingColumns(1);
  ASSERT_EQ(sort.size(), 17u);
  EXPECT_EQ(sort[2].caption, "Preis");
  EXPECT_EQ(sort[2].width, 52);
  EXPECT_EQ(sort[16].caption, "Quelle");
  EXPECT_EQ(sort[16].width, 100);
  // The current lists are not touched.
  EXPECT_EQ(host.columns.GetColumnName(0, 0), "Datum - Uhrzeit");
}

// A column reset does not wait for OK: it fills the pending list of its own table at once and
// gives the restart message. Button 9 belongs to the sort list, so list 0 stays empty.
TEST_F(OptionsDialogTest, ColumnResetActsAtOnceAndSurvivesCancel) {
  ShowTab(4);
  Click(dlg.get(), 9);
  EXPECT_EQ(dlg->ColumnState(), "standart");
  EXPECT_EQ(messages, std::vector<std::string>{kColumnMessage});
  Click(dlg.get(), IDCANCEL);
  EXPECT_EQ(host.columns.GetPendingColumnCount(1), 17);
  EXPECT_EQ(host.columns.GetPendingColumnCount(0), 0);
  EXPECT_EQ(host.columns.PendingColumns(1)[16].caption, "Quelle");
  EXPECT_EQ(host.columns.PendingColumns(1)[0].width, 110);  // the default width

  // A reset followed by OK without a move stores no list over it.
  FakeHost other;
  dlg_options second(&other);
  second.SetMessageSink([](const std::string&) {});
  // This dialog is never shown, so its controls are filled by a direct call.
  second.OnInitDialog();
  second.ResetHitColumns();
  second.OnOK();
  EXPECT_EQ(other.columns.GetPendingColumnCount(0), 16);
  // If OK had stored the lists on show over the reset, the width would be 10, the one the host's
  // hit list has for its first column.
  EXPECT_EQ(other.columns.PendingColumns(0)[0].width, 110);
}

// The boxes are check boxes but act like radio buttons, and the path field is enabled only while
// 1105, the user's own program, is checked.
TEST_F(OptionsDialogTest, BrowserBoxesBehaveAsOneChoice) {
  ShowTab(2);
  Click(dlg.get(), 1105);
  EXPECT_TRUE(Edit(1102)->isEnabled());
  EXPECT_FALSE(Box(1109)->isChecked());
  Click(dlg.get(), 1104);
  EXPECT_FALSE(Edit(1102)->isEnabled());
  EXPECT_FALSE(Box(1105)->isChecked());
  // A click on the checked box keeps it checked.
  Click(dlg.get(), 1104);
  EXPECT_TRUE(Box(1104)->isChecked());

  // "..." cancelled: nothing changes; a chosen program selects "Benutzerdefiniert".
  Click(dlg.get(), 1492);
  EXPECT_TRUE(Box(1104)->isChecked());
  chosenFile = "/opt/browsers/my browser";
  Click(dlg.get(), 1492);
  // The comparison covers all boxes in one go: checked for 1105 and unchecked for every other.
  for (const BrowserChoiceBox& b : BrowserChoiceBoxes()) EXPECT_EQ(Box(b.id)->isChecked(), b.id == 1105) << b.id;
  EXPECT_TRUE(Edit(1102)->isEnabled());
  EXPECT_EQ(Edit(1102)->text(), QStringLiteral("/opt/browsers/my browser"));
  dlg->OnOK();
  EXPECT_EQ(theBrowserManagment.GetBrowser(), "user");
  EXPECT_EQ(theBrowserManagment.GetUserBrowserPath(), "/opt/browsers/my browser");
}

// Checks both directions of the mapping without a dialog. Two stored names lead to box 1106, and
// an unknown name gives 0, which stands for no box.
TEST(OptionsPages, BrowserChoiceTables) {
  EXPECT_EQ(BrowserChoiceBoxFor("netscape"), 1106);
  EXPECT_EQ(BrowserChoiceBoxFor("standard"), 1106);
  EXPECT_EQ(BrowserChoiceBoxFor("opera"), 1108);
  EXPECT_EQ(BrowserChoiceBoxFor("mosaic"), 0);
  // OK takes the first checked box in its own order.
  EXPECT_EQ(BrowserChoiceFromBoxes({1109, 1104}), "chrome");
  EXPECT_EQ(BrowserChoiceFromBoxes({1105, 1106}), "standard");
  EXPECT_EQ(BrowserChoiceFromBoxes({}), "");
}

// Which browser boxes the page offers: the desktop's default and the
// dealer's own program always; a named browser when found or stored.
TEST(OptionsPages, BrowserBoxesOfferedOnThisSystem) {
  const std::vector<InstalledBrowser> firefoxOnly = {{"firefox", "/usr/bin/firefox"}};
  // One row per situation: the box, the browsers found, the stored choice and whether the box is
  // offered. For example, 1109 is left out with only Firefox found, but offered once "edge" is the
  // stored choice.
  struct Case {
    int box;
    std::vector<InstalledBrowser> installed;
    std::string stored;
    bool offered;
  } cases[] = {
      {1106, {}, "firefox", true},         {1105, {}, "standard", true},
      {1107, firefoxOnly, "standard", true}, {1107, {}, "standard", false},
      {1104, firefoxOnly, "standard", false}, {1108, firefoxOnly, "standard", false},
      {1109, firefoxOnly, "standard", false}, {1109, firefoxOnly, "edge", true},
      {1103, firefoxOnly, "standard", false}, {1103, {}, "iexplore", true},
      {1104, {{"chrome", "/usr/bin/chromium"}}, "standard", true},
  };
  for (const Case& c : cases) {
    // Rows name a box by id, so its entry is looked up first. The assertion stops the test before
    // a missing entry could be dereferenced.
    const BrowserChoiceBox* box = nullptr;
    for (const BrowserChoiceBox& b : BrowserChoiceBoxes())
      if (b.id == c.box) box = &b;
    ASSERT_NE(box, nullptr) << c.box;
    EXPECT_EQ(BrowserChoiceOffered(*box, c.installed, c.stored), c.offered) << c.box << " " << c.stored;
  }
}

// The page on a system with Firefox only, Edge stored: the default browser,
// Firefox, the stored Edge and the own program, one below the other; no
// Windows browser and no "Standardverzeichnis".
TEST_F(OptionsDialogTest, BrowserPageOffersTheBrowsersOfThisSystem) {
  // Fixed answers in place of a real search, so the result does not depend on the browsers
  // installed on the machine running the test.
  struct Found final : BrowserDetector {
    std::string DefaultBrowserProgram() override { return "/usr/bin/firefox"; }
    std::vector<InstalledBrowser> InstalledBrowsers() override { return {{"firefox", "/usr/bin/firefox"}}; }
  } found;
  struct Nothing final : BrowserDetector {
    std::string DefaultBrowserProgram() override { return {}; }
    std::vector<InstalledBrowser> InstalledBrowsers() override { return {}; }
  } nothing;
  // The detection result lives in the global browser object, so it must be set before the dialog
  // that reads it is built.
  theBrowserManagment.Detect(found);
  dlg.reset();
  dlg_options d(&host);
  d.OnInitDialog();
  d.show();
  // A widget on a tab that is not current counts as not visible, so the page has to be in front
  // before the loop asks isVisible().
  d.Tabs()->setCurrentIndex(2);
  QApplication::processEvents();
  std::vector<int> shown;
  int lastY = -1;
  for (const BrowserChoiceBox& b : BrowserChoiceBoxes()) {
    QCheckBox* box = FindControl<QCheckBox>(&d, b.id);
    const std::string label = FromQString(box->text());
    EXPECT_EQ(label.find("Standardverzeichnis"), std::string::npos) << label;
    if (!box->isVisible()) continue;
    shown.push_back(b.id);
    // Each visible box must sit lower than the previous one in table order. Starting at -1 lets
    // the first box be at 0.
    EXPECT_GT(box->y(), lastY) << label;
    lastY = box->y();
  }
  // Order matters in this comparison: default browser, Firefox, the stored Edge and the own
  // program last.
  EXPECT_EQ(shown, (std::vector<int>{1106, 1107, 1109, 1105}));
  EXPECT_TRUE(FindControl<QCheckBox>(&d, 1109)->isChecked());
  ASSERT_TRUE(d.grab().save(ScreenshotPath(QStringLiteral("options_browser_page.png"))));
  // Puts the global browser object back to nothing found, as it would otherwise carry Firefox into
  // later tests.
  theBrowserManagment.Detect(nothing);
}

// The choice and the path are stored independently: without a checked box "user" stays, while the
// typed path replaces the empty one.
TEST_F(OptionsDialogTest, NoBoxCheckedKeepsTheChoiceAndStoresThePath) {
  dlg.reset();
  theBrowserManagment.SetBrowser("user");
  theBrowserManagment.SetUserBrowserPath("");
  dlg_options d(&host);
  d.OnInitDialog();
  // Set directly because a click cannot lead here: clicking a checked browser box keeps it
  // checked.
  for (const BrowserChoiceBox& b : BrowserChoiceBoxes()) FindControl<QCheckBox>(&d, b.id)->setChecked(false);
  FindControl<QLineEdit>(&d, 1102)->setText(QStringLiteral("/usr/bin/other"));
  d.OnOK();
  EXPECT_EQ(theBrowserManagment.GetBrowser(), "user");
  EXPECT_EQ(theBrowserManagment.GetUserBrowserPath(), "/usr/bin/other");
}

// Each box switches the other off, but both may be off: a second click on the checked one clears
// it, unlike with the browser boxes.
TEST_F(OptionsDialogTest, PhonerAndSkypeExcludeEachOther) {
  ShowTab(3);
  EXPECT_TRUE(Box(1493)->isChecked());
  Click(dlg.get(), 1490);
  EXPECT_TRUE(Box(1490)->isChecked());
  EXPECT_FALSE(Box(1493)->isChecked());
  Click(dlg.get(), 1490);
  EXPECT_FALSE(Box(1490)->isChecked());
  EXPECT_FALSE(Box(1493)->isChecked());
  Click(dlg.get(), 1493);
  Click(dlg.get(), 1490);
  EXPECT_FALSE(Box(1493)->isChecked());

  // "..." puts a chosen program into the path; cancel keeps the text.
  Click(dlg.get(), 1491);
  EXPECT_EQ(Edit(1487)->text(), QStringLiteral("/opt/phoner/phoner"));
  chosenFile = "/opt/phoner/phoner2";
  Click(dlg.get(), 1491);
  EXPECT_EQ(Edit(1487)->text(), QStringLiteral("/opt/phoner/phoner2"));
}

// The map address is built from the text in the fields, not from the stored address, and blanks as
// well as the joints between the fields become "+".
TEST_F(OptionsDialogTest, RouteTestOpensTheMapWithTheTypedAddress) {
  ShowTab(5);
  Edit(1360)->setText(QStringLiteral("Am Markt 5"));
  Edit(1365)->setText(QStringLiteral("12345"));
  Edit(1366)->setText(QStringLiteral("Bad Essen"));
  Click(dlg.get(), 1361);
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0], std::string(kRouteMapHost) + "/maps?f=q&hl=de&geocode=&q=Am+Markt+5+12345+Bad+Essen");
  // The stored address is not touched.
  EXPECT_EQ(theConfig.GetText(&ApplicationConfig::EigeneAdressePLZ), "49152");
  // Characters that would break the query are encoded.
  EXPECT_EQ(RouteTestUrl("Stra\xdf" "e 1&2", "", "#", "http://m"),
            "http://m/maps?f=q&hl=de&geocode=&q=Stra%C3%9Fe+1%262++%23");
}

TEST_F(OptionsDialogTest, EnterAnywhereConfirmsOnce) {
  QSignalSpy accepted(dlg.get(), &QDialog::accepted);
  ShowTab(3);
  Edit(1433)->setText(QStringLiteral("5"));
  Edit(1433)->setFocus();
  // The key goes to a text field and not to the OK button, yet it has to confirm the dialog and
  // store the text just typed.
  QTest::keyClick(Edit(1433), Qt::Key_Return);
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_EQ(theConfig.amtskennziffer, "5");
  // The dialog is already confirmed, so a second Enter must neither send the signal nor apply the
  // list styles again.
  QTest::keyClick(Edit(1433), Qt::Key_Return);
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_EQ(host.listStyles, 1);
}

// The command adds 18 rows below the 10 version rows. Running it again, directly or from the menu,
// has to leave the count at 28.
TEST_F(OptionsDialogTest, ServerRoutingRowsAreAddedOnce) {
  dlg->OnSysCommand(dlg_options::kShowServerRouting);
  dlg->OnSysCommand(dlg_options::kShowServerRouting);
  QTreeWidget* info = List(1160);
  ASSERT_EQ(info->topLevelItemCount(), 28);
  EXPECT_EQ(info->topLevelItem(10)->text(0), QStringLiteral("MobileBridgeAd"));
  EXPECT_EQ(info->topLevelItem(15)->text(1), QStringLiteral("MarketDB"));
  EXPECT_EQ(info->topLevelItem(27)->text(0), QStringLiteral("API Delay (Mobile)"));
  dlg->OnSysCommand(dlg_options::kExtendedSettings);
  EXPECT_EQ(extendedRuns, 1);
  // The same two commands from the dialog's menu.
  ASSERT_NE(dlg->SystemMenu(), nullptr);
  const QList<QAction*> actions = dlg->SystemMenu()->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0]->text(), QStringLiteral("Server Routing anzeigen"));
  EXPECT_EQ(actions[1]->text(), QStringLiteral("Erweiterte Einstellungen"));
  actions[1]->trigger();
  actions[0]->trigger();
  EXPECT_EQ(extendedRuns, 2);
  EXPECT_EQ(info->topLevelItemCount(), 28);
}

TEST_F(OptionsDialogTest, SoapLogShowsTheRoutingRowsAtOnce) {
  dlg.reset();
  // Set before the dialog is built, because the rows are decided while it initialises. Nobody
  // sends the routing command here.
  theConfig.config_writeSoapLog2 = true;
  dlg_options d(&host);
  d.OnInitDialog();
  EXPECT_EQ(FindControl<QTreeWidget>(&d, 1160)->topLevelItemCount(), 28);
}

// Takes the pictures at the minimum size, where the contents have the least room, and with the
// routing rows present so that the last tab is at its fullest.
TEST_F(OptionsDialogTest, ScreenshotOfEveryTab) {
  dlg->resize(dlg->minimumSize());
  const char* names[] = {"options_0_allgemein.png", "options_1_darstellung.png", "options_2_browser.png",
                         "options_3_telefon.png",   "options_4_spalten.png",     "options_5_routenplanung.png",
                         "options_6_versionsinfo.png"};
  dlg->OnSysCommand(dlg_options::kShowServerRouting);
  for (int i = 0; i < 7; ++i) {
    ShowTab(i);
    // Selects a row so that the picture also shows how a selected column looks.
    if (i == 4) SelectRow(1275, "Preis");
    Shot(dlg.get(), names[i]);
  }
  // The tree opened a little further, as the dealer would.
  ShowTab(0);
  dlg->Tree()->GroupItem("Bestandsverwaltung")->setExpanded(true);
  dlg->Tree()->GroupItem("Parkplatz")->setExpanded(true);
  Shot(dlg.get(), "options_0_allgemein_open.png");
}

TEST_F(OptionsDialogTest, TheDealerChangesItemsWithTheMouseAndTheSpaceKey) {
  dlg->resize(dlg->minimumSize());
  QApplication::processEvents();
  OptionTreeCtrl* tree = dlg->Tree();
  QTreeWidgetItem* item = tree->ItemOf(1010);  // "Browser automatisch öffnen"
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(0), QStringLiteral("Browser automatisch \u00f6ffnen"));
  // SetUp does not set this option, so the checks are made against its state at the start.
  const bool before = dlg->IsOptionChecked(1010);
  // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not to the
  // tree itself.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
  EXPECT_EQ(dlg->IsOptionChecked(1010), !before);
  tree->setCurrentItem(tree->ItemOf(1002));
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Space);  // hit sound off takes the speaker along
  EXPECT_FALSE(dlg->IsOptionChecked(1002));
  EXPECT_FALSE(dlg->IsOptionChecked(1003));
  // A click on a group row changes no item.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                    tree->visualItemRect(tree->GroupItem("Einstellungen")).center());
  EXPECT_EQ(dlg->IsOptionChecked(1010), !before);
}

// None of the three values has an item in the tree: "foo", 5 days and 12 hours. Their choices open
// with nothing selected, and OK has to write the values back unchanged instead of falling to a
// default.
TEST_F(OptionsDialogTest, StoredValuesWithoutAnItemSurviveOk) {
  dlg.reset();
  theConfig.doppelklick = "foo";
  theConfig.tage_fahrzeuge_speichern = 5;
  theConfig.bcaFetchFirstBeforeAuctionsStartHours = 12;
  dlg_options d(&host);
  d.OnInitDialog();
  for (int id : {3000, 3001, 3002, 9001, 9002, 9003, 9004, 9005, 9006, 9101, 9102, 9103, 9104})
    EXPECT_FALSE(d.IsOptionChecked(id)) << id;
  d.OnOK();
  ApplicationConfig saved;
  saved.Load();
  EXPECT_EQ(saved.doppelklick, "foo");
  EXPECT_EQ(saved.tage_fahrzeuge_speichern, 5);
  EXPECT_EQ(saved.bcaFetchFirstBeforeAuctionsStartHours, 12);
}

// The extended settings are a dialog of their own with their own OK. What is confirmed there is
// saved at once and does not depend on how the options dialog ends.
TEST_F(OptionsDialogTest, ExtendedSettingsConfirmedStayWhenTheOptionsAreCancelled) {
  dlg.reset();
  theConfig.useMobileOverSpider = false;
  dlg_options d(&host);
  d.show();
  // Has to be set up before the command below, which opens a modal dialog and does not return
  // until that is closed. No runner is installed on this dialog, so the real one appears.
  WhenModalShown([](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Erweiterte Einstellungen"));
    FindControl<QAbstractButton>(w, 1792)->click();
    FindControl<QAbstractButton>(w, IDOK)->click();
  });
  d.OnSysCommand(dlg_options::kExtendedSettings);
  d.reject();
  EXPECT_TRUE(theConfig.useMobileOverSpider);
  ApplicationConfig saved;
  saved.Load();
  EXPECT_TRUE(saved.useMobileOverSpider);
}

namespace {

// "Erweiterte Einstellungen" and "Server Routing anzeigen" are buttons of the
// dialog beside "Standardeinstellungen" (the context menu keeps them too):
// each opens what its menu entry opens, the routing rows on "Versionsinfo".
TEST_F(OptionsDialogTest, TheTwoExtraCommandsAreButtonsToo) {
  dlg->resize(dlg->minimumSize());
  QApplication::processEvents();
  auto* extended = Control<QPushButton>(dlg.get(), dlg_options::kExtendedSettings);
  auto* routing = Control<QPushButton>(dlg.get(), dlg_options::kShowServerRouting);
  ASSERT_NE(extended, nullptr);
  ASSERT_NE(routing, nullptr);
  EXPECT_EQ(extended->text(), QStringLiteral("Erweiterte Einstellungen"));
  EXPECT_EQ(routing->text(), QStringLiteral("Server Routing anzeigen"));
  for (QPushButton* b : {extended, routing}) {
    EXPECT_TRUE(b->isVisible());
    // The text width plus 8 pixels is the least a button needs for its caption not to be cut off
    // at the dialog's minimum size.
    EXPECT_GE(b->width(), QFontMetrics(b->font()).horizontalAdvance(b->text()) + 8) << FromQString(b->text());
  }
  // In one row with the dialog's buttons, none over another.
  auto* defaults = Control<QPushButton>(dlg.get(), 3);
  auto* ok = Control<QPushButton>(dlg.get(), IDOK);
  EXPECT_EQ(extended->y(), ok->y());
  // Together these checks fix the order from left to right: defaults, extended settings, server
  // routing, OK, with no overlap.
  EXPECT_GT(extended->x(), defaults->geometry().right());
  EXPECT_GT(routing->x(), extended->geometry().right());
  EXPECT_LT(routing->geometry().right(), ok->x());

  extended->click();
  EXPECT_EQ(extendedRuns, 1);
  dlg->SystemMenu()->actions()[1]->trigger();
  EXPECT_EQ(extendedRuns, 2);

  QTreeWidget* info = List(1160);
  const int before = info->topLevelItemCount();
  routing->click();
  EXPECT_EQ(info->topLevelItemCount(), 28);
  EXPECT_GT(info->topLevelItemCount(), before);
  EXPECT_EQ(dlg->Tabs()->currentIndex(), 6);  // where the rows are
  // Goes back to the first tab so that the menu entry has to switch to tab 6 by itself, even
  // though the rows are already there and no new ones are added.
  ShowTab(0);
  dlg->SystemMenu()->actions()[0]->trigger();
  EXPECT_EQ(info->topLevelItemCount(), 28);
  EXPECT_EQ(dlg->Tabs()->currentIndex(), 6);
  ShowTab(0);
  Shot(dlg.get(), "options_extra_commands.png");
}

}  // namespace

// Under a dark desktop every tab's texts read as under a light one: the
// option tree on the program's grey, the colour rows, the column lists and
// their headers.
TEST_F(OptionsDialogTest, EveryTextReadsUnderADarkDesktop) {
  const struct {
    int tab;
    const char* picture;
    std::vector<QString> named;
  } tabs[] = {
      {0, "options_0_allgemein_dark.png", {QStringLiteral("Bestandsverwaltung"), QStringLiteral("Parkplatz")}},
      {1, "options_1_darstellung_dark.png", {}},
      {2, "options_2_browser_dark.png", {}},
      {3, "options_3_telefon_dark.png", {}},
      {4, "options_4_spalten_dark.png", {QStringLiteral("Spalte")}},
      {5, "options_5_routenplanung_dark.png", {}},
      {6, "options_6_versionsinfo_dark.png", {}},
  };
  // Builds a new dialog each time, so that it is created under the colours in force at that
  // moment. The group is opened so that its items are measured too.
  auto open = [this] {
    dlg = std::make_unique<dlg_options>(&host);
    dlg->resize(dlg->minimumSize());
    dlg->show();
    dlg->Tree()->GroupItem("Bestandsverwaltung")->setExpanded(true);
  };
  dlg.reset();
  open();
  std::vector<std::vector<textcontrast::MeasuredText>> light;
  for (const auto& t : tabs) {
    ShowTab(t.tab);
    light.push_back(textcontrast::MeasureTexts(dlg.get()));
  }
  // The light dialog must be gone before the desktop turns dark; the next one is then created
  // entirely under the dark colours.
  dlg.reset();
  const ScopedDarkDesktop dark;
  open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
  // The index pairs each tab with its light measurement, so both loops have to visit the tabs in
  // the same order.
  for (std::size_t i = 0; i < std::size(tabs); ++i) {
    ShowTab(tabs[i].tab);
    textcontrast::ExpectEveryTextReadable(dlg.get(), tabs[i].picture, light[i], tabs[i].named);
  }
  // The tree's check marks stay dark on their white boxes.
  QTreeWidgetItem* balloon = dlg->Tree()->GroupItem("Einstellungen")->child(0);
  QImage mark(16, 16, QImage::Format_RGB32);
  // A white ground supplies the box colour where the icon is transparent. If no mark were drawn
  // there the darkest pixel would be white, with a contrast of 1.
  mark.fill(Qt::white);
  // The painter is a temporary and ends with this statement, so the image is complete when it is
  // read below.
  QPainter(&mark).drawPixmap(0, 0, balloon->icon(0).pixmap(16, 16));
  // Looks only at the inner 10 by 10 pixels of the icon, so that a dark frame in the outer 3
  // pixels cannot pass for the check mark.
  EXPECT_GE(ContrastRatio(DarkestPixel(mark, QRect(3, 3, 10, 10)), Qt::white), kReadableContrast)
      << FromQString(balloon->text(0));
  // Closes the dialog while the dark desktop is still in force; the colours are restored
  // afterwards, when dark goes out of scope.
  dlg.reset();
}
