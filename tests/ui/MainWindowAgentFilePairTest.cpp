// An agent file and its stored vehicles (".fahrzeuge" beside it) as one pair
// through the real main window: "Suchparameter laden..." saves the current
// pair before the next file comes in and reads the next file's vehicles;
// "Suchparameter speichern unter ..." writes the new pair and works on it;
// the end writes the pair of the current file. No vehicles file is written
// with fewer vehicles than it held, except by the days rule; a deletion and
// other agent changes are in the file when another file is loaded. Real
// files in a private data folder, the clock fixed, the file dialogs answered
// by the test.
#include <QApplication>
#include <QTableView>
#include <QTreeView>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SettingsDialogFixture.h"
#include "actions/CarContainerStorage.h"
#include "actions/EndSequence.h"
#include "actions/ParkdeckList.h"
#include "actions/VehicleActionFakes.h"
#include "agents/AgentFileCommands.h"
#include "agents/AgentFileFormat.h"
#include "app/HitListModel.h"
#include "app/MainMenuModel.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "resultlist/CZRListModel.h"
#include "core/DataFolders.h"
#include "core/HitText.h"
#include "core/RecordConvert.h"
#include "core/UserMessage.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/FsPath.h"
#include "platform/TextCodec.h"
#include "support/TempDir.h"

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
    for (const char* id : {kFirst, kSecond}) theHitContainer.RemoveByAgent(id, false);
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
    for (const char* id : {kFirst, kSecond}) theHitContainer.RemoveByAgent(id, false);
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

}  // namespace
