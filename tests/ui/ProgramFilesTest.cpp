// The program's own files through the real program object: TamaroApp runs in
// this process on a temporary data folder (offscreen), the dealer's filter
// lists, column layout and window layout are loaded at start, survive the
// dialogs and are saved at the end; a damaged list is kept aside; the end
// prunes the settings backups; a start removes what a killed save left.
#include <QApplication>
#include <QItemSelectionModel>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/VehicleActions.h"
#include "app/HitListModel.h"
#include "app/MainMenuModel.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "app/dlg_sortlist.h"
#include "resultlist/CZRListCtrl.h"
#include "config/ApplicationConfig.h"
#include "config/ItemComponent.h"
#include "config/LayoutFileIo.h"
#include "config/SettingsFile.h"
#include "config/TableColumnsManagment.h"
#include "config/ViewConfig.h"
#include "core/DataFolders.h"
#include "core/DateText.h"
#include "core/Logger.h"
#include "core/UserMessage.h"
#include "platform/Clock.h"
#include "platform/FsPath.h"
#include "platform/TextCodec.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "ui/ODMessageBox.h"
#include "ui/SettingsDialogKit.h"
#include "ui/dlg_additionalFilters.h"
#include "ui/dlg_options.h"
#include "UiTestHelpers.h"
#include "actions/VehicleActionFakes.h"

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

Strings Terms(const CItemComponent& list) {
  Strings terms;
  for (int i = 0; i < list.GetCount(); ++i) terms.push_back(list.GetAt(i));
  return terms;
}

// Reads the captions in the model's order, which moving a section in the header would not change.
Strings HitColumns(TamaroDlg& dlg) {
  Strings captions;
  auto* tree = static_cast<QTreeView*>(dlg.Control(IDC_HITLIST));
  for (int c = 0; c < tree->model()->columnCount(); ++c)
    captions.push_back(FromQString(tree->model()->headerData(c, Qt::Horizontal).toString()));
  return captions;
}

// Points the data folder and the XDG folders at a temporary directory, so a run neither reads nor
// changes the user's own files. RunProgram can be called more than once in a test; the files in
// that directory carry the state from one run to the next.
class ProgramFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sub : {"data", "run", "share", "config"}) fs::create_directories(t_.path() / sub);
    // The XDG rules ask for a runtime directory that just its owner can access.
    fs::permissions(t_.path() / "run", fs::perms::owner_all);
    // Has to be set before CreateDataFolders, which would otherwise work on another place.
    env_.push_back(std::make_unique<ScopedEnv>("TAMARO_DATA_DIR", (t_.path() / "data").string()));
    env_.push_back(std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", (t_.path() / "run").string()));
    env_.push_back(std::make_unique<ScopedEnv>("XDG_DATA_HOME", (t_.path() / "share").string()));
    env_.push_back(std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", (t_.path() / "config").string()));
    ASSERT_TRUE(CreateDataFolders());
  }
  void TearDown() override {
    // The handler set in RunProgram holds a pointer to this fixture and must be gone before the
    // fixture is. The filter lists and the layout are global, so they are emptied for the next
    // test.
    SetUserMessageHandler({});
    for (const FilterFile& f : kFilterFiles) f.terms->RemoveAll();
    theViewLayout = ViewLayoutValues{};
  }

  fs::path Config() const { return t_.path() / "data" / "Config"; }
  std::string ConfigBytes(const std::string& name) const { return ReadFileBytes(Config() / name); }

  // One run of the program: `script` runs on the main window once its start-up has ended,
  // then the program ends the orderly way (as on SIGTERM).
  void RunProgram(const std::function<void(TamaroDlg&)>& script) {
    // InitInstance keeps control until the program ends, so the script has to get in through a
    // timer started before it. Every 10 ms the timer looks for a visible main window whose
    // start-up is complete and tries again later while a modal dialog is open.
    bool ran = false;
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
      TamaroDlg* dlg = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TamaroDlg*>(w); d && d->isVisible() && d->StartupComplete()) dlg = d;
      if (!dlg || QApplication::activeModalWidget()) return;
      // Stopped before the script runs: the script opens dialogs with event loops of their own, in
      // which the timer would fire again and start the script a second time.
      poll->stop();
      poll->deleteLater();
      ran = true;
      script(*dlg);
      dlg->OnTerminationSignal(SIGTERM);
      // Queued, so the program quits after this callback has returned to the event loop.
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
    poll->start();
    TamaroApp app;
    EXPECT_EQ(app.InitInstance(*qApp, [this] {
      SetUserMessageHandler([this](const std::string& text, const std::string&, int) { messages_.push_back(text); });
    }), 0);
    // Without this check a program that ended before the script ran would pass, with none of the
    // script's checks made.
    EXPECT_TRUE(ran);
  }

  // Declared before env_ and so destroyed after it: the variables are let go while the folder they
  // name still exists.
  TempDir t_;
  std::vector<std::unique_ptr<ScopedEnv>> env_;
  Strings messages_;
};

