// An agent file and its stored vehicles (".fahrzeuge" beside it) as one pair
// through the real main window: "Suchparameter laden..." saves the current
// pair before the next file comes in and reads the next file's vehicles;
// "Suchparameter speichern unter ..." writes the new pair and works on it;
// the end writes the pair of the current file. No vehicles file is written
// with fewer vehicles than it held, except by the days rule; a deletion and
// other agent changes are in the file when another file is loaded. Real
// files in a private data folder, the clock fixed, the file dialogs answered
// by the test. The window's totals equal what a start with the files would
// show after any of the commands; the stored vehicles of every market come
// back whole after a restart, and the start clears saves cut short beside
// the agent file it opens.
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "SettingsDialogFixture.h"
#include "SortListFixture.h"
#include "actions/CarContainerStorage.h"
#include "actions/EndSequence.h"
#include "actions/ParkdeckList.h"
#include "actions/VehicleActionFakes.h"
#include "agents/AgentCommands.h"
#include "agents/AgentFileCommands.h"
#include "agents/AgentFileFormat.h"
#include "app/AuctionSources.h"
#include "app/HitListModel.h"
#include "app/MainMenuModel.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "auctions/EasyautosaleRss.h"
#include "config/ItemComponent.h"
#include "resultlist/CZRListModel.h"
#include "core/DataFolders.h"
#include "core/HitText.h"
#include "core/RecordConvert.h"
#include "core/UserMessage.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/FsPath.h"
#include "platform/HttpRedirect.h"
#include "platform/Sleeper.h"
#include "platform/TextCodec.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "support/TestSleepers.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFirst = "AGENTEINS1";
constexpr const char* kSecond = "AGENTZWEI2";

std::shared_ptr<suchparameter> Agent(const std::string& id, const std::string& name) {
  auto a = std::make_shared<suchparameter>();
  a->Boerse = "BCA";
  a->Agentname = name;
  a->ID = id;
  return a;
}

// A stored vehicle of the agent, found at `found` ("%d.%m.%y - %H:%M:%S ").
CarContainerPtr Stored(const std::string& agentId, const std::string& id,
                       const std::string& found = "15.12.26 - 08:00:00 ") {
  CarContainerPtr v = TestVehicle(id);
  v->AgentID = agentId;
  v->Preis = std::to_string(10000 + std::stoi(id));
  v->Uhrzeit = found;
  return v;
}

// A new hit of a feed for the agent.
std::string FeedHit(const std::string& agentId, const std::string& id) {
  std::string text;
  AppendHitElement(text, "treffer", "neu");
  AppendHitElement(text, "autoname", "Opel Astra " + id);
  AppendHitElement(text, "autopreis", std::to_string(10000 + std::stoi(id)));
  AppendHitElement(text, "autoboerse", "AutoScout24");
  AppendHitElement(text, "autoid", id);
  AppendHitElement(text, "autourlid", id);
  AppendHitElement(text, "agentid", agentId);
  return text;
}

std::string Bytes(const std::string& path) { return ReadFileBytes(ToFsPath(path)); }

// The vehicles a ".fahrzeuge" file holds (-1: no file).
int VehiclesIn(const std::string& path) {
  if (!fs::exists(ToFsPath(path))) return -1;
  const std::string text = Bytes(path);
  int n = 0;
  for (std::size_t at = text.find("<Fahrzeug>"); at != std::string::npos; at = text.find("<Fahrzeug>", at + 1)) ++n;
  return n;
}

bool Holds(const std::string& path, const std::string& vehicleId) {
  return Bytes(path).find("<Autoname>Opel Astra " + vehicleId + "</Autoname>") != std::string::npos;
}

class MainWindowAgentFilePair : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    InitProductStrings();
    clock_.SetLocal(2026, 12, 15, 9, 0, 0);
    theConfig.warnings = false;
    theConfig.ballon = false;
    theConfig.sound = false;
    theConfig.showVehicleDetailList = false;
    theConfig.fillBothVehicleLists2 = true;
    theConfig.loadvehiclesonstartup = true;
    theConfig.tage_fahrzeuge_speichern = -1;
    // Loaded vehicles enter the duplicate keys: a key left over from the
    // file before must not turn the next file's vehicles away.
    theConfig.supress.IsActive = true;
    theConfig.supress.SuppressDuplicateIncludeLoadedVehicle = true;
    ASSERT_TRUE(theConfig.Save());
    SetUserMessageHandler([this](const std::string& text, const std::string& caption, int) {
      messages.push_back(caption + ": " + text);
    });
  }
  void TearDown() override {
    ClearHitContainer();
    theEasyautosaleReaderRecord.ownerWindow = nullptr;
    SetUserMessageHandler({});
    SetCommandLineText("");
    TerminateFlag().store(false);
    SettingsDialogTest::TearDown();
  }

  static std::string AgentFile(const std::string& name) { return GetSuchparameterFolder() + "/" + name + ".suchparameter"; }
  static std::string VehicleFile(const std::string& name) { return GetSuchparameterFolder() + "/" + name + ".fahrzeuge"; }

  // The agent file `name` with the agents and its vehicles file with `vehicles`.
  static void WritePair(const std::string& name, const AgentArray& agents, const CarContainerArray& vehicles) {
    WriteFileBytes(ToFsPath(AgentFile(name)), WriteAgentFileText(agents, NowTime(), ""));
    if (!vehicles.empty()) ASSERT_TRUE(CarContainerStorage().SaveVehicles(vehicles, VehicleFile(name)));
  }
  static CarContainerArray EightOf(const std::string& first, const std::string& second) {
    CarContainerArray v;
    for (int i = 1; i <= 8; ++i) v.push_back(Stored(i % 2 ? first : second, std::to_string(i)));
    return v;
  }

  // One run of the program with `start` on its command line; `end` ends it
  // (the end without the question when none is given).
  void RunProgram(const std::string& start, const std::function<void(TamaroDlg&)>& whileRunning,
                  const std::function<void(TamaroDlg&)>& end = {}) {
    SetCommandLineText(start);
    {
      TamaroDlg dlg;
      dlg.OnInitDialog();
      dlg.AfterInitDialog();
      ASSERT_TRUE(dlg.StartupComplete());
      if (whileRunning) whileRunning(dlg);
      if (end) end(dlg);
      else dlg.LogOutAndTerminate();
    }
    TerminateFlag().store(false);
    // The next program starts with an empty container.
    ClearHitContainer();
    theEasyautosaleReaderRecord.ownerWindow = nullptr;
  }
  static void LoadFile(TamaroDlg& dlg, const std::string& path) {
    dlg.SetAgentFileChooser([path](const std::string&) { return path; });
    dlg.OnCommand(ID_FILE_LOAD);
  }
  static void SaveFileAs(TamaroDlg& dlg, const std::string& path) {
    dlg.SetAgentFileSaveChooser([path](const std::string&) { return path; });
    dlg.OnCommand(ID_FILE_SAVE_AS);
  }
  static int ContainerHits() {
    int n = 0;
    for (const CarContainerPtr& v : theHitContainer.GetArray())
      n += v && (v->AgentID == kFirst || v->AgentID == kSecond);
    return n;
  }

  ScopedDataDir data_;
  FakeClock clock_;
  ScopedClock installed_{&clock_};
  std::vector<std::string> messages;
};

