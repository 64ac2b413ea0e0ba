// The menus of the main window: the model and the actions built from it.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTest>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "agents/AgentDialogFactory.h"
#include "agents/AgentFileCommands.h"
#include "app/HitReception.h"
#include "app/MainMenuModel.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "core/Suchparameter.h"
#include "core/SystemInfo.h"
#include "platform/FsPath.h"
#include "platform/Launcher.h"
#include "platform/TextCodec.h"
#include "support/TempDir.h"

namespace {

// Exercises the menus at two levels: the plain MenuModel tree, which functions trim and rename in
// place, and the QActions that a real TamaroDlg offers for it. Both are searched by command id,
// and a null result means the entry is absent, not greyed. In the window, the tests check that an
// action is enabled when something can carry it out, such as an attached handler, an installed
// service, a registered dialog, a program on disk or a shown agent. The window tests change the
// global theConfig, which their fixture restores. Popups returns pointers into the model it is
// given, so that model must outlive them.
std::vector<const MenuEntry*> Popups(const MenuModel& m) {
  std::vector<const MenuEntry*> out;
  for (const MenuEntry& e : m)
    if (e.IsPopup()) out.push_back(&e);
  return out;
}

}  // namespace

TEST(MainMenuModel, OpeningTheWindowRemovesAndRenamesEntries) {
  MenuModel menu = BuildMainMenu();
  // Checks that the entries exist at first; without this, the null checks after PrepareMainMenu
  // would also pass for ids that were never in the menu.
  for (int id : {ID_NEWAGENT_AUTOANZEIGEN_MOTORRAD, ID_NEWAGENT_AUTOANZEIGEN_WOHN, ID_NEWAGENT_TRUCKSNL})
    ASSERT_NE(FindMenuCommand(menu, id), nullptr) << id;
  EXPECT_EQ(FindMenuCommand(menu, ID_NEWAGENT_TRUCKSCOUT_SZM)->text, "SZM");

  PrepareMainMenu(menu);
  for (int id : {ID_NEWAGENT_AUTOANZEIGEN_MOTORRAD, ID_NEWAGENT_AUTOANZEIGEN_WOHN, ID_NEWAGENT_TRUCKSNL})
    EXPECT_EQ(FindMenuCommand(menu, id), nullptr) << id;
  // The rename changes the text from "SZM" and leaves the id alone, so code that looks the command
  // up by id still finds it.
  EXPECT_EQ(FindMenuCommand(menu, ID_NEWAGENT_TRUCKSCOUT_SZM)->text, "Sattelzugmaschinen");
  EXPECT_EQ(FindMenuCommand(menu, ID_FILE_LOAD)->text, "Suchparameter laden");
  EXPECT_EQ(FindMenuCommand(menu, ID_HOMEPAGE)->text, "Homepage");
  EXPECT_EQ(FindMenuCommand(menu, ID_FILE_SAVE_AS)->text, "Suchparameter speichern unter ...");
}

TEST(MainMenuModel, AuctionEntriesDependOnTheAuctionSource) {
  MenuModel with = BuildMainMenu();
  // "Auktionen anzeigen..." is the second item of "Verwaltung".
  const auto tops = Popups(with);
  // An assertion, because the next lines index the third popup and would read past the end of a
  // shorter list.
  ASSERT_GE(tops.size(), 3u);
  // The pointers in tops lead into the model, so they are read before ApplyAuctionMenuItems edits
  // it.
  EXPECT_EQ(tops[2]->text, "Verwaltung");
  EXPECT_EQ(tops[2]->children[1].id, ID_SHOW_AUCTIONS);

  ApplyAuctionMenuItems(with, true);
  EXPECT_NE(FindMenuCommand(with, ID_SHOW_AUCTIONS), nullptr);
  EXPECT_NE(FindMenuCommand(with, ID_NEWAGENT_BCA), nullptr);

  // Starts from a fresh model because ApplyAuctionMenuItems works in place; the checks then
  // concern the false setting alone.
  MenuModel without = BuildMainMenu();
  ApplyAuctionMenuItems(without, false);
  EXPECT_EQ(FindMenuCommand(without, ID_SHOW_AUCTIONS), nullptr);
  EXPECT_EQ(FindMenuCommand(without, ID_NEWAGENT_BCA), nullptr);
  // Nothing else goes.
  EXPECT_NE(FindMenuCommand(without, ID_NEWAGENT_EASYAUTOSALE), nullptr);
  EXPECT_NE(FindMenuCommand(without, ID_SHOW_SUPPRESSED), nullptr);
}