// The byte e4 is the letter ä in a one-byte Western encoding. The escape ends there because the
// following g is no hex digit.
const Strings kSpareParts = {"Achse", "Bremsbel\xe4ge", "Motor"};  // sorted as the dialog shows them
const Strings kZipCodes = {"12345", "803"};
const Strings kPhones = {"089 123456"};

void WriteTermFile(const std::string& path, const Strings& terms) {
  CItemComponent list;
  for (const std::string& t : terms) list.Add(t);
  ASSERT_TRUE(list.Save(path));
}

// Loads into a list of its own, so looking at a file leaves the program's global lists alone.
Strings FileTerms(const std::string& path) {
  CItemComponent list;
  EXPECT_TRUE(list.Load(path));
  return Terms(list);
}

}  // namespace

TEST_F(ProgramFiles, TheDealersListsAndLayoutsSurviveTheDialogsAndTheEnd) {
  const std::string content = GetConfigFolder() + "/content.xml";
  const std::string plz = GetConfigFolder() + "/plz.xml";
  const std::string telefon = GetConfigFolder() + "/telefon.xml";
  WriteTermFile(content, kSpareParts);
  WriteTermFile(plz, kZipCodes);
  WriteTermFile(telefon, kPhones);
  // Kept to show later that the filter dialog does not touch a list it has no part in.
  const std::string phoneBytes = ConfigBytes("telefon.xml");

  // A column layout of the dealer's: the hit list in reverse order.
  Strings hitOrder;
  {
    TableColumnsManagment layout;
    layout.CreateDefaultColumns();
    // Counts down, so columns A, B, C are stored as C, B, A, an order that the defaults cannot
    // produce by accident.
    for (int i = layout.GetColumnCount(TableColumnsManagment::kHitList) - 1; i >= 0; --i) {
      hitOrder.push_back(layout.GetColumnName(TableColumnsManagment::kHitList, i));
      layout.AddPendingColumn(TableColumnsManagment::kHitList, hitOrder.back(), 0, 90);
    }
    ASSERT_TRUE(layout.Save());
  }
  // A window layout of the dealer's.
  theViewLayout.AuctionDialog.WindowWidth = 1234;
  ASSERT_TRUE(ViewConfig().Save());
  // Puts the defaults back in memory, so the 1234 seen in the program can come from the file and
  // nowhere else.
  theViewLayout = ViewLayoutValues{};

  Strings afterMove;
  RunProgram([&](TamaroDlg& dlg) {
    // Everything is loaded before the dealer can act.
    EXPECT_EQ(Terms(SparePartTerms), kSpareParts);
    EXPECT_EQ(Terms(ZipCodeTerms), kZipCodes);
    EXPECT_EQ(Terms(PhoneTerms), kPhones);
    EXPECT_EQ(HitColumns(dlg), hitOrder);
    EXPECT_EQ(theViewLayout.AuctionDialog.WindowWidth, 1234);

    // "Zusätzliche Filter...", OK without a change.
    WhenShown<dlg_additionalFilters>([](dlg_additionalFilters* filters) {
      // The callback is left before the command is sent, because OnCommand returns after the
      // dialog is closed; the files are checked right after it.
      FindControl<QAbstractButton>(filters, IDOK)->click();
    });
    dlg.OnCommand(ID_ADDITIONAL_FILTERS);
    EXPECT_EQ(FileTerms(content), kSpareParts);
    EXPECT_EQ(FileTerms(plz), kZipCodes);
    EXPECT_EQ(ReadFileBytes(ToFsPath(telefon)), phoneBytes);  // not this dialog's list

    // "Optionen > Spalten": "Preis" one place up in the hit list.
    WhenShown<dlg_options>([&](dlg_options* options) {
      options->SetMessageSink([](const std::string&) {});
      auto* list = FindControl<QTreeWidget>(options, 1275);
      ASSERT_NE(list, nullptr);
      for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == QStringLiteral("Preis")) list->topLevelItem(i)->setSelected(true);
      options->MoveColumnUp(list);
      for (int i = 0; i < list->topLevelItemCount(); ++i) afterMove.push_back(FromQString(list->topLevelItem(i)->text(0)));
      FindControl<QAbstractButton>(options, IDOK)->click();
    });
    dlg.OnCommand(ID_OPTIONS);
    // The change shows at the next start, not now.
    EXPECT_EQ(HitColumns(dlg), hitOrder);
  });
  ASSERT_EQ(afterMove.size(), hitOrder.size());
  // Guards the second run: if "Preis" had not been found or could not move up, comparing the
  // columns with afterMove would prove nothing.
  ASSERT_NE(afterMove, hitOrder);

  // The terms are in their files byte for byte, the phone list too.
  EXPECT_EQ(FileTerms(content), kSpareParts);
  // Looks for the single byte e4, so a file rewritten in UTF-8 would fail here.
  EXPECT_NE(ConfigBytes("content.xml").find("<Bezeichnung>Bremsbel\xe4ge</Bezeichnung>"), std::string::npos);
  EXPECT_EQ(FileTerms(plz), kZipCodes);
  EXPECT_EQ(FileTerms(telefon), kPhones);
  EXPECT_NE(ConfigBytes("viewconfig.xml").find("<WindowWidth>1234</WindowWidth>"), std::string::npos);
  EXPECT_NE(ConfigBytes("tablesconfig.xml").find("<Name>Preis</Name>"), std::string::npos);

  // The next start shows the moved column; nothing was doubled.
  RunProgram([&](TamaroDlg& dlg) {
    EXPECT_EQ(HitColumns(dlg), afterMove);
    EXPECT_EQ(Terms(SparePartTerms), kSpareParts);
    EXPECT_EQ(theViewLayout.AuctionDialog.WindowWidth, 1234);
  });
  // The text after the check is evaluated on failure alone, when there is at least one message, so
  // front() is never called on an empty list.
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