// The dealer's week: start with "agents" (8 stored vehicles), save it as
// "zweite", a feed hit arrives, load "agents" again, end. Each file keeps its
// own vehicles; "zweite" starts with its nine.
TEST_F(MainWindowAgentFilePair, EachFileKeepsItsVehiclesAcrossSaveAsLoadAndTheEnd) {
  WritePair("agents", {Agent(kFirst, "Eins"), Agent(kSecond, "Zwei")}, EightOf(kFirst, kSecond));
  const std::string a = AgentFile("agents"), b = AgentFile("zweite");
  RunProgram(a, [&](TamaroDlg& dlg) {
    ASSERT_EQ(dlg.m_loadedVehicles, 8);
    ASSERT_EQ(ContainerHits(), 8);
    // Found while "agents" is the current file: it belongs to "agents".
    dlg.OnHitText(FeedHit(kSecond, "50"));

    SaveFileAs(dlg, b);
    EXPECT_EQ(dlg.AgentFiles().CurrentFile(), b);
    EXPECT_TRUE(fs::exists(ToFsPath(b)));
    EXPECT_EQ(VehiclesIn(VehicleFile("agents")), 9) << "the pair left behind is saved";
    EXPECT_EQ(VehiclesIn(VehicleFile("zweite")), 9) << "the new pair is written whole";
    EXPECT_EQ(ContainerHits(), 9) << "the program works on the same vehicles";

    // Its row is still waiting to be shown when the next file comes.
    dlg.OnHitText(FeedHit(kFirst, "100"));
    ASSERT_EQ(ContainerHits(), 10);

    LoadFile(dlg, a);
    EXPECT_EQ(dlg.AgentFiles().CurrentFile(), a);
    // The pair left behind is saved with the hit that arrived for it.
    EXPECT_EQ(VehiclesIn(VehicleFile("zweite")), 10);
    EXPECT_TRUE(Holds(VehicleFile("zweite"), "100"));
    // The window follows "agents": its nine vehicles, no row of "zweite".
    EXPECT_EQ(ContainerHits(), 9);
    EXPECT_EQ(dlg.m_loadedVehicles, 9);
    dlg.UpdateStatusLine();
    EXPECT_NE(dlg.StartupText().find("Bestand: 9 "), std::string::npos) << dlg.StartupText();
    dlg.FlushHitDisplay();
    EXPECT_EQ(dlg.HitModel()->rowCount(), 0);
    EXPECT_EQ(dlg.ResultModel()->GetCount(), 0);
    EXPECT_EQ(dlg.m_AgentenManager.CountListedAgents(), 2);
  });
  EXPECT_EQ(VehiclesIn(VehicleFile("agents")), 9);
  for (int i = 1; i <= 8; ++i) EXPECT_TRUE(Holds(VehicleFile("agents"), std::to_string(i))) << i;
  EXPECT_TRUE(Holds(VehicleFile("agents"), "50"));
  EXPECT_FALSE(Holds(VehicleFile("agents"), "100")) << "the hit belongs to zweite";
  EXPECT_EQ(VehiclesIn(VehicleFile("zweite")), 10);

  // A start with "zweite" shows its ten vehicles.
  RunProgram(b, [&](TamaroDlg& dlg) {
    EXPECT_EQ(dlg.m_loadedVehicles, 10);
    dlg.UpdateStatusLine();
    EXPECT_NE(dlg.StartupText().find("Bestand: 10 "), std::string::npos) << dlg.StartupText();
  });
  EXPECT_EQ(VehiclesIn(VehicleFile("zweite")), 10);
}