TEST(MainMenuModel, EveryMenuCommandOfTheWindowIsReachable) {
  MenuModel bar = BuildMainMenu();
  // The texts below are those after the renames and removals, so the model has to be prepared
  // first.
  PrepareMainMenu(bar);
  struct Case {
    int id;
    const char* text;
  } cases[] = {
      {ID_OPTIONS, "Optionen..."},
      {ID_SHOW_STOCK, "Bestandsverwaltung anzeigen...\tF4"},
      {ID_SHOW_AUCTIONS, "Auktionen anzeigen..."},
      {ID_SHOW_SUPPRESSED, "Unterdrückte Inserate anzeigen"},
      {ID_FILE_EXIT, "Beenden"},
      {ID_FILE_SAVE, "Suchparameter speichern\tF2"},
      {ID_ABOUT, "Info über Kolibra Tamaro..."},
      {ID_ARCHIVE_SAVE, "Trefferarchiv speichern"},
      {ID_ARCHIVE_LOAD, "Trefferarchiv laden"},
      {ID_ARCHIVE_SHOW, "Trefferarchiv anzeigen..."},
      {ID_ADDITIONAL_FILTERS, "Zusätzliche Filter..."},
      {ID_EXPORT_CSV, "Suchergebnisse als CSV exportieren"},
      {ID_EXPORT_HTML, "Suchergebnisse als HTML exportieren"},
      {ID_SHOW_PARKDECK, "Parkplatz anzeigen\tF3"},
      {ID_UPDATE_PARKDECK, "Parkplatz aktualisieren"},
      {ID_EMPTY_PARKDECK, "Parkplatz leeren"},
      {ID_PHONER_HOMEPAGE, "Phoner Homepage"},
      {ID_FULLSCREEN, "Ganzer Bildschirm"},
      {ID_MINIMIZE_TO_TRAY, "In Tray minimieren"},
      {ID_FILE_ADD, "Suchparameter hinzufügen..."},
      {ID_PLUGIN_MANAGER, "Plug-in Verwaltung..."},
      {ID_MAIL_CONFIG, "E-Mail Versand konfigurieren..."},
      {ID_PROXY_CONFIG, "Proxy Server konfigurieren..."},
      {ID_SEND_SEARCHPARAMETERS, "Suchparameter und Konfiguration einsenden"},
      {ID_SEND_ERRORLOGS, "Fehlerprotokolle einsenden"},
      {ID_OPEN_DATADIR, "Datenverzeichnis öffnen"},
      {ID_CONTRACT_CONFIG, "Kaufvertragsdaten..."},
      {ID_NEWAGENT_BCA, "BCA Autoauktionen"},
      {ID_IMPORT_FALVOR_FILTER, "Falvor-Filter für BCA-Agenten importieren ..."},
      {ID_NEWAGENT_EASYAUTOSALE, "easyautosale"},
      {ID_NEWAGENT_PKWMASTER, "PKW Suche"},
      {ID_NEWAGENT_MOBILE_ALLELKW, "Alle LKW u. Nutzfahrzeuge"},
      {ID_NEWAGENT_MOBILE_LKW_OVER7500, "LKW über 7,5t"},
      {ID_NEWAGENT_CARAWORLD_WOHNWAGEN, "Wohnwagen und Caravans"},
      {ID_NEWAGENT_CARAWORLD_REISEMOBILE, "Wohn- und Reisemobile"},
      {ID_NEWAGENT_CLASSICDRIVER, "Classic Driver"},
      {ID_NEWAGENT_AUTOSCOUT_MOTO, "AutoScout24 (Moto)"},
      {ID_NEWAGENT_TRUCKSCOUT_WOHN, "AutoScout24 (Wohn)"},
  };
  for (const Case& c : cases) {
    const MenuEntry* e = FindMenuCommand(bar, c.id);
    // Stops at the first missing command, since the entry is dereferenced next.
    ASSERT_NE(e, nullptr) << c.id;
    // Compares the raw text, so a shortcut belongs to the expected string, after the tab.
    EXPECT_EQ(e->text, c.text) << c.id;
  }
  // Commands without a menu entry stay out of the menus.
  for (int id : {ID_FILE_SAVE_AS_OLD, ID_FILE_LOAD_OLD, ID_HIDE_WINDOW, ID_NEWAGENT_AUTOSCOUT_CH,
                 ID_NEWAGENT_AUTOBILD, ID_UNUSED, ID_NEWAGENT_AUTOANZEIGEN_PKW})
    EXPECT_EQ(FindMenuCommand(bar, id), nullptr) << id;
  // Shortcut shown after the tab.
  const MenuEntry* save = FindMenuCommand(bar, ID_FILE_SAVE);
  // The raw text is "Suchparameter speichern\tF2"; the tab splits it into caption and shortcut. A
  // text without a tab has an empty shortcut.
  EXPECT_EQ(MenuItemCaption(*save), "Suchparameter speichern");
  EXPECT_EQ(MenuItemShortcut(*save), "F2");
  EXPECT_EQ(MenuItemShortcut(*FindMenuCommand(bar, ID_FILE_EXIT)), "");
}

