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

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SettingsDialogFixture.h"
#include "actions/CarContainerStorage.h"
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
#include "platform/Clock.h"
#include "platform/FsPath.h"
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

  // One run of the program with `start` on its command line.
  void RunProgram(const std::string& start, const std::function<void(TamaroDlg&)>& whileRunning) {
    SetCommandLineText(start);
    TamaroDlg dlg;
    dlg.OnInitDialog();
    dlg.AfterInitDialog();
    ASSERT_TRUE(dlg.StartupComplete());
    if (whileRunning) whileRunning(dlg);
    dlg.LogOutAndTerminate();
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
