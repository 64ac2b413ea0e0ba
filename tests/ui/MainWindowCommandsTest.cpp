// The commands of the main window's "Extras" and "Support" menus: the three
// settings dialogs with what follows them, the support uploads on their
// worker (wait cursor, messages on the UI thread, one box after the other),
// the data folder, and the settings messages in the status text.
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QTreeView>
#include <QTreeWidget>

#include <chrono>
#include <thread>
#include <vector>

#include "app/ColumnViews.h"
#include "app/MainArtwork.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/TableColumnsManagment.h"
#include "core/Logger.h"
#include "platform/Clock.h"
#include "platform/Launcher.h"
#include "platform/TextCodec.h"
#include "support/ScopedEnv.h"
#include "support/TestFtpServer.h"
#include "ui/FileDialogs.h"
#include "ui/dlg_additionalFilters.h"
#include "ui/dlg_options.h"
#include "ui/dlg_proxyConfig.h"
#include "SettingsDialogFixture.h"

namespace {

using namespace std::chrono_literals;

// Fixture for the command tests. It gives theConfig a known start state before a test builds its
// TamaroDlg, and offers Trigger, which runs a command through its QAction as a menu click would.
class MainWindowCommands : public SettingsDialogTest {
 protected:
  // These values must be set before the window is built, since it takes its button skins and list
  // choice from them: ballon = true gives SKIN_BALLOON_ON, and showVehicleDetailList = false
  // leaves the hit list in view.
  void SetUp() override {
    SettingsDialogTest::SetUp();
    InitProductStrings();
    theConfig.ballon = true;
    theConfig.sound = true;
    theConfig.soundwav = false;
    theConfig.showVehicleDetailList = false;
    theConfig.filterBcaVehicles = false;
    theConfig.warnings = false;
    theConfig.Postleitzahlfilter = false;
    theConfig.Ersatzteilfilter = false;
    theConfig.supress.IsActive = false;
    theConfig.BigLetters = false;
  }
  void TearDown() override {
    // Qt stacks override cursors, so null here means that each wait cursor a command set was also
    // taken back. One left behind would stay on for the tests that follow in the same process.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    SettingsDialogTest::TearDown();
  }

  // The cast is unchecked, so the id must belong to a tree view such as IDC_HITLIST.
  static QTreeView* Tree(TamaroDlg& dlg, int id) { return static_cast<QTreeView*>(dlg.Control(id)); }
  // trigger() does nothing on a disabled action, so both asserts come first and keep a dead
  // command from passing unnoticed. A failed ASSERT leaves only this helper, not the calling test.
  static void Trigger(TamaroDlg& dlg, int id) {
    QAction* action = dlg.CommandAction(id);
    ASSERT_NE(action, nullptr) << id;
    ASSERT_TRUE(action->isEnabled()) << id;
    action->trigger();
  }
};

}  // namespace

// ---- Optionen ----

TEST_F(MainWindowCommands, OptionsOkBringsTheWindowInLineWithTheNewSettings) {
  TamaroDlg dlg;
  ASSERT_EQ(dlg.ButtonSkin(IDC_BALLOONBUTTON), SKIN_BALLOON_ON);
  ASSERT_FALSE(Tree(dlg, IDC_HITLIST)->isHidden());
  bool shown = false;
  // The handler is registered before Trigger, because the checks after Trigger rely on the dialog
  // having been answered by then. The same order holds wherever a test expects a dialog.
  WhenShown<dlg_options>([&](dlg_options* options) {
    shown = true;
    options->SetOptionCheck(1001, false);  // balloon
    options->SetOptionCheck(1002, false);  // sound
    options->SetOptionCheck(1033, true);   // multi-line display
    Click(options, IDOK);
  });
  Trigger(dlg, ID_OPTIONS);
  ASSERT_TRUE(shown);

  EXPECT_FALSE(theConfig.ballon);
  EXPECT_FALSE(theConfig.sound);
  EXPECT_TRUE(theConfig.showVehicleDetailList);
  EXPECT_EQ(dlg.ButtonSkin(IDC_BALLOONBUTTON), SKIN_BALLOON_OFF);
  EXPECT_EQ(dlg.ButtonSkin(IDC_SOUNDBUTTON), SKIN_SOUND_OFF);
  EXPECT_EQ(dlg.ButtonSkin(IDC_DISPLAYBUTTON), SKIN_MULTILINE);
  // The tooltip names what the next click would do, not the present state: with the balloon off it
  // offers "einschalten".
  EXPECT_EQ(dlg.Control(IDC_BALLOONBUTTON)->toolTip(),
            QStringLiteral("Benachrichtigungsballon f\u00fcr neue Inserate einschalten"));
  // isHidden rather than isVisible: this window is never shown, so its children would report "not
  // visible" whichever list was chosen.
  EXPECT_TRUE(Tree(dlg, IDC_HITLIST)->isHidden());
  EXPECT_FALSE(dlg.Control(IDC_RESULTGRID)->isHidden());
  // OK saved the settings.
  ApplicationConfig saved;
  // A second config object, filled from storage, shows what was written and not merely what
  // theConfig holds in memory.
  saved.Load();
  EXPECT_FALSE(saved.ballon);
  EXPECT_TRUE(saved.showVehicleDetailList);
}