// "speichern unter" into a folder that cannot be written: the message says
// so, and the dealer stays on his file - title, registry entry, vehicles and
// the file the end writes; the next start loads it whole.
TEST_F(MainWindowAgentFilePair, ASaveAsThatFailsLeavesTheDealerOnHisFile) {
  WritePair("agents", {Agent(kFirst, "Eins"), Agent(kSecond, "Zwei")}, EightOf(kFirst, kSecond));
  const std::string a = AgentFile("agents");
  // A folder that does not exist cannot be written, whoever runs the test.
  const std::string unwritable = GetSuchparameterFolder() + "/fehlt";
  const std::string b = unwritable + "/B.suchparameter";
  const std::string vehiclesBefore = Bytes(VehicleFile("agents"));
  const auto title = [](const TamaroDlg& dlg) { return FromQString(dlg.windowTitle()); };
  RunProgram(a, [&](TamaroDlg& dlg) {
    messages.clear();
    SaveFileAs(dlg, b);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Die Suchparameter konnten nicht gespeichert werden"), std::string::npos) << messages[0];
    EXPECT_EQ(dlg.AgentFiles().CurrentFile(), a);
    EXPECT_EQ(title(dlg), MainWindowTitle() + " [agents]");
    EXPECT_EQ(GetRecentFile(), a);
    EXPECT_EQ(ContainerHits(), 8);
    // The vehicles of "agents" were not handed to the file that was not written.
    EXPECT_EQ(Bytes(VehicleFile("agents")), vehiclesBefore);
    EXPECT_FALSE(fs::exists(ToFsPath(unwritable)));
    EXPECT_NE(RunLog().find("Suchparameter nicht gespeichert: "), std::string::npos);
  });
  EXPECT_FALSE(fs::exists(ToFsPath(unwritable)));
  EXPECT_FALSE(fs::exists(ToFsPath(GetSuchparameterFolder() + "/suchparameter.fahrzeuge")));
  EXPECT_EQ(VehiclesIn(VehicleFile("agents")), 8);

  // A start without a file on the command line takes the remembered one.
  RunProgram("", [&](TamaroDlg& dlg) {
    EXPECT_EQ(dlg.AgentFiles().CurrentFile(), a);
    EXPECT_EQ(title(dlg), MainWindowTitle() + " [agents]");
    EXPECT_EQ(dlg.m_AgentenManager.CountListedAgents(), 2);
    EXPECT_EQ(dlg.m_loadedVehicles, 8);
  });
}

// Every file of the data folder as it lies there (the run logs aside).
std::map<std::string, std::string> DataFiles() {
  std::map<std::string, std::string> files;
  const fs::path root = ToFsPath(GetDataRootFolder());
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().parent_path() != root / "Logs")
      files[e.path().lexically_relative(root).string()] = ReadFileBytes(e.path());
  return files;
}

// The data folder is full: every save of the end fails. The end by a
// signal opens no box, writes each failure to the run log and keeps its
// bound; the end by "Beenden" says them in one message that names the agent
// file, the stored vehicles and the Parkdeck. Every file stays as it was.
TEST_F(MainWindowAgentFilePair, AFullDataFolderCostsNoFileAndHoldsNoEndUp) {
  struct Case {
    const char* name;
    std::function<void(TamaroDlg&)> end;
    bool oneMessage;  // the failures said at the screen
  };
  const std::vector<Case> cases = {
      {"SIGTERM", [](TamaroDlg& dlg) { dlg.OnTerminationSignal(SIGTERM); }, false},
      {"Beenden", [](TamaroDlg& dlg) { dlg.OnClose(); }, true},
  };
  theConfig.SaveParkdeck = true;
  ASSERT_TRUE(theConfig.Save());
  WritePair("agents", {Agent(kFirst, "Eins"), Agent(kSecond, "Zwei")}, EightOf(kFirst, kSecond));
  const std::string a = AgentFile("agents");
  // A run that writes every file of the folder once.
  RunProgram(a, [&](TamaroDlg& dlg) { dlg.Parkdeck()->Add(std::make_shared<ParkdeckCarContainer>()); });
  ASSERT_TRUE(fs::exists(ToFsPath(ParkdeckList::DefaultPath())));
  for (const Case& c : cases) {
    std::map<std::string, std::string> before;  // as the start left them
    std::optional<ScopedAtomicFileFault> full;
    std::chrono::steady_clock::time_point began;
    const std::size_t logFrom = RunLog().size();
    RunProgram(
        a,
        [&](TamaroDlg& dlg) {
          // A change to save in every file the end writes.
          dlg.OnHitText(FeedHit(kFirst, "100"));
          dlg.m_AgentenManager.FindAgent(kFirst)->Agentname = "Geändert";
          before = DataFiles();
          full.emplace(AtomicFileFault{AtomicFileFault::Step::Write, 0});
          messages.clear();
        },
        [&](TamaroDlg& dlg) {
          began = std::chrono::steady_clock::now();
          c.end(dlg);
          EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(12)) << c.name;
        });
    full.reset();
    const std::string log = RunLog().substr(logFrom);
    EXPECT_EQ(log.find("Suchparameter gespeichert"), std::string::npos) << c.name;
    EXPECT_EQ(log.find("Fahrzeuge gespeichert"), std::string::npos) << c.name;
    // Every file that was not saved is in the run log with its reason.
    for (const std::string& file : {a, VehicleFile("agents"), ParkdeckList::DefaultPath(),
                                    GetConfigFolder() + "/content.xml", GetConfigFolder() + "/TamaroConfig.xml"}) {
      const std::size_t at = log.find("Beim Beenden: ");
      ASSERT_NE(at, std::string::npos) << c.name << "\n" << log;
      EXPECT_NE(log.find(file + " konnte nicht geschrieben werden", at), std::string::npos) << c.name << " " << file;
    }
    if (c.oneMessage) {
      ASSERT_EQ(messages.size(), 1u) << c.name;
      EXPECT_EQ(messages[0].rfind(std::string(kEndFailureCaption) + ": ", 0), 0u) << messages[0];
      for (const std::string& file : {a, VehicleFile("agents"), ParkdeckList::DefaultPath()})
        EXPECT_NE(messages[0].find(file), std::string::npos) << file << "\n" << messages[0];
      EXPECT_NE(messages[0].find("Fahrzeuge nicht gespeichert"), std::string::npos) << messages[0];
      EXPECT_NE(messages[0].find("Parkplatz nicht gespeichert"), std::string::npos) << messages[0];
    } else {
      EXPECT_TRUE(messages.empty()) << c.name << ": " << messages.front();
    }
    EXPECT_EQ(DataFiles(), before) << c.name;
  }
}