TEST(MainMenuModel, SystemCommandsInTheirOrder) {
  const MenuEntry sys = BuildSystemMenu("Kolibra Tamaro Version 5.77.5");
  // Guards the fixed indexes 0 to 3 used below.
  ASSERT_EQ(sys.children.size(), 4u);
  // The caption is built from the title passed in, so the version shown follows the caller's
  // string.
  EXPECT_EQ(sys.children[0].text, "Info über Kolibra Tamaro Version 5.77.5");
  EXPECT_EQ(sys.children[0].id, IDM_ABOUTBOX);
  EXPECT_EQ(sys.children[1].id, IDM_BCA_LIVESEARCH);
  EXPECT_EQ(sys.children[1].text, "BCA-Livesuche ausführen");
  EXPECT_EQ(sys.children[2].text, "Service");
  EXPECT_EQ(sys.children[2].children[0].id, IDM_TESTSOUND);
  EXPECT_EQ(sys.children[2].children[1].text, "Ansicht zurücksetzen");
  const auto& agents = sys.children[3].children;
  std::vector<int> ids;
  // Separators are recorded as -1, so the comparison pins their places as well as the order of the
  // commands.
  for (const MenuEntry& e : agents) ids.push_back(e.separator ? -1 : e.id);
  // The ids are written as plain numbers, so a changed constant fails here just as a changed order
  // does.
  EXPECT_EQ(ids, (std::vector<int>{127, 41002, -1, 116, 126, -1, 41000, 41001}));
  EXPECT_EQ(agents[0].text, "Agenten färben");
}

TEST(MainMenuModel, ContextMenusCarryTheirCommands) {
  // The menu is a temporary that lives to the end of the statement; a pointer found in it must not
  // be kept longer.
  EXPECT_EQ(FindMenuCommand(BuildAgentListContextMenu(), ID_AGENT_DELETE)->text, "Agent löschen");
  EXPECT_EQ(FindMenuCommand(BuildHitListContextMenu(), ID_HITLIST_PARK)->text, "Fahrzeug parken...");
  EXPECT_EQ(FindMenuCommand(BuildResultGridContextMenu(), ID_ZRLIST_PARK)->text, "Fahrzeug parken");
  EXPECT_EQ(FindMenuCommand(BuildResultGridContextMenu(), ID_ZRLIST_PRICING)->text, "Fahrzeug einpreisen...");
}

// Fixture for the tests that open a real TamaroDlg. The window is a local of the test body, so it
// is gone before TearDown runs and before data_ is destroyed.
class MainMenuWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs before the test body, so the product strings are set when the window is built.
    InitProductStrings();
    // Saved before the body can change it; theConfig is global, and a changed value would carry
    // over into later tests.
    oldBca_ = theConfig.filterBcaVehicles;
  }
  void TearDown() override { theConfig.filterBcaVehicles = oldBca_; }
  ScopedDataDir data_;
  bool oldBca_ = true;
};