// Had the window been refreshed, the balloon skin would be SKIN_BALLOON_OFF and the result grid
// would stand in place of the hit list. The ticked 1011 covers the dialog's side: Cancel drops it
// before it reaches theConfig.
TEST_F(MainWindowCommands, OptionsCancelLeavesButtonsAndListsAlone) {
  TamaroDlg dlg;
  // Settings changed behind the window's back: only an OK would show them.
  theConfig.ballon = false;
  theConfig.showVehicleDetailList = true;
  const QFont before = Tree(dlg, IDC_HITLIST)->font();
  WhenShown<dlg_options>([&](dlg_options* options) {
    options->SetOptionCheck(1011, true);  // large letters
    Click(options, IDCANCEL);
  });
  Trigger(dlg, ID_OPTIONS);
  EXPECT_EQ(dlg.ButtonSkin(IDC_BALLOONBUTTON), SKIN_BALLOON_ON);
  EXPECT_FALSE(Tree(dlg, IDC_HITLIST)->isHidden());
  EXPECT_TRUE(dlg.Control(IDC_RESULTGRID)->isHidden());
  EXPECT_EQ(Tree(dlg, IDC_HITLIST)->font(), before);
  EXPECT_FALSE(theConfig.BigLetters);
}

TEST_F(MainWindowCommands, OptionsOkAppliesTheListStyles) {
  TamaroDlg dlg;
  // Taken before the dialog opens and later compared only as "larger than", because the starting
  // font size depends on the system.
  const int normal = Tree(dlg, IDC_HITLIST)->font().pointSize();
  WhenShown<dlg_options>([&](dlg_options* options) {
    options->SetOptionCheck(1011, true);
    Click(options, IDOK);
  });
  Trigger(dlg, ID_OPTIONS);
  EXPECT_TRUE(theConfig.BigLetters);
  EXPECT_GT(Tree(dlg, IDC_HITLIST)->font().pointSize(), normal);
  EXPECT_GT(dlg.Control(IDC_AGENTLIST)->font().pointSize(), normal);
}

TEST_F(MainWindowCommands, AltOOpensTheOptions) {
  TamaroDlg dlg;
  dlg.show();
  dlg.activateWindow();
  // Qt matches shortcuts against the active window, so the key press has to wait until the window
  // really is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  bool shown = false;
  WhenShown<dlg_options>([&](dlg_options* options) {
    shown = true;
    options->reject();
  });
  QTest::keyClick(&dlg, Qt::Key_O, Qt::AltModifier);
  EXPECT_TRUE(shown);
}