// A start on a data folder that takes no file says so once, loads the
// dealer's files as they are and changes none of them.
TEST_F(MainWindowAgentFilePair, AStartOnAnUnwritableDataFolderSaysSoOnce) {
  WritePair("agents", {Agent(kFirst, "Eins"), Agent(kSecond, "Zwei")}, EightOf(kFirst, kSecond));
  const std::map<std::string, std::string> before = DataFiles();
  ScopedAtomicFileFault readOnly({AtomicFileFault::Step::Write, 0});
  messages.clear();
  RunProgram(
      AgentFile("agents"),
      [&](TamaroDlg& dlg) {
        EXPECT_EQ(dlg.m_AgentenManager.CountListedAgents(), 2);
        EXPECT_EQ(dlg.m_loadedVehicles, 8);
        std::vector<std::string> aboutTheFolder;
        for (const std::string& m : messages)
          if (m.find("Datenverzeichnis") != std::string::npos) aboutTheFolder.push_back(m);
        ASSERT_EQ(aboutTheFolder.size(), 1u) << messages.size();
        EXPECT_NE(aboutTheFolder[0].find(GetDataRootFolder() + " kann nicht geschrieben werden"), std::string::npos)
            << aboutTheFolder[0];
      },
      [](TamaroDlg& dlg) { dlg.OnTerminationSignal(SIGTERM); });
  EXPECT_EQ(DataFiles(), before);
  EXPECT_NE(RunLog().find("Datenverzeichnis nicht beschreibbar: "), std::string::npos);
}

// A save of the stored vehicles or of the Parkdeck that fails while the
// program runs is said in the status line; a load of another file does not
// leave vehicles behind that could not be written.
TEST_F(MainWindowAgentFilePair, AVehicleOrParkdeckSaveThatFailsIsSaidInTheStatusLine) {
  struct Case {
    const char* name;
    std::string blocked;  // a folder takes the file's place
    std::function<void(TamaroDlg&)> save;
    const char* said;
  };
  WritePair("agents", {Agent(kFirst, "Eins"), Agent(kSecond, "Zwei")}, EightOf(kFirst, kSecond));
  WritePair("andere", {Agent("AGENTDREI3", "Drei")}, {});
  const std::vector<Case> cases = {
      {"Fahrzeuge", VehicleFile("agents"), [](TamaroDlg& dlg) { LoadFile(dlg, AgentFile("andere")); },
       "Fahrzeuge nicht gespeichert: "},
      {"Parkplatz", ParkdeckList::DefaultPath(),
       [](TamaroDlg& dlg) {
         dlg.Parkdeck()->Add(std::make_shared<ParkdeckCarContainer>());
         EXPECT_FALSE(dlg.Parkdeck()->Save());
       },
       "Parkplatz nicht gespeichert: "},
  };
  for (const Case& c : cases) {
    RunProgram(AgentFile("agents"), [&](TamaroDlg& dlg) {
      fs::remove_all(ToFsPath(c.blocked));
      fs::create_directories(ToFsPath(c.blocked));
      c.save(dlg);
      EXPECT_EQ(dlg.StartupText().rfind(c.said, 0), 0u) << c.name << ": " << dlg.StartupText();
      EXPECT_NE(dlg.StartupText().find(c.blocked), std::string::npos) << dlg.StartupText();
      EXPECT_EQ(dlg.AgentFiles().CurrentFile(), AgentFile("agents")) << c.name;
      EXPECT_EQ(ContainerHits(), 8) << c.name;
      fs::remove_all(ToFsPath(c.blocked));
    });
  }
}

// Stored vehicles switched on while the program runs: the file beside the
// agent file was not read in this run and is not written over at the end.
TEST_F(MainWindowAgentFilePair, AVehicleFileNotReadInThisRunIsNotWrittenOver) {
  theConfig.loadvehiclesonstartup = false;
  ASSERT_TRUE(theConfig.Save());
  WritePair("agents", {Agent(kFirst, "Eins"), Agent(kSecond, "Zwei")}, EightOf(kFirst, kSecond));
  const std::string before = Bytes(VehicleFile("agents"));
  RunProgram(AgentFile("agents"), [&](TamaroDlg& dlg) {
    EXPECT_EQ(ContainerHits(), 0);
    theConfig.loadvehiclesonstartup = true;
    dlg.OnHitText(FeedHit(kFirst, "100"));
  });
  EXPECT_EQ(Bytes(VehicleFile("agents")), before);
}

// A deletion, and a change the program does not save at once (the agents'
// colours), are in the file once another file is loaded; the deleted agent
// does not come back when the file is opened again.
TEST_F(MainWindowAgentFilePair, AgentChangesAreInTheFileWhenAnotherIsLoaded) {
  WritePair("haendler", {Agent(kFirst, "Eins"), Agent(kSecond, "Zwei")}, EightOf(kFirst, kSecond));
  WritePair("andere", {Agent("AGENTDREI3", "Drei")}, {});
  const std::string a = AgentFile("haendler");
  RunProgram(a, [&](TamaroDlg& dlg) {
    dlg.SelectAgentById(kSecond);
    dlg.DeleteSelectedAgents(true);
    // The deletion is written at once.
    dlg.AgentFiles().WaitForSaves();
    EXPECT_EQ(Bytes(a).find("<Agentname>Zwei</Agentname>"), std::string::npos);
    dlg.ColorAllAgents();
    const COLORREF colour = dlg.m_AgentenManager.FindAgent(kFirst)->Agentenfarbe;
    ASSERT_NE(colour, 0xFFFFFFu);

    LoadFile(dlg, AgentFile("andere"));
    ASSERT_EQ(dlg.AgentFiles().CurrentFile(), AgentFile("andere"));
    // Read back: one agent, with its colour.
    AgentArray read;
    AgentenManager reader(read);
    ASSERT_TRUE(reader.LoadSearchParameterFile(a));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->ID, kFirst);
    EXPECT_EQ(read[0]->Agentenfarbe, colour);
    // The deleted agent's vehicles went with it; the other's stay.
    EXPECT_EQ(VehiclesIn(VehicleFile("haendler")), 4);

    LoadFile(dlg, a);
    EXPECT_EQ(dlg.m_AgentenManager.CountListedAgents(), 1);
    EXPECT_EQ(dlg.m_AgentenManager.FindAgent(kSecond), nullptr);
    EXPECT_EQ(ContainerHits(), 4);
  });
}