TEST_F(MainMenuWindow, ActionsCarryTheirIdsAndGermanTexts) {
  // Set before the window is built, so that the result does not depend on the value found in the
  // configuration.
  theConfig.filterBcaVehicles = true;
  TamaroDlg dlg;
  QAction* about = dlg.CommandAction(ID_ABOUT);
  ASSERT_NE(about, nullptr);
  // Each action carries its command id as data; the search through the hit list's menu below
  // relies on this.
  EXPECT_EQ(about->data().toInt(), ID_ABOUT);
  EXPECT_EQ(about->text(), QStringLiteral("Info über Kolibra Tamaro..."));
  QAction* sysAbout = dlg.CommandAction(IDM_ABOUTBOX);
  ASSERT_NE(sysAbout, nullptr);
  EXPECT_EQ(sysAbout->text(), QStringLiteral("Info über Kolibra Tamaro Version 5.77.5"));
  QAction* lkw = dlg.CommandAction(ID_NEWAGENT_MOBILE_LKW_OVER7500);
  ASSERT_NE(lkw, nullptr);
  EXPECT_EQ(lkw->text(), QStringLiteral("LKW über 7,5t"));
  // BuildMainMenu contains this entry, but the window has no action for it: its menus come from
  // the prepared model.
  EXPECT_EQ(dlg.CommandAction(ID_NEWAGENT_TRUCKSNL), nullptr);
  ASSERT_NE(dlg.HitListMenu(), nullptr);
  bool found = false;
  for (QAction* a : dlg.HitListMenu()->actions()) found |= a->data().toInt() == ID_HITLIST_DELETEALL;
  EXPECT_TRUE(found);
  // The top level of the menu bar: the five menus and "System".
  QStringList titles;
  for (QAction* a : dlg.menuBar()->actions()) titles << a->text();
  // Comparing whole lists also catches an extra, missing or moved menu.
  EXPECT_EQ(titles, (QStringList{QStringLiteral("Datei"), QStringLiteral("Fahrzeugsuche"), QStringLiteral("Verwaltung"),
                                 QStringLiteral("Extras"), QStringLiteral("Support"), QStringLiteral("System")}));
}

// A command whose service is missing is greyed; installing the service (or
// registering the market's dialog) enables it at once.
TEST_F(MainMenuWindow, CommandsWaitForTheirService) {
  // The stubs do nothing, as just their presence matters here. They are declared before the window
  // and so outlive it, which matters while it may hold a pointer to one.
  struct Mailer : VehicleMailer {
    void SendVehicleMail(const CarContainerPtr&, const std::string&, MailTrigger) override {}
  } mailer;
  struct Caller : CallingController {
    void CallSeller(const CarContainer&) override {}
  } caller;
  TamaroDlg dlg;
  std::size_t count = 0;
  const NewAgentCommand* commands = NewAgentCommands(&count);
  int items = 0;
  for (std::size_t i = 0; i < count; ++i) {
    QAction* a = dlg.CommandAction(commands[i].command);
    // A command in the table need not have a menu entry; those without one are passed over.
    if (!a) continue;
    ++items;
    // A market key may be null, so it is tested before HasDialog gets it.
    const bool registered = commands[i].marketKey && dlg.AgentDialogs().HasDialog(commands[i].marketKey);
    EXPECT_EQ(a->isEnabled(), registered) << commands[i].command;
  }
  // Without this the test would pass even if the loop had skipped every command.
  EXPECT_GT(items, 0) << "the menu holds the new-agent items";
  // A key without a dialog is grey; its dialog brings the command to life.
  dlg.AgentDialogs().Register("AutoScout24", nullptr);
  EXPECT_FALSE(dlg.CommandAction(ID_NEWAGENT_AUTOSCOUT)->isEnabled());
  int runs = 0;
  // Registering the same key again replaces the empty function, and the action is enabled without
  // the menus being opened or rebuilt.
  dlg.AgentDialogs().Register("AutoScout24", [&runs](suchparameter*) {
    ++runs;
    return AgentDialogResult{};
  });
  EXPECT_TRUE(dlg.CommandAction(ID_NEWAGENT_AUTOSCOUT)->isEnabled());
  dlg.CommandAction(ID_NEWAGENT_AUTOSCOUT)->trigger();
  EXPECT_EQ(runs, 1);

  struct ServiceCase {
    int command;
    // Called with true it installs the service, with false it takes it away by passing null.
    std::function<void(bool)> install;
  } services[] = {
      {ID_HITLIST_SENDMAIL, [&](bool on) { dlg.SetVehicleMailer(on ? &mailer : nullptr); }},
      {ID_ZRLIST_SENDMAIL, [&](bool on) { dlg.SetVehicleMailer(on ? &mailer : nullptr); }},
      {ID_HITLIST_CALLSELLER, [&](bool on) { dlg.SetCallingController(on ? &caller : nullptr); }},
      {ID_ZRLIST_CALLSELLER, [&](bool on) { dlg.SetCallingController(on ? &caller : nullptr); }},
  };
  for (const ServiceCase& c : services) {
    EXPECT_FALSE(dlg.CommandAction(c.command)->isEnabled()) << c.command;
    c.install(true);
    EXPECT_TRUE(dlg.CommandAction(c.command)->isEnabled()) << c.command;
    // Taking the service away has to grey the command again. The next row relies on it too: both
    // mail rows share one setter, and each row begins by expecting a greyed command.
    c.install(false);
    EXPECT_FALSE(dlg.CommandAction(c.command)->isEnabled()) << c.command;
  }
}