// Follows one column width from the visible tree through the options dialog into the pending
// layout. The hit list's widths come from the live tree, those of the sort list from its stored
// layout.
TEST_F(MainWindowCommands, TheColumnTabWorksOnTheWindowsLists) {
  TamaroDlg dlg;
  // The dealer widened "Preis" in the hit list.
  QTreeView* hits = Tree(dlg, IDC_HITLIST);
  // The column is looked up by its caption, so the test doesn't depend on its position. -1 means
  // not found and stops the test before setColumnWidth.
  int price = -1;
  for (int c = 0; c < hits->model()->columnCount(); ++c)
    if (hits->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == QStringLiteral("Preis")) price = c;
  ASSERT_GE(price, 0);
  hits->setColumnWidth(price, 123);

  std::vector<std::string> messages;
  WhenShown<dlg_options>([&](dlg_options* options) {
    // The sink collects the dialog's messages in place of showing them. The move and OK together
    // must yield exactly one.
    options->SetMessageSink([&](const std::string& text) { messages.push_back(text); });
    auto* list = FindControl<QTreeWidget>(options, 1275);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 16);  // the window's layout
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->text(0) == QStringLiteral("Preis")) list->topLevelItem(i)->setSelected(true);
    options->MoveColumnUp(list);
    Click(options, IDOK);
  });
  Trigger(dlg, ID_OPTIONS);
  ASSERT_EQ(messages.size(), 1u);

  // After OK the new layout is read from the pending columns. "Preis" must carry the 123 set on
  // the tree, although it was moved in between.
  const auto& pendingHits = dlg.m_tableColumns.PendingColumns(TableColumnsManagment::kHitList);
  ASSERT_EQ(pendingHits.size(), 16u);
  bool found = false;
  for (const auto& c : pendingHits)
    if (c.caption == "Preis") {
      found = true;
      EXPECT_EQ(c.width, 123);
    }
  EXPECT_TRUE(found);
  // The sort list keeps the widths its layout holds (not 100 for all).
  const auto& pendingSort = dlg.m_tableColumns.PendingColumns(TableColumnsManagment::kSortList);
  ASSERT_EQ(pendingSort.size(), 17u);
  for (std::size_t i = 0; i < pendingSort.size(); ++i)
    EXPECT_EQ(pendingSort[i].width, dlg.m_tableColumns.GetColumnWidth(TableColumnsManagment::kSortList,
                                                                        static_cast<int>(i)))
        << pendingSort[i].caption;
}

TEST_F(MainWindowCommands, ColumnViewsOfTheWindow) {
  TamaroDlg dlg;
  // The view reads the tree itself, so its widths match the widget column by column, while the
  // captions match the layout in m_tableColumns.
  const ColumnListView& hits = dlg.HitListControl();
  ASSERT_EQ(hits.ColumnCount(), 16);
  for (int c = 0; c < hits.ColumnCount(); ++c) {
    EXPECT_EQ(hits.ColumnHeaderText(c), dlg.m_tableColumns.GetColumnName(TableColumnsManagment::kHitList, c));
    EXPECT_EQ(hits.ColumnWidth(c), Tree(dlg, IDC_HITLIST)->columnWidth(c));
  }
  // Valid hit list columns run from 0 to 15. Either side of that range the view answers with an
  // empty caption and width 0, so callers need no range check of their own.
  for (int c : {-1, 16, 1000}) {
    EXPECT_EQ(hits.ColumnHeaderText(c), "");
    EXPECT_EQ(hits.ColumnWidth(c), 0);
  }
  TreeColumnView view(Tree(dlg, IDC_HITLIST));
  view.SetColumnWidth(2, 77);
  view.SetColumnWidth(16, 77);  // ignored
  EXPECT_EQ(Tree(dlg, IDC_HITLIST)->columnWidth(2), 77);
  // A view without a tree is allowed and counts as having no columns.
  EXPECT_EQ(TreeColumnView(nullptr).ColumnCount(), 0);

  const ColumnListView& sort = dlg.SortListControl();
  ASSERT_EQ(sort.ColumnCount(), 17);
  // With 17 columns, 16 is the last valid index and 17 the first one outside.
  EXPECT_EQ(sort.ColumnHeaderText(16), dlg.m_tableColumns.GetColumnName(TableColumnsManagment::kSortList, 16));
  EXPECT_EQ(sort.ColumnHeaderText(17), "");
  EXPECT_EQ(sort.ColumnWidth(-1), 0);
  // Writes go into m_tableColumns and are read back through the window's own view: the 55 set for
  // column 3 here appears in `sort`, so both work on the same layout.
  LayoutColumnView layout(dlg.m_tableColumns, TableColumnsManagment::kSortList);
  layout.SetColumnWidth(3, 55);
  layout.SetColumnWidth(17, 55);  // ignored, no throw
  EXPECT_EQ(sort.ColumnWidth(3), 55);
}