// Over every step of switching files, including "speichern unter" onto a
// file that holds vehicles of its own, no vehicles file holds fewer vehicles
// than before; only the days rule ("tage_fahrzeuge_speichern") leaves old
// vehicles out.
TEST_F(MainWindowAgentFilePair, NoVehicleFileShrinksButByTheDaysRule) {
  struct Case {
    int keepDays;
    int oldInA;  // vehicles of "agents" found ten days ago
  };
  for (const Case c : {Case{-1, 0}, Case{1, 3}}) {
    theConfig.tage_fahrzeuge_speichern = -1;  // the files as the test gives them
    for (const char* name : {"agents", "zweite", "dritte"}) {
      fs::remove(ToFsPath(AgentFile(name)));
      fs::remove(ToFsPath(VehicleFile(name)));
    }
    CarContainerArray eight = EightOf(kFirst, kSecond);
    for (int i = 0; i < c.oldInA; ++i) eight[i]->Uhrzeit = "05.12.26 - 08:00:00 ";
    WritePair("agents", {Agent(kFirst, "Eins"), Agent(kSecond, "Zwei")}, eight);
    // "dritte" holds three vehicles of the first agent and one of an agent
    // that is not among the agents saved over it.
    WritePair("dritte", {Agent(kFirst, "Eins")},
              {Stored(kFirst, "300"), Stored(kFirst, "301"), Stored(kFirst, "302"), Stored("AGENTWEG99", "303")});
    theConfig.tage_fahrzeuge_speichern = c.keepDays;
    ASSERT_TRUE(theConfig.Save());

    std::map<std::string, int> held;
    const auto noneShrank = [&](const std::string& step) {
      for (const char* name : {"agents", "zweite", "dritte"}) {
        const int now = VehiclesIn(VehicleFile(name));
        auto it = held.find(name);
        if (it != held.end()) EXPECT_GE(now, it->second) << name << " after " << step << " days " << c.keepDays;
        held[name] = std::max(now, it == held.end() ? now : it->second);
      }
    };
    RunProgram(AgentFile("agents"), [&](TamaroDlg& dlg) {
      // The days rule acts when a file is written, not when it is read.
      ASSERT_EQ(ContainerHits(), 8);
      held["agents"] = 8 - c.oldInA;
      SaveFileAs(dlg, AgentFile("zweite"));
      noneShrank("speichern unter zweite");
      dlg.OnHitText(FeedHit(kSecond, "100"));
      LoadFile(dlg, AgentFile("agents"));
      noneShrank("laden agents");
      LoadFile(dlg, AgentFile("zweite"));
      noneShrank("laden zweite");
      EXPECT_EQ(ContainerHits(), 9 - c.oldInA);
      SaveFileAs(dlg, AgentFile("dritte"));
      noneShrank("speichern unter dritte");
      EXPECT_TRUE(Holds(VehicleFile("dritte"), "300"));
      EXPECT_TRUE(Holds(VehicleFile("dritte"), "100"));
    });
    noneShrank("Ende");
    EXPECT_EQ(VehiclesIn(VehicleFile("agents")), 8 - c.oldInA) << c.keepDays;
    EXPECT_EQ(VehiclesIn(VehicleFile("zweite")), 9 - c.oldInA) << c.keepDays;
    // Its own three of the first agent join the nine; the vehicle whose
    // agent is not in the file any more is not loaded (as at a start).
    EXPECT_EQ(VehiclesIn(VehicleFile("dritte")), 12 - c.oldInA) << c.keepDays;
  }
}

// A vehicles file that failed to load (and could not be set aside) is never
// written over: not when the next file is loaded, not at the end.
TEST_F(MainWindowAgentFilePair, AVehicleFileThatFailedToLoadIsNeverSavedOver) {
  WritePair("agents", {Agent(kFirst, "Eins")}, {});
  WritePair("andere", {Agent(kSecond, "Zwei")}, {Stored(kSecond, "7")});
  const std::string damaged = VehicleFile("agents");
  WriteFileBytes(ToFsPath(damaged), "kaputt");
  // The name it would be set aside under is taken by a folder.
  fs::create_directories(ToFsPath(damaged + ".defekt 2026.12.15 09-00-00") / "belegt");
  RunProgram(AgentFile("agents"), [&](TamaroDlg& dlg) {
    dlg.OnHitText(FeedHit(kFirst, "100"));
    LoadFile(dlg, AgentFile("andere"));
    EXPECT_EQ(Bytes(damaged), "kaputt");
    EXPECT_EQ(ContainerHits(), 1);
    LoadFile(dlg, AgentFile("agents"));
    EXPECT_EQ(ContainerHits(), 0);
  });
  EXPECT_EQ(Bytes(damaged), "kaputt");
  EXPECT_EQ(VehiclesIn(VehicleFile("andere")), 1);
}