// Alt+A and Alt+M open their market's dialog only once it is registered.
TEST_F(MainMenuWindow, AltKeysWaitForTheirDialogs) {
  TamaroDlg dlg;
  dlg.show();
  dlg.activateWindow();
  // Qt delivers shortcuts to the active window, so the key clicks below would do nothing before
  // this wait has succeeded.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  // A key whose dialog is not registered: nothing happens, no error entry.
  // (The AutoScout24 car dialog registers itself at start-up.)
  for (const auto& [key, market] : {std::pair{Qt::Key_A, "AutoScout24"}, std::pair{Qt::Key_M, "Mobile (PKW)"}})
    if (!dlg.AgentDialogs().HasDialog(market)) QTest::keyClick(&dlg, key, Qt::AltModifier);
  std::vector<std::string> opened;
  // The loop variable is captured by value because it is gone by the time the dialog is opened,
  // while the list is captured by reference so that the test sees the entries.
  for (const char* key : {"AutoScout24", "Mobile (PKW)"})
    dlg.AgentDialogs().Register(key, [&opened, key](suchparameter*) {
      opened.push_back(key);
      return AgentDialogResult{};
    });
  QTest::keyClick(&dlg, Qt::Key_A, Qt::AltModifier);
  QTest::keyClick(&dlg, Qt::Key_M, Qt::AltModifier);
  // Checks the order and the number at once: one press opens its dialog one time.
  EXPECT_EQ(opened, (std::vector<std::string>{"AutoScout24", "Mobile (PKW)"}));
}

TEST_F(MainMenuWindow, OnlyCommandsWithAHandlerAreEnabled) {
  TamaroDlg dlg;
  QAction* mail = dlg.CommandAction(ID_MAIL_CONFIG);
  ASSERT_NE(mail, nullptr);
  EXPECT_FALSE(mail->isEnabled());
  // Without a handler the command reports false, so a caller can tell that nothing ran.
  EXPECT_FALSE(dlg.OnCommand(ID_MAIL_CONFIG));
  int runs = 0;
  // Attaching a handler enables the action that already exists; no rebuild is needed.
  dlg.AttachCommand(ID_MAIL_CONFIG, [&runs] { ++runs; });
  EXPECT_TRUE(dlg.CommandAction(ID_MAIL_CONFIG)->isEnabled());
  dlg.CommandAction(ID_MAIL_CONFIG)->trigger();
  EXPECT_EQ(runs, 1);
  // A direct call reaches the same handler as the menu action, so the count goes from 1 to 2.
  EXPECT_TRUE(dlg.OnCommand(ID_MAIL_CONFIG));
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(dlg.CommandAction(ID_ABOUT)->isEnabled());
  EXPECT_TRUE(dlg.CommandAction(ID_FILE_EXIT)->isEnabled());
  // These commands have their handlers as soon as the window is built; nothing is attached here.
  for (int id : {ID_OPTIONS, ID_ADDITIONAL_FILTERS, ID_PROXY_CONFIG, ID_SEND_SEARCHPARAMETERS, ID_SEND_ERRORLOGS,
                 ID_OPEN_DATADIR})
    EXPECT_TRUE(dlg.CommandAction(id)->isEnabled()) << id;
}