// ---- Zusätzliche Filter, Proxy ----

TEST_F(MainWindowCommands, AdditionalFiltersRenewTheFilterStatusAfterOk) {
  TamaroDlg dlg;
  EXPECT_EQ(dlg.Control(IDC_FILTERSTATUS)->property("text").toString(), QString());
  WhenShown<dlg_additionalFilters>([&](dlg_additionalFilters* filters) {
    auto* box = FindControl<QCheckBox>(filters, 1218);
    ASSERT_NE(box, nullptr);
    box->setChecked(true);
    Click(filters, IDOK);
  });
  Trigger(dlg, ID_ADDITIONAL_FILTERS);
  EXPECT_TRUE(theConfig.Ersatzteilfilter);
  // The four leading spaces belong to the text and stand there even when this is the only active
  // filter.
  EXPECT_EQ(dlg.Control(IDC_FILTERSTATUS)->property("text").toString(), QStringLiteral("    Ersatzteilfilter"));
}

// Unlike the options, which touch the window only after OK, this command renews the status either
// way. The flag is set after the window was built, so the text can only come from the renewal.
TEST_F(MainWindowCommands, AdditionalFiltersRenewTheFilterStatusAfterCancelToo) {
  TamaroDlg dlg;
  theConfig.Postleitzahlfilter = true;  // not shown yet
  WhenShown<dlg_additionalFilters>([&](dlg_additionalFilters* filters) { Click(filters, IDCANCEL); });
  Trigger(dlg, ID_ADDITIONAL_FILTERS);
  EXPECT_EQ(dlg.Control(IDC_FILTERSTATUS)->property("text").toString(), QStringLiteral("Postleitzahlfilter"));
}

TEST_F(MainWindowCommands, ProxyConfigurationOpensAndStores) {
  TamaroDlg dlg;
  WhenShown<dlg_proxyConfig>([&](dlg_proxyConfig* proxy) {
    auto* server = FindControl<QLineEdit>(proxy, 1164);
    ASSERT_NE(server, nullptr);
    // Typed with a blank at each end; the stored value must have none.
    server->setText(QStringLiteral(" proxy.autohaus.de "));
    Click(proxy, IDOK);
  });
  Trigger(dlg, ID_PROXY_CONFIG);
  EXPECT_EQ(theConfig.GetProxy().proxyserver, "proxy.autohaus.de");
}

// ---- Datenverzeichnis öffnen ----

TEST_F(MainWindowCommands, DataDirectoryOpensInTheFileManager) {
  // Takes the place of the real launcher, so no file manager opens and the command can be
  // compared. It's declared before the window and therefore outlives it.
  RecordingLauncher launcher;
  ScopedLauncher scoped(&launcher);
  TamaroDlg dlg;
  Trigger(dlg, ID_OPEN_DATADIR);
  const auto calls = launcher.Calls();
  ASSERT_EQ(calls.size(), 1u);
  // Program and path are separate arguments, so a folder name with blanks stays in one piece.
  EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", ToFsPath(GetDataRootFolder()).native()}));

  launcher.result = false;  // no opener: a line in the run log, nothing else
  Trigger(dlg, ID_OPEN_DATADIR);
  // The literal is split after \xf6 because a hex escape takes in every hex digit that follows.
  // Unsplit, the two f of "ffnet" would become part of the character code.
  EXPECT_NE(RunLog().find("Datenverzeichnis konnte nicht ge\xf6" "ffnet werden: " + GetDataRootFolder()),
            std::string::npos);
}

// ---- Support uploads ----