// A Mobile listing one source delivered for the file before is no repeat
// for the next file's agent: the other source's copy is filed for it.
TEST_F(MainWindowAgentFilePair, TheNextFilesAgentsMeetTheRunAfresh) {
  theConfig.useMobileOverPartner = true;
  theConfig.useMobileOverSpider = true;
  theConfig.useMobilePartnerAndSpiderCrossReadFiltering = true;
  ASSERT_TRUE(theConfig.Save());
  WritePair("agents", {Agent(kFirst, "Eins")}, {});
  WritePair("andere", {Agent(kSecond, "Zwei")}, {});
  const auto mobileHit = [](const std::string& agentId) {
    std::string text = FeedHit(agentId, "412345001");
    AppendHitElement(text, "modificationTime", "2026-12-15T08:00:00");
    record_convert::ReplaceAll(text, "AutoScout24", "Mobile (PKW)");
    return text;
  };
  RunProgram(AgentFile("agents"), [&](TamaroDlg& dlg) {
    dlg.OnHitText(mobileHit(kFirst));
    ASSERT_EQ(ContainerHits(), 1);
    LoadFile(dlg, AgentFile("andere"));
    ASSERT_EQ(ContainerHits(), 0);
    dlg.OnHitText(mobileHit(kSecond));
    EXPECT_EQ(ContainerHits(), 1);
  });
}

// ---- The window's totals after commands, against a fresh start ----------------------------

constexpr const char* kThird = "AGENTDREI3";

// "Bestand:" of the status line, the filter line and the suppressed total.
struct WindowTotals {
  std::string stock;       // the number after "Bestand: "
  std::string filterLine;  // as shown
  int hits = 0, duplicates = 0, zip = 0, spareParts = 0;
  bool operator==(const WindowTotals&) const = default;
};

std::ostream& operator<<(std::ostream& out, const WindowTotals& t) {
  return out << "Bestand " << t.stock << " [" << t.filterLine << "] " << t.hits << "/" << t.duplicates << "/" << t.zip
             << "/" << t.spareParts;
}

WindowTotals TotalsOf(TamaroDlg& dlg) {
  dlg.UpdateStatusLine();
  dlg.UpdateFilterStatusText();
  WindowTotals t;
  const std::string line = dlg.StartupText();
  const std::size_t at = line.find("Bestand: ");
  if (at != std::string::npos) {
    const std::size_t from = at + 9;
    t.stock = line.substr(from, line.find(' ', from) - from);
  }
  t.filterLine = dlg.FilterLineText();
  t.hits = dlg.m_hitTotal;
  t.duplicates = dlg.m_duplicateCount;
  t.zip = dlg.m_zipCount;
  t.spareParts = dlg.m_sparePartCount;
  return t;
}

// What the window shows for `hits` vehicles with these suppressions (all
// three filters on).
WindowTotals Shown(int hits, int duplicates, int zip, int spareParts) {
  WindowTotals t;
  t.stock = std::to_string(hits);
  const auto part = [](const char* name, int n) { return std::string(name) + (n > 0 ? ": " + std::to_string(n) : ""); };
  t.filterLine = part("Postleitzahlfilter", zip) + part("    Ersatzteilfilter", spareParts) +
                 part("    Duplikatefilter", duplicates);
  t.hits = hits;
  t.duplicates = duplicates;
  t.zip = zip;
  t.spareParts = spareParts;
  return t;
}

// Stored vehicles of the agent, numbered from `first`, with these
// suppressions (0 none, 1 spare part, 2 post code, 3 duplicate).
CarContainerArray StoredWith(const std::string& agentId, int first, const std::vector<int>& suppressions) {
  CarContainerArray v;
  for (std::size_t i = 0; i < suppressions.size(); ++i) {
    v.push_back(Stored(agentId, std::to_string(first + static_cast<int>(i))));
    v.back()->SuppressionType = suppressions[i];
  }
  return v;
}

// "eins" (two agents, 12 vehicles: 3 duplicates, 1 post code, 3 spare parts)
// and "zwei" (one agent, 4 vehicles: 1 duplicate, 1 spare part); every
// sequence of commands ends with totals a start with the files it leaves
// would show, and those of the table.
TEST_F(MainWindowAgentFilePair, TheWindowTotalsEqualAFreshStartAfterEverySequence) {
  theConfig.Ersatzteilfilter = true;
  theConfig.Postleitzahlfilter = true;
  ASSERT_TRUE(theConfig.Save());
  const auto select = [](TamaroDlg& dlg, const std::string& id) { dlg.SelectAgentById(id); };
  const auto addFile = [](TamaroDlg& dlg, const std::string& path) {
    dlg.SetAgentFileChooser([path](const std::string&) { return path; });
    dlg.OnCommand(ID_FILE_ADD);
  };
  const auto hit = [](const std::string& agentId, const std::string& id, const std::string& name) {
    std::string text = FeedHit(agentId, id);
    record_convert::ReplaceAll(text, "Opel Astra " + id, name);
    return text;
  };
  struct Case {
    const char* what;
    std::function<void(TamaroDlg&)> steps;
    WindowTotals expected;
  };
  const Case cases[] = {
      {"delete an agent, then load another file",
       [&](TamaroDlg& dlg) {
         select(dlg, kFirst);
         dlg.DeleteSelectedAgents(true);
         LoadFile(dlg, AgentFile("zwei"));
       },
       Shown(4, 1, 0, 1)},
      {"delete an agent, load another file and this one again",
       [&](TamaroDlg& dlg) {
         select(dlg, kSecond);
         dlg.DeleteSelectedAgents(true);
         LoadFile(dlg, AgentFile("zwei"));
         LoadFile(dlg, AgentFile("eins"));
       },
       Shown(6, 2, 1, 1)},
      {"load another file and this one again",
       [&](TamaroDlg& dlg) {
         LoadFile(dlg, AgentFile("zwei"));
         LoadFile(dlg, AgentFile("eins"));
       },
       Shown(12, 3, 1, 3)},
      {"an agent off and on: its vehicles leave with the start",
       [&](TamaroDlg& dlg) {
         dlg.SetAgentThreadStarter([](const std::shared_ptr<suchparameter>&) {});
         dlg.SendAgentCommand(kFirst, kAgentBreak);
         dlg.SendAgentCommand(kFirst, kAgentStart);
       },
       Shown(6, 1, 0, 2)},
      {"add another file's agents",
       [&](TamaroDlg& dlg) { addFile(dlg, AgentFile("zwei")); },
       Shown(12, 3, 1, 3)},
      {"add another file's agents and save over that file",
       [&](TamaroDlg& dlg) {
         addFile(dlg, AgentFile("zwei"));
         SaveFileAs(dlg, AgentFile("zwei"));
       },
       Shown(16, 4, 1, 4)},
      {"save as a new file",
       [&](TamaroDlg& dlg) { SaveFileAs(dlg, AgentFile("drei")); },
       Shown(12, 3, 1, 3)},
      {"new hits, one a spare part, then an agent deleted",
       [&](TamaroDlg& dlg) {
         SparePartTerms.Add("Ersatzteil");
         dlg.OnHitText(hit(kFirst, "50", "Opel Vectra"));
         dlg.OnHitText(hit(kFirst, "51", "Ersatzteil Opel Kadett"));
         dlg.OnHitText(hit(kSecond, "52", "Ersatzteil Opel Corsa"));
         dlg.OnHitText(hit(kSecond, "53", "Opel Zafira"));
         select(dlg, kSecond);
         dlg.DeleteSelectedAgents(true);
       },
       Shown(8, 2, 1, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"eins", "zwei", "drei"})
      for (const std::string& path : {AgentFile(name), VehicleFile(name)}) fs::remove(ToFsPath(path));
    WritePair("eins", {Agent(kFirst, "Eins"), Agent(kSecond, "Zwei")},
              [] {
                CarContainerArray v = StoredWith(kFirst, 1, {0, 3, 2, 1, 0, 3});
                for (const CarContainerPtr& x : StoredWith(kSecond, 11, {0, 0, 3, 1, 1, 0})) v.push_back(x);
                return v;
              }());
    WritePair("zwei", {Agent(kThird, "Drei")}, StoredWith(kThird, 21, {0, 3, 1, 0}));
    std::string current;
    WindowTotals after;
    RunProgram(AgentFile("eins"), [&](TamaroDlg& dlg) {
      ASSERT_EQ(TotalsOf(dlg), Shown(12, 3, 1, 3)) << "the start";
      c.steps(dlg);
      after = TotalsOf(dlg);
      current = dlg.AgentFiles().CurrentFile();
    });
    SparePartTerms.Remove("Ersatzteil");
    EXPECT_EQ(after, c.expected);
    WindowTotals fresh;
    RunProgram(current, [&](TamaroDlg& dlg) { fresh = TotalsOf(dlg); });
    EXPECT_EQ(after, fresh) << "a start with " << current;
  }
}