TEST_F(ProgramFiles, PricingFromTheHitListWritesThePricingLog) {
  // The program gets plain pointers to these two, so they are declared outside the script and
  // outlive the run.
  FakeParkdeck parkdeck;
  FakePricingDialog pricing;
  pricing.outcome = {false, "8.750", "W-12"};
  RunProgram([&](TamaroDlg& dlg) {
    theConfig.movePricedVehiclesToParkdeck = true;
    theConfig.showVehicleDetailList = false;
    VehicleActionNeighbours n;
    n.parkdeck = &parkdeck;
    n.pricing = &pricing;
    dlg.SetVehicleActionNeighbours(n);
    auto hit = std::make_shared<CarContainer>();
    hit->Make = "Skoda";
    hit->Model = "Octavia";
    hit->URLID = "339912";
    dlg.InsertHitRow(hit);
    ASSERT_EQ(dlg.HitModel()->rowCount(), 1);
    auto* list = static_cast<QTreeView*>(dlg.Control(IDC_HITLIST));
    // Selecting one cell with the Rows flag marks the whole row, which is what the pricing command
    // then works on.
    list->selectionModel()->select(list->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(dlg.OnCommand(ID_HITLIST_PRICING));
    EXPECT_EQ(hit->PricingPrice, "8.750");
  });
  ASSERT_EQ(parkdeck.entries.size(), 1u);
  EXPECT_EQ(parkdeck.entries[0]->vehicle.PricingID, "W-12");
  const std::string log = ReadFileBytes(t_.path() / "data" / "Logs" / TheLogger().PricingLogName());
  // The position found here is where the next search starts, so the success line has to come after
  // the start line.
  const std::size_t started = log.find(" : Einpreisung gestartet: Skoda Octavia AdId: 339912\r\n");
  ASSERT_NE(started, std::string::npos) << log;
  EXPECT_NE(log.find(" : Einpreisung erfolgreich: Skoda Octavia AdId: 339912 Preisvorschlag: 8.750 ID: W-12\r\n",
                     started),
            std::string::npos)
      << log;
}

TEST_F(ProgramFiles, ADamagedListIsKeptAsideAndNotOverwritten) {
  // The root element is never closed. Although one entry in it is complete, the list must load as
  // empty.
  const std::string damaged = "<Teileliste><Teil><Bezeichnung>803</Bezeichnung></Teil>";
  WriteFileBytes(Config() / "plz.xml", damaged);
  RunProgram([&](TamaroDlg& dlg) {
    EXPECT_EQ(ZipCodeTerms.GetCount(), 0);
    WhenShown<dlg_additionalFilters>([](dlg_additionalFilters* filters) {
      FindControl<QAbstractButton>(filters, IDOK)->click();
    });
    dlg.OnCommand(ID_ADDITIONAL_FILTERS);
  });
  // The rest of the file name is not known to the test, so the copy is found by its prefix. It
  // matters because the OK above saves the empty list under the original name.
  Strings kept;
  for (const auto& e : fs::directory_iterator(Config()))
    if (e.path().filename().string().rfind("plz.xml.defekt-", 0) == 0) kept.push_back(e.path().string());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadFileBytes(kept[0]), damaged);
  EXPECT_EQ(FileTerms(GetConfigFolder() + "/plz.xml"), Strings{});
}