namespace {

// Used for the server account and for theConfig, so the login works by default. The failure test
// also searches the boxes for it.
constexpr const char* kFtpPassword = "Ftp-Geheim-93";

// What was seen of one message box at the moment it was answered. openBoxes counts the box itself,
// so 1 means it stood alone.
struct ShownBox {
  std::string text, caption;
  bool uiThread = false;
  int openBoxes = 0;
};

// Adds a local FTP server and points the support settings in theConfig at it, so uploads run for
// real without leaving the machine. AnswerBoxes closes and records the result boxes, and
// WaitForEnd brings the test back together with the worker.
class SupportCommands : public MainWindowCommands {
 protected:
  void SetUp() override {
    MainWindowCommands::SetUp();
    server_.SetAccount("tamaro", kFtpPassword);
    theConfig.ReadShared([this](const ApplicationConfig& c) {
      // The order is host, user, password, client id; TearDown puts them back by the same indexes
      // 0 to 3.
      saved_ = {c.SupportFtpHost, c.SupportFtpUser, c.SupportFtpPassword, c.ClientID};
    });
    savedPort_ = theConfig.SupportFtpPort;
    theConfig.WriteShared([](ApplicationConfig& c) {
      c.SupportFtpHost = "127.0.0.1";
      c.SupportFtpUser = "tamaro";
      c.SupportFtpPassword = kFtpPassword;
      c.ClientID = "K-4711";
    });
    theConfig.SupportFtpPort = server_.Port();
  }
  void TearDown() override {
    // Must come first: the timer's lambda uses this fixture, and a test left early by a failed
    // ASSERT hasn't stopped it itself.
    StopAnswering();
    theConfig.WriteShared([this](ApplicationConfig& c) {
      c.SupportFtpHost = saved_[0];
      c.SupportFtpUser = saved_[1];
      c.SupportFtpPassword = saved_[2];
      c.ClientID = saved_[3];
    });
    theConfig.SupportFtpPort = savedPort_;
    MainWindowCommands::TearDown();
  }

  // Closes every program message box as it shows and notes it.
  void AnswerBoxes() {
    // A timer can answer boxes because a modal box runs its own event loop, in which timers still
    // fire. The 5 ms poll therefore reaches a box even while the code that opened it is waiting.
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [this] {
      auto* box = qobject_cast<ODMessageBox*>(QApplication::activeModalWidget());
      // No modal widget, or one of another class, gives null from the cast and is left alone.
      if (!box || !box->isVisible()) return;
      int open = 0;
      // Counts all visible message boxes, not just the active one, so a second box opened on top
      // of the first would be recorded as 2.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ODMessageBox*>(w) && w->isVisible()) ++open;
      boxes_.push_back({box->text, box->caption, QThread::currentThread() == qApp->thread(), open});
      box->accept();
    });
    timer->start();
    answerer_ = timer;
  }
  // Waits (with the event loop running) until the upload has ended and `count` boxes were shown.
  bool WaitForEnd(TamaroDlg& dlg, std::size_t count) {
    // Both conditions are needed, as the upload may end before its last box is answered. More
    // boxes than `count` also satisfy the wait, so tests check the exact number afterwards.
    return QTest::qWaitFor([&] { return !dlg.SupportUploadRunning() && boxes_.size() >= count; }, 30000);
  }
  // Deleting the timer clears the QPointer, so a second call, as from TearDown after a test's own,
  // deletes null and does nothing.
  void StopAnswering() { delete answerer_.data(); }

  // Both variables are unset for the test, so that a proxy configured on the machine can't draw
  // the uploads away from the local server.
  ScopedEnv ftpProxy_{"ftp_proxy", std::nullopt};
  ScopedEnv allProxy_{"all_proxy", std::nullopt};
  TestFtpServer server_;
  std::vector<std::string> saved_;
  int savedPort_ = 21;
  std::vector<ShownBox> boxes_;
  QPointer<QTimer> answerer_;
};

}  // namespace