// ---- Stored vehicles of every market across a restart --------------------------------------

// Two hits of each market's source, filed as that source's reader sends
// them: the URL id each reader fills, and the modification time where the
// source has one.
struct MarketHits {
  const char* key;
  const char* agentId;
  const char* urlIds[2];
  const char* modified;
};
constexpr MarketHits kMarkets[] = {
    {"Mobile (PKW)", "MARKTMOB01", {"412345001", "412345002"}, "2026-12-15T08:00:00"},
    {"Mobile (LKW bis 7,5t)", "MARKTMOB02", {"412345011", "412345012"}, "2026-12-15T08:10:00"},
    {"AutoScout24", "MARKTAS001", {"3f2a9c1e-0001", "3f2a9c1e-0002"}, ""},
    {"AutoScout24 (Moto)", "MARKTAS002", {"3f2a9c1e-0011", "3f2a9c1e-0012"}, ""},
    {"Autoscout (CH)", "MARKTAS003", {"7001", "7002"}, ""},
    {"AutoScout24 (LKW)", "MARKTTRK01",
     {"https://www.truckscout24.de/angebote/4711", "https://www.truckscout24.de/angebote/4712"}, ""},
    {"Classic Driver", "MARKTCLA01", {"porsche/911/1973/1234", "porsche/911/1974/1235"}, ""},
    {"Caraworld (Wohn- und Reisemobile)", "MARKTCAR01",
     {"https://www.caraworld.de/angebot/501", "https://www.caraworld.de/angebot/502"}, ""},
    {"Autoanzeigen (PKW)", "MARKTAAZ01", {"9001", "9002"}, ""},
    {"BCA", "MARKTBCA01", {"V1", "V2"}, ""},
};
constexpr const char* kEasyAgent = "MARKTEAS01";

std::string MarketHit(const MarketHits& m, int n, int price) {
  std::string text;
  AppendHitElement(text, "treffer", "neu");
  if (*m.modified) AppendHitElement(text, "modificationTime", m.modified);
  AppendHitElement(text, "autoname", std::string(m.key) + " Wagen " + std::to_string(n));
  AppendHitElement(text, "autopreis", std::to_string(price));
  AppendHitElement(text, "autoboerse", m.key);
  AppendHitElement(text, "autoid", std::string("L") + m.urlIds[n]);
  AppendHitElement(text, "autourlid", m.urlIds[n]);
  AppendHitElement(text, "agentid", m.agentId);
  return text;
}

// An item of the easyautosale feed of the make "VW".
std::string EasyItem(const std::string& number, const std::string& model) {
  return "<item><title>VW " + model + "</title><link>https://www.easyautosale.de/fahrzeug/" + number +
         "?src=rss</link><category>Kombi</category><pubDate>Mon, 14 Dec 2026 10:00:00 +0100</pubDate>"
         "<description>05/2019, 85.000 km, 110 kW</description></item>";
}