TEST_F(ProgramFiles, AnOrderlyEndKeepsTheNewestTenBackupsAndAStartRemovesLeftovers) {
  // A long pause: 55 dated backups, all older than the keep period.
  const std::time_t now = NowTime();
  // Backups aged 100 to 154 days. The file times are set to match the dates in the names, so the
  // result is the same whichever of the two decides the age.
  for (int i = 0; i < 55; ++i) {
    const fs::path p = Config() / ("Backup " + FormatLocalTimeText(now - (100 + i) * 86400L, "%Y.%m.%d") +
                                   " TamaroConfig.xml");
    WriteFileBytes(p, "alt");
    const struct timespec times[2] = {{now - (100 + i) * 86400L, 0}, {now - (100 + i) * 86400L, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
  }
  // What a save killed half-way leaves behind.
  const fs::path leftovers[] = {Config() / ".TamaroConfig.xml.tmp-k1lled00",
                                Config() / (".Backup " + FormatLocalTimeText(now, "%Y.%m.%d") +
                                            " TamaroConfig.xml.tmp-k1lled00"),
                                t_.path() / "data" / ".registry.ini.tmp-k1lled00"};
  for (const fs::path& p : leftovers) WriteFileBytes(p, "halb");

  RunProgram([&](TamaroDlg&) {
    // Checked inside the script, because the removal belongs to the start and not to the end.
    for (const fs::path& p : leftovers) EXPECT_FALSE(fs::exists(p)) << p;
  });
  Strings backups;
  for (const auto& e : fs::directory_iterator(Config()))
    if (e.path().filename().string().rfind("Backup ", 0) == 0) backups.push_back(e.path().filename().string());
  // A directory is listed in no fixed order. The names have year, month and day in that order, so
  // sorting them as text sorts them by date.
  std::sort(backups.begin(), backups.end());
  ASSERT_EQ(backups.size(), 10u);
  // Of the ages 100 to 154 days the ten newest are 100 to 109, so the oldest one kept is 109 days
  // old.
  EXPECT_EQ(backups.front(), "Backup " + FormatLocalTimeText(now - 109 * 86400L, "%Y.%m.%d") + " TamaroConfig.xml");
}

TEST_F(ProgramFiles, TheSortListOpensByTheDealersCommandAndItsLayoutIsSavedAtTheEnd) {
  RunProgram([&](TamaroDlg& dlg) {
    ASSERT_NE(dlg.SortList(), nullptr);
    dlg.OnCommand(ID_SHOW_STOCK);
    dlg_sortlist& list = *dlg.SortList();
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.size(), QSize(800, 500));
    // This size, the other display mode and the column width below all differ from what the list
    // opened with, so finding them in the file shows that they were saved.
    list.resize(911, 577);
    list.OnToggleDisplayMode();
    list.MultiList()->setColumnWidth(1, 900);
    // Left open: the end writes what it shows.
  });
  const std::string view = ConfigBytes("viewconfig.xml");
  EXPECT_NE(view.find("<WindowWidth>911</WindowWidth>"), std::string::npos) << view;
  EXPECT_NE(view.find("<WindowHeight>577</WindowHeight>"), std::string::npos) << view;
  EXPECT_NE(view.find("<ListSelection>1</ListSelection>"), std::string::npos) << view;
  EXPECT_NE(view.find("<Data>900</Data>"), std::string::npos) << view;

  // Clears the layout in memory, so the second run has to take the size, the mode and the column
  // width from the file.
  theViewLayout = ViewLayoutValues{};
  RunProgram([&](TamaroDlg& dlg) {
    dlg.OnCommand(ID_SHOW_STOCK);
    dlg_sortlist& list = *dlg.SortList();
    EXPECT_EQ(list.size(), QSize(911, 577));
    EXPECT_EQ(list.DisplayMode(), 1);
    EXPECT_EQ(list.MultiList()->columnWidth(1), 900);
  });
}