TEST_F(SupportCommands, ErrorLogsTravelOnTheWorkerUnderTheWaitCursor) {
  WriteFileBytes(ToFsPath(GetLogsFolder()) / kErrorLogFile, "Fehler 1\r\n");
  // The server holds the transfer until Release(), so the checks in between see a running upload
  // however fast the machine is.
  server_.HoldStores();
  TamaroDlg dlg;
  AnswerBoxes();
  Trigger(dlg, ID_SEND_ERRORLOGS);

  // The window is free while the file travels; the wait cursor shows.
  ASSERT_TRUE(server_.WaitForHeldStore(10s));
  EXPECT_TRUE(dlg.SupportUploadRunning());
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  QApplication::processEvents();
  // A second command while the first runs starts nothing.
  Trigger(dlg, ID_SEND_ERRORLOGS);
  // Trigger asserts that the action is enabled, so the menu stays usable during an upload and the
  // command itself has to turn the call away. One file, one box and one connection at the end
  // prove it.
  Trigger(dlg, ID_SEND_SEARCHPARAMETERS);
  server_.Release();

  ASSERT_TRUE(WaitForEnd(dlg, 1));
  StopAnswering();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Upload erfolgreich");
  EXPECT_EQ(boxes_[0].caption, "Fehlerprotokolle verschickt");
  EXPECT_TRUE(boxes_[0].uiThread);
  const auto files = server_.Files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].bytes, "Fehler 1\r\n");
  EXPECT_EQ(server_.ConnectionCount(), 1);
  EXPECT_NE(RunLog().find("Einsenden der Fehlerprotokollen erfolgreich"), std::string::npos);
}

TEST_F(SupportCommands, FailureMessagesComeOneBoxAfterTheOther) {
  WriteFileBytes(ToFsPath(GetLogsFolder()) / kErrorLogFile, "Fehler\r\n");
  // Only the server's account changes. theConfig keeps the old password, so the upload reaches the
  // server and is refused at login.
  server_.SetAccount("tamaro", "anderes-Kennwort");  // the login fails
  TamaroDlg dlg;
  AnswerBoxes();
  Trigger(dlg, ID_SEND_ERRORLOGS);
  ASSERT_TRUE(WaitForEnd(dlg, 2));
  StopAnswering();
  ASSERT_EQ(boxes_.size(), 2u);
  // The server's error in the box, "Fehler" above it.
  EXPECT_EQ(boxes_[0].caption, "Fehler");
  // 530 is the FTP reply for a refused login; it shows that the server's own answer reaches the
  // user.
  EXPECT_NE(boxes_[0].text.find("530"), std::string::npos);
  EXPECT_EQ(boxes_[1].text, "Upload nicht erfolgreich");
  EXPECT_EQ(boxes_[1].caption, "Fehlerprotokolle konnten nicht verschickt werden");
  for (const ShownBox& b : boxes_) {
    // 1 for both boxes means that the second waited until the first was closed.
    EXPECT_EQ(b.openBoxes, 1) << b.text;
    EXPECT_TRUE(b.uiThread);
    EXPECT_EQ(b.text.find(kFtpPassword), std::string::npos);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_NE(RunLog().find("Einsenden der Fehlerprotokolle fehlgeschlagen"), std::string::npos);
}

TEST_F(SupportCommands, AgentFileAndSettingsAreSentFromTheChosenFile) {
  SaveStart();
  const auto agentFile = ToFsPath(GetSuchparameterFolder()) / "haendler.suchparameter";
  WriteFileBytes(agentFile, "<Agenten/>");
  ASSERT_TRUE(SetRecentFile(FromFsPath(agentFile)));
  TamaroDlg dlg;
  std::string initial;
  // Stands in for the file dialog: it receives the path to start with and returns the chosen one.
  dlg.SetAgentFileChooser([&](const std::string& first) {
    initial = first;
    return FromFsPath(agentFile);
  });
  AnswerBoxes();
  Trigger(dlg, ID_SEND_SEARCHPARAMETERS);
  // Can be checked without waiting, because the file is chosen within the command, before the
  // worker has anything to send.
  EXPECT_EQ(initial, FromFsPath(agentFile));
  ASSERT_TRUE(WaitForEnd(dlg, 1));
  StopAnswering();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Upload erfolgreich");
  EXPECT_EQ(boxes_[0].caption, "Suchparameter und Konfiguration verschickt.");
  const auto files = server_.Files();
  // One command sends two files in a fixed order: the agent file unchanged, then the settings.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].bytes, "<Agenten/>");
  EXPECT_NE(files[0].name.find(" Suchparameter "), std::string::npos);
  EXPECT_NE(files[1].name.find(" TamaroConfig "), std::string::npos);
  EXPECT_NE(RunLog().find("Einsenden der Suchparameter und Config erfolgreich"), std::string::npos);
}

TEST_F(SupportCommands, ACancelledFileDialogSendsNothing) {
  TamaroDlg dlg;
  // An empty path stands for a cancelled dialog.
  dlg.SetAgentFileChooser([](const std::string&) { return std::string(); });
  Trigger(dlg, ID_SEND_SEARCHPARAMETERS);
  EXPECT_FALSE(dlg.SupportUploadRunning());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Runs the event loop for a moment, so that a box queued by the command would have time to
  // appear.
  QTest::qWait(50);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(server_.ConnectionCount(), 0);
  // A cancelled choice leaves the same line in the run log as a failure, though the user sees no
  // box.
  EXPECT_NE(RunLog().find("Einsenden der Suchparameter und Config fehlgeschlagen"), std::string::npos);
}

TEST_F(SupportCommands, TheFileDialogOffersAgentFilesAndStartsWithTheLastOne) {
  SaveStart();
  const auto recent = ToFsPath(GetSuchparameterFolder()) / "zuletzt.suchparameter";
  const auto other = ToFsPath(GetSuchparameterFolder()) / "anders";  // any file through "Alle Dateien"
  WriteFileBytes(recent, "<A/>");
  WriteFileBytes(other, "<B/>");
  ASSERT_TRUE(SetRecentFile(FromFsPath(recent)));
  TamaroDlg dlg;
  QStringList filters, selected;
  WhenShown<QFileDialog>([&](QFileDialog* files) {
    filters = files->nameFilters();
    selected = files->selectedFiles();
    // Index 1 is "Alle Dateien". It's selected first because "anders" has no extension and doesn't
    // match the *.suchparameter filter.
    files->selectNameFilter(filters.value(1));
    files->selectFile(ToQString(FromFsPath(other)));
    // accept() is protected in QFileDialog, so it's called by name through the meta-object.
    QMetaObject::invokeMethod(files, "accept");
  });
  AnswerBoxes();
  Trigger(dlg, ID_SEND_SEARCHPARAMETERS);
  EXPECT_EQ(filters, (QStringList{QStringLiteral("Suchparameter (*.suchparameter)"), QStringLiteral("Alle Dateien (*)")}));
  ASSERT_FALSE(selected.isEmpty());
  EXPECT_EQ(selected.front(), ToQString(FromFsPath(recent)));
  ASSERT_TRUE(WaitForEnd(dlg, 1));
  StopAnswering();
  const auto files = server_.Files();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].bytes, "<B/>");
  // The uploaded name carries the extension although the chosen file has none.
  EXPECT_NE(files[0].name.find(".suchparameter"), std::string::npos);
}