// Every market's stored vehicles, at least two of one agent and two older
// easyautosale records without a URL id, survive a restart whole, and the
// end writes them all; the same easyautosale feed run after the restart
// files none of its listings again, only the one it did not bring before.
TEST_F(MainWindowAgentFilePair, EveryMarketsStoredVehiclesSurviveARestartWhole) {
  theConfig.filterEasyautosaleVehicles = true;
  ASSERT_TRUE(theConfig.Save());
  InstantSleeper instant;
  ScopedSleeper sleeper(&instant);
  AgentArray agents;
  for (const MarketHits& m : kMarkets) {
    agents.push_back(Agent(m.agentId, m.key));
    agents.back()->Boerse = m.key;
    agents.back()->Agentaktiv = 0;  // no search of its own in this test
  }
  agents.push_back(Agent(kEasyAgent, "Easy"));
  agents.back()->Boerse = "easyautosale";
  // Written before the easyautosale vehicles carried a URL id.
  CarContainerArray older;
  for (const char* id : {"801", "802"}) {
    older.push_back(Stored(kEasyAgent, id));
    older.back()->Boerse = "easyautosale";
    older.back()->URLID = "";
  }
  WritePair("markt", agents, older);

  std::string feed = EasyItem("abc-1", "Golf") + EasyItem("abc-2", "Passat");
  TestHttpServer feeds;
  feeds.OnRequest([&feed](const RecordedRequest& r) {
    const std::string items = r.path == EasyautosaleFeedPath("VW") ? feed : std::string();
    return TestHttpResponse::Text("<rss><channel>" + items + "</channel></rss>", "application/rss+xml");
  });
  ScopedHttpRedirects redirect("https://www.easyautosale.de=" + feeds.Origin());
  const auto runFeeds = [](TamaroDlg& dlg) {
    ASSERT_NE(dlg.OwnEasyautosale(), nullptr);
    dlg.OwnEasyautosale()->StartLiveSearch();
    ASSERT_TRUE(QTest::qWaitFor([] { return !theEasyautosaleReaderRecord.busy.load(); }, 60000));
    dlg.FlushHitDisplay();
  };
  const std::size_t markets = std::size(kMarkets);
  RunProgram(AgentFile("markt"), [&](TamaroDlg& dlg) {
    EXPECT_EQ(dlg.m_loadedVehicles, 2) << "both older records of the agent";
    int price = 20000;
    for (const MarketHits& m : kMarkets)
      for (int n = 0; n < 2; ++n) dlg.OnHitText(MarketHit(m, n, price += 100));
    runFeeds(dlg);
    EXPECT_EQ(dlg.m_newHitCount, static_cast<int>(2 * markets + 2));
    EXPECT_EQ(theHitContainer.GetCount(), 2 * markets + 4);
  });
  const std::string file = VehicleFile("markt");
  ASSERT_EQ(VehiclesIn(file), static_cast<int>(2 * markets + 4));

  feed += EasyItem("abc-3", "Touran");
  RunProgram(AgentFile("markt"), [&](TamaroDlg& dlg) {
    EXPECT_EQ(dlg.m_loadedVehicles, static_cast<int>(2 * markets + 4)) << "every stored vehicle";
    EXPECT_EQ(dlg.m_hitTotal, static_cast<int>(2 * markets + 4));
    runFeeds(dlg);
    EXPECT_EQ(dlg.m_newHitCount, 1) << "only the listing the feed did not bring before";
    EXPECT_EQ(theHitContainer.GetCount(), 2 * markets + 5);
  });
  const std::string saved = Bytes(file);
  EXPECT_EQ(VehiclesIn(file), static_cast<int>(2 * markets + 5));
  for (const MarketHits& m : kMarkets)
    for (const char* id : m.urlIds) EXPECT_NE(saved.find(std::string("<URLID>") + id + "</URLID>"), std::string::npos) << m.key << " " << id;
  for (const char* number : {"abc-1", "abc-2", "abc-3"})
    EXPECT_NE(saved.find(std::string("<URLID>https://www.easyautosale.de/fahrzeug/") + number + "?src=rss</URLID>"),
              std::string::npos)
        << number;
  for (const char* id : {"801", "802"}) EXPECT_TRUE(Holds(file, id)) << id;
}

// ---- Saves cut short beside an agent file of the dealer's own folder ------------------------

TEST_F(MainWindowAgentFilePair, LeftoverSavesBesideTheAgentFileAreGoneAfterTheStart) {
  TempDir own;  // "Meine Agenten", outside the data folder
  const std::string agents = (own.path() / "A.suchparameter").string();
  WriteFileBytes(ToFsPath(agents), WriteAgentFileText({Agent(kFirst, "Eins")}, NowTime(), ""));
  ASSERT_TRUE(CarContainerStorage().SaveVehicles({Stored(kFirst, "1")}, (own.path() / "A.fahrzeuge").string()));
  const std::vector<std::string> leftovers = {".A.fahrzeuge.tmp-a1b2c3d4", ".A.suchparameter.tmp-0z9y8x7w",
                                              ".C.fahrzeuge.tmp-qqqqqqqq"};
  const std::vector<std::string> kept = {"A.fahrzeuge.tmp-a1b2c3d4",  ".A.fahrzeuge.tmp-a1b2c3",
                                         ".A.fahrzeuge.tmp-A1B2C3D4", ".A.fahrzeuge.bak",
                                         "notizen.txt",               ".A.fahrzeuge.tmp-a1b2c3d4x"};
  for (const std::string& name : leftovers) WriteFileBytes(own.path() / name, std::string(64, 'x'));
  for (const std::string& name : kept) WriteFileBytes(own.path() / name, "behalten");
  fs::create_directory(own.path() / ".B.fahrzeuge.tmp-abcdefgh");  // a folder, not a save
  RunProgram(agents, [&](TamaroDlg& dlg) {
    EXPECT_EQ(dlg.m_loadedVehicles, 1);
    for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(own.path() / name)) << name;
  });
  for (const std::string& name : kept) {
    ASSERT_TRUE(fs::exists(own.path() / name)) << name;
    EXPECT_EQ(ReadFileBytes(own.path() / name), "behalten") << name;
  }
  EXPECT_TRUE(fs::is_directory(own.path() / ".B.fahrzeuge.tmp-abcdefgh"));
  EXPECT_EQ(VehiclesIn((own.path() / "A.fahrzeuge").string()), 1);
}

}  // namespace