TEST_F(MainMenuWindow, WithoutAuctionsTheAuctionEntriesGo) {
  theConfig.filterBcaVehicles = false;
  TamaroDlg dlg;
  // Changing the setting alone is not what the test relies on; this call brings the menus in line
  // with it.
  dlg.InitAuctionMenuItems();
  EXPECT_EQ(dlg.CommandAction(ID_SHOW_AUCTIONS), nullptr);
  EXPECT_EQ(dlg.CommandAction(ID_NEWAGENT_BCA), nullptr);
  // The system menu's live search stays.
  EXPECT_NE(dlg.CommandAction(IDM_BCA_LIVESEARCH), nullptr);
  theConfig.filterBcaVehicles = true;
  // The entries come back, so trimming the menus must not lose what is needed to build them in
  // full again.
  dlg.InitAuctionMenuItems();
  EXPECT_NE(dlg.CommandAction(ID_SHOW_AUCTIONS), nullptr);
}

// Loaded settings that leave the menus as the window built them keep the
// menus it built: their actions stay valid and keep their states.
TEST_F(MainMenuWindow, SettingsThatLeaveTheMenusAsBuiltKeepThem) {
  theConfig.filterBcaVehicles = true;
  TamaroDlg dlg;
  QAction* about = dlg.CommandAction(ID_ABOUT);
  QAction* mail = dlg.CommandAction(ID_MAIL_CONFIG);
  const QList<QAction*> bar = dlg.menuBar()->actions();
  // The setting is the same as when the window was built, so this call must leave the menus alone.
  dlg.InitAuctionMenuItems();
  // Compares pointers, not texts: rebuilt menus would look the same but leave callers holding
  // actions that are gone.
  EXPECT_EQ(dlg.CommandAction(ID_ABOUT), about);
  EXPECT_EQ(dlg.menuBar()->actions(), bar);
  EXPECT_TRUE(about->isEnabled());
  EXPECT_FALSE(mail->isEnabled());
  theConfig.filterBcaVehicles = false;
  dlg.InitAuctionMenuItems();
  EXPECT_EQ(dlg.CommandAction(ID_SHOW_AUCTIONS), nullptr);
  // The menus have changed now, so the action is looked up again; the pointer taken earlier may no
  // longer be valid.
  EXPECT_TRUE(dlg.CommandAction(ID_ABOUT)->isEnabled());
}