TEST_F(SupportCommands, ClosingTheWindowWaitsForTheUploadAndDropsItsMessages) {
  WriteFileBytes(ToFsPath(GetLogsFolder()) / kErrorLogFile, "x");
  server_.HoldStores();
  {
    TamaroDlg dlg;
    // AnswerBoxes isn't running here, so a message that still came would stay open and be found by
    // the check at the end.
    Trigger(dlg, ID_SEND_ERRORLOGS);
    ASSERT_TRUE(server_.WaitForHeldStore(10s));
    // Released before the window is destroyed: the destructor waits for the upload, and nothing
    // could release a held transfer after that.
    server_.Release();
    // The window goes while the file travels; it waits for the upload.
  }
  // The file has fully arrived as soon as the block ends, which shows that the destructor waited
  // and didn't abandon the transfer.
  EXPECT_EQ(server_.Files().size(), 1u);
  QTest::qWait(20);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---- Settings messages ----

TEST_F(MainWindowCommands, SettingsMessagesAppearInTheStatusText) {
  ShowSettingsStatus("Einstellungen vorher");  // kept until the window takes them
  {
    TamaroDlg dlg;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.StartupText(), "Einstellungen vorher");
    // The second start stage writes its own texts; run it now, so its timer
    // cannot overwrite the worker's message on a slow machine.
    dlg.AfterInitDialog();
    // A message from another thread reaches the window through the event loop, so even after
    // join() the test has to wait for it. The one sent on the UI thread below is there at once.
    std::thread worker([] { ShowSettingsStatus("Speichern fehlgeschlagen: Datenträger voll"); });
    worker.join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.StartupText() == "Speichern fehlgeschlagen: Datenträger voll"; }));
    ShowSettingsStatus("auf dem UI-Thread");
    EXPECT_EQ(dlg.StartupText(), "auf dem UI-Thread");
  }
  // Without the window the message waits again.
  ShowSettingsStatus("danach");
  std::string late;
  // Installing a sink delivers the waiting message immediately. The empty sink that follows
  // removes it again, since the lambda refers to the local `late`.
  SetSettingsStatusSink([&late](const std::string& text) { late = text; });
  SetSettingsStatusSink({});
  EXPECT_EQ(late, "danach");
}

// An older settings file holds its passwords in clear. A start protects them
// before the day's backup copies the file, so neither keeps them.
TEST_F(MainWindowCommands, StartLeavesNoPlainPasswordInTheSettingsOrTheirBackup) {
  const std::filesystem::path config = ToFsPath(GetConfigFolder());
  WriteFileBytes(config / "TamaroConfig.xml",
                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n"
                 "<TamaroConfig Version=\"1.0\">\r\n<Parameterlist>\r\n"
                 "<proxypass>KlarerProxy-1</proxypass>\r\n<mail_Password>KlarePost-2</mail_Password>\r\n"
                 "</Parameterlist>\r\n</TamaroConfig>\r\n");
  {
    TamaroDlg dlg;
    dlg.OnInitDialog();
  }
  // Protection applies to the file only: the program still reads the password in clear through
  // GetText.
  EXPECT_EQ(theConfig.GetText(&ProxySettings::proxypass), "KlarerProxy-1");
  int backups = 0;
  for (const auto& entry : std::filesystem::directory_iterator(config)) {
    // Both passwords in the test file begin with "Klar", so one search over each file in the
    // folder covers them in the settings and in the backup.
    EXPECT_EQ(ReadFileBytes(entry.path()).find("Klar"), std::string::npos) << entry.path();
    // rfind with position 0 can match only at the start, so this tests for the prefix "Backup ".
    if (entry.path().filename().string().rfind("Backup ", 0) == 0) ++backups;
  }
  EXPECT_EQ(backups, 1);
  // The next tests start from the defaults again.
  std::filesystem::remove(config / "TamaroConfig.xml");
  theConfig.Load();
}

// ---- The filter text of the file dialogs ----

TEST(FileDialogFilter, WindowsFilterTextsBecomeNameFilters) {
  // The input is a run of label|pattern pairs. "Bilder|*.png;*.jpg||" gives the single entry
  // "Bilder (*.png *.jpg)": semicolons become blanks and the closing bars add nothing. A pair with
  // an empty pattern, such as "Ohne Muster", is dropped, and *.* turns into *, which also matches
  // names without a dot.
  struct Case {
    const char* filter;
    QStringList expected;
  } cases[] = {
      {"Suchparameter (*.suchparameter)|*.suchparameter|Alle Dateien (*.*)|*.*||",
       {QStringLiteral("Suchparameter (*.suchparameter)"), QStringLiteral("Alle Dateien (*)")}},
      {"Trefferarchiv (*.archiv)|*.archiv|Text Files (*.txt)|*.txt|All Files (*.*)|*.*||",
       {QStringLiteral("Trefferarchiv (*.archiv)"), QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*)")}},
      {"Bilder|*.png;*.jpg||", {QStringLiteral("Bilder (*.png *.jpg)")}},
      {"Ohne Muster||Nur|*.x", {QStringLiteral("Nur (*.x)")}},
      {"", {}},
      {"|||", {}},
      {"Größe (*.gr)|*.gr||", {QStringLiteral("Gr\u00f6\u00dfe (*.gr)")}},
  };
  for (const Case& c : cases) EXPECT_EQ(NameFiltersFromFilterText(c.filter), c.expected) << c.filter;
}