namespace {

// The menu of a top-level caption ("Datei", "Support", ...) as it opens.
QMenu* OpenedMenu(TamaroDlg& dlg, const char* caption) {
  // Actions without a menu are passed over, and an unknown caption ends in nullptr, which callers
  // have to check before using the result.
  for (QAction* a : dlg.menuBar()->actions())
    if (a->menu() && FromQString(a->text()) == caption) {
      // Emits the signal Qt sends before a menu is shown, so the window refreshes its entries
      // without a menu appearing on screen.
      emit a->menu()->aboutToShow();
      return a->menu();
    }
  return nullptr;
}

// "Fernwartung starten" is greyed while its program is not beside this one
// and enabled once it is there, as the menu opens.
TEST_F(MainMenuWindow, RemoteSupportIsGreyedWithoutItsProgram) {
  RecordingLauncher launcher;
  ScopedLauncher scoped(&launcher);
  const std::filesystem::path program = ToFsPath(GetModuleFolder()) / TamaroDlg::kRemoteSupportProgram;
  // Removes what an earlier run may have left behind; a file that is not there is no error.
  std::filesystem::remove(program);
  TamaroDlg dlg;
  ASSERT_NE(dlg.CommandAction(ID_REMOTE_SUPPORT), nullptr);
  // The entry is already grey before the menu has been opened once.
  EXPECT_FALSE(dlg.CommandAction(ID_REMOTE_SUPPORT)->isEnabled());
  ASSERT_NE(OpenedMenu(dlg, "Support"), nullptr);
  EXPECT_FALSE(dlg.CommandAction(ID_REMOTE_SUPPORT)->isEnabled());
  WriteFileBytes(program, "#!/bin/sh\n");
  // The file appeared after the window was built, so the menu is opened again to have the state
  // refreshed.
  OpenedMenu(dlg, "Support");
  EXPECT_TRUE(dlg.CommandAction(ID_REMOTE_SUPPORT)->isEnabled());
  dlg.CommandAction(ID_REMOTE_SUPPORT)->trigger();
  // The start went through the launcher installed above, which counted one call.
  EXPECT_EQ(launcher.Calls().size(), 1u);
  // Checks the way back to grey and also leaves the module folder as the next run expects it.
  std::filesystem::remove(program);
  OpenedMenu(dlg, "Support");
  EXPECT_FALSE(dlg.CommandAction(ID_REMOTE_SUPPORT)->isEnabled());
}

// "Suchparameter speichern" (F2) and "speichern unter ..." have nothing to
// save while the list shows no agent (none loaded, or every one deleted):
// both are greyed then, F2 does nothing, and both follow the agents as they
// come and go.
TEST_F(MainMenuWindow, SaveCommandsAreGreyedWhileNoAgentIsShown) {
  TamaroDlg dlg;
  const std::string file = PathText(data_.path() / "f2.suchparameter");
  // Gives saving a known target, so the test can tell from the file whether F2 saved.
  dlg.AgentFiles().SetCurrentFile(file);
  QShortcut* f2 = nullptr;
  for (QShortcut* key : dlg.findChildren<QShortcut*>())
    if (key->key() == QKeySequence(Qt::Key_F2)) f2 = key;
  struct Case {
    const char* what;
    std::vector<int> visible;  // one agent per entry, with its "visible" value
    bool enabled;
  };
  const Case cases[] = {
      {"keine Agenten", {}, false},
      {"ein Agent", {1}, true},
      {"nur gelöschte Agenten", {0, 0}, false},
      {"ein gelöschter und ein gezeigter Agent", {0, 1}, true},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty list, so no agent of the row before counts.
    dlg.m_Agents.clear();
    for (std::size_t i = 0; i < c.visible.size(); ++i) {
      auto agent = std::make_shared<suchparameter>();
      // Nine letters and the index make the ids differ: AAAAAAAAA0, then AAAAAAAAA1. One digit is
      // enough for up to ten agents.
      agent->ID = std::string(9, 'A') + static_cast<char>('0' + i);
      agent->Boerse = "AutoScout24";
      agent->visible = c.visible[i];
      dlg.m_Agents.push_back(agent);
    }
    // The list was changed directly, so the menu has to be opened before the entries are compared.
    ASSERT_NE(OpenedMenu(dlg, "Datei"), nullptr);
    for (int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS}) {
      ASSERT_NE(dlg.CommandAction(id), nullptr) << id;
      EXPECT_EQ(dlg.CommandAction(id)->isEnabled(), c.enabled) << c.what << " / " << id;
    }
    // The other file commands stay as they are.
    EXPECT_TRUE(dlg.CommandAction(ID_FILE_LOAD)->isEnabled()) << c.what;
    // F2 saves exactly when the entry is enabled.
    std::filesystem::remove(ToFsPath(file));
    ASSERT_NE(f2, nullptr);
    // Emits the signal itself instead of pressing the key, so the window need not be shown or
    // active.
    emit f2->activated();
    // The file was removed just before, so its presence comes from this case alone: {0, 0} leaves
    // none, {0, 1} writes one.
    EXPECT_EQ(std::filesystem::exists(ToFsPath(file)), c.enabled) << c.what;
  }
  dlg.m_Agents.clear();
}

}  // namespace
