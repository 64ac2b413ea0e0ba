// The end of the program and the hit archive on the real main window, with
// real files in a private data folder: the stages of the end in their order
// (shown and logged), the agents in the default file when none is set, the
// stored vehicles and the Parkdeck only when their options say so, the
// temporary files removed and counted, a stage whose write fails followed by
// the next; the stored vehicles loaded at the next start; and the archive
// commands writing, reading and showing through the program's own services.
#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SettingsDialogFixture.h"
#include "actions/CarContainerStorage.h"
#include "actions/ParkdeckList.h"
#include "agents/AgentFileCommands.h"
#include "actions/VehicleActionFakes.h"
#include "agents/AgentFileFormat.h"
#include "app/HitListModel.h"
#include "app/MainMenuModel.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "core/UserMessage.h"
#include "dialogs/actions/dlg_archivliste.h"
#include "platform/Clock.h"
#include "platform/FsPath.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct RecordingEndWindow : EndWindowService {
  void Open() override { shown.push_back("open"); }
  void ShowStage(const std::string& text) override { shown.push_back(text); }
  void Close() override { shown.push_back("close"); }
  std::vector<std::string> shown;
};

class MainWindowEnd : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    InitProductStrings();
    clock_.SetLocal(2026, 6, 20, 12, 0, 0);
    theConfig.warnings = false;
    theConfig.ballon = false;
    theConfig.sound = false;
    theConfig.tage_fahrzeuge_speichern = -1;
    theConfig.showVehicleDetailList = false;
    SetUserMessageHandler([this](const std::string& text, const std::string& caption, int) {
      messages.push_back(caption + ": " + text);
    });
  }
  void TearDown() override {
    theHitContainer.RemoveByAgent(kAgentId, false);
    SetUserMessageHandler({});
    SetCommandLineText("");
    TerminateFlag().store(false);
    SettingsDialogTest::TearDown();
  }
  // The lines of the run log, from `from` on, that are among `wanted`, in order.
  static std::vector<std::string> LoggedOf(const std::string& log, std::size_t from,
                                           const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    for (std::size_t at = from; at < log.size();) {
      std::size_t end = log.find("\r\n", at);
      if (end == std::string::npos) end = log.size();
      const std::string line = log.substr(at, end - at);
      const std::size_t sep = line.find(" : ");
      const std::string text = sep == std::string::npos ? line : line.substr(sep + 3);
      if (std::find(wanted.begin(), wanted.end(), text) != wanted.end()) out.push_back(text);
      at = end + 2;
    }
    return out;
  }
  static std::shared_ptr<suchparameter> Agent() {
    auto a = std::make_shared<suchparameter>();
    a->Boerse = "BCA";
    a->Agentname = "Auktion";
    a->ID = kAgentId;
    return a;
  }
  static CarContainerPtr Hit(const std::string& id) {
    CarContainerPtr v = TestVehicle(id);
    v->AgentID = kAgentId;
    v->Uhrzeit = "20.06.26 - 11:00:00 ";
    return v;
  }
  // A window whose end is recorded.
  void Install(TamaroDlg& dlg) {
    MainWindowServices s = dlg.Services();
    s.endWindow = &end;
    dlg.SetServices(s);
  }
  static void Touch(const std::string& folder, const std::string& name) {
    fs::create_directories(ToFsPath(folder));
    WriteFileBytes(ToFsPath(folder) / name, "x");
  }

  static constexpr const char* kAgentId = "AUKTION001";
  ScopedDataDir data_;
  FakeClock clock_;
  ScopedClock installed_{&clock_};
  RecordingEndWindow end;
  std::vector<std::string> messages;
};

const std::vector<std::string> kEndLines = {
    "Einstellungen speichern", "Suchparameter speichern", "Suchparameter gespeichert",
    "Ersatzteilfilter speichern", "Postleitzahlenfilter speichern", "Telefonfilter speichern",
    "Fahrzeuge speichern", "Fahrzeuge gespeichert", "Parkplatz speichern", "Temporäre Dateien löschen",
    "2 HTML Dateien gelöscht", "1 CSV Dateien gelöscht", "0 CSV Dateien gelöscht", "0 HTML Dateien gelöscht"};

TEST_F(MainWindowEnd, StagesFilesAndLinesAsTheOptionsSay) {
  struct Case {
    bool vehicles, parkdeck;
  };
  for (const Case c : {Case{true, true}, Case{false, false}, Case{true, false}}) {
    theConfig.loadvehiclesonstartup = c.vehicles;
    theConfig.SaveParkdeck = c.parkdeck;
    const std::string agentFile = GetDefaultSuchparameterFile();
    const std::string vehicleFile = GetSuchparameterFolder() + "/suchparameter.fahrzeuge";
    fs::remove(ToFsPath(agentFile));
    fs::remove(ToFsPath(vehicleFile));
    fs::remove(ToFsPath(GetSuchparameterFolder()) / "parkplatz.xml");
    Touch(GetHtmlFolder(), "expose.html");
    Touch(GetHtmlFolder(), "seite.html");
    Touch(GetHtmlFolder(), "bleibt.txt");
    Touch(GetCsvFolder(), "4711.csv");
    end.shown.clear();
    const std::size_t logFrom = RunLog().size();
    {
      // No agent file was ever loaded or saved in this run.
      TamaroDlg dlg;
      Install(dlg);
      dlg.m_Agents.push_back(Agent());
      theHitContainer.AddLimited(Hit("1"));
      ASSERT_TRUE(dlg.AgentFiles().CurrentFile().empty());
      dlg.Parkdeck()->Add(std::make_shared<ParkdeckCarContainer>());
      dlg.LogOutAndTerminate();
    }
    std::vector<std::string> shown = {"open", "Einstellungen speichern", "Suchparameter speichern",
                                      "Ersatzteilfilter speichern", "Postleitzahlenfilter speichern",
                                      "Telefonfilter speichern"};
    std::vector<std::string> logged = {"Suchparameter gespeichert", "Ersatzteilfilter speichern"};
    if (c.vehicles) {
      shown.push_back("Fahrzeuge speichern");
      logged.insert(logged.end(), {"Fahrzeuge speichern", "Fahrzeuge gespeichert"});
    }
    if (c.parkdeck) {
      shown.push_back("Parkplatz speichern");
      logged.push_back("Parkplatz speichern");
    }
    shown.insert(shown.end(), {"Temporäre Dateien löschen", "close"});
    logged.insert(logged.end(), {"Temporäre Dateien löschen", "2 HTML Dateien gelöscht", "1 CSV Dateien gelöscht"});
    EXPECT_EQ(end.shown, shown) << c.vehicles << c.parkdeck;
    EXPECT_EQ(LoggedOf(RunLog(), logFrom, kEndLines), logged) << c.vehicles << c.parkdeck;
    // The agents went to the default file, the vehicles beside it.
    EXPECT_NE(ReadFileBytes(ToFsPath(agentFile)).find("Auktion"), std::string::npos);
    EXPECT_EQ(fs::exists(ToFsPath(vehicleFile)), c.vehicles);
    if (c.vehicles) {
      const std::string stored = ReadFileBytes(ToFsPath(vehicleFile));
      EXPECT_NE(stored.find("<SavedVehicles Version=\"1.1\""), std::string::npos);
      EXPECT_NE(stored.find("<Autoname>Opel Astra 1</Autoname>"), std::string::npos);
    }
    // The temporary files are gone, the others stay.
    EXPECT_FALSE(fs::exists(ToFsPath(GetHtmlFolder()) / "expose.html"));
    EXPECT_FALSE(fs::exists(ToFsPath(GetCsvFolder()) / "4711.csv"));
    EXPECT_TRUE(fs::exists(ToFsPath(GetHtmlFolder()) / "bleibt.txt"));
    theHitContainer.RemoveByAgent(kAgentId, false);
    TerminateFlag().store(false);
  }
}

TEST_F(MainWindowEnd, AStageWhoseWriteFailsIsFollowedByTheNext) {
  theConfig.loadvehiclesonstartup = true;
  theConfig.SaveParkdeck = true;
  // The vehicles' file cannot be written: a folder has its name.
  const std::string vehicleFile = GetSuchparameterFolder() + "/suchparameter.fahrzeuge";
  fs::create_directories(ToFsPath(vehicleFile) / "belegt");
  Touch(GetHtmlFolder(), "expose.html");
  const std::size_t logFrom = RunLog().size();
  {
    TamaroDlg dlg;
    Install(dlg);
    dlg.m_Agents.push_back(Agent());
    theHitContainer.AddLimited(Hit("1"));
    dlg.LogOutAndTerminate();
  }
  const std::vector<std::string> logged =
      LoggedOf(RunLog(), logFrom, {"Fahrzeuge speichern", "Fahrzeuge gespeichert", "Parkplatz speichern",
                                   "Temporäre Dateien löschen", "1 HTML Dateien gelöscht"});
  EXPECT_EQ(logged, (std::vector<std::string>{"Fahrzeuge speichern", "Parkplatz speichern",
                                              "Temporäre Dateien löschen", "1 HTML Dateien gelöscht"}));
  EXPECT_NE(RunLog().find("Fahrzeuge nicht gespeichert"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(ToFsPath(vehicleFile) / "belegt"));
  EXPECT_FALSE(fs::exists(ToFsPath(GetHtmlFolder()) / "expose.html"));
  EXPECT_EQ(end.shown.back(), "close");
}

// A ".fahrzeuge" file opened from the desktop starts the program with the
// agent file of the same name beside it, whose vehicles it is.
TEST_F(MainWindowEnd, AVehicleFileOnTheCommandLineOpensItsAgentFile) {
  const std::string agentFile = GetSuchparameterFolder() + "/haendler.suchparameter";
  WriteFileBytes(ToFsPath(agentFile), WriteAgentFileText({Agent()}, NowTime(), ""));
  const std::string vehicleFile = GetSuchparameterFolder() + "/haendler.fahrzeuge";
  ASSERT_TRUE(CarContainerStorage().SaveVehicles({Hit("7")}, vehicleFile));
  SetCommandLineText("\"" + vehicleFile + "\"");
  {
    TamaroDlg dlg;
    dlg.OnInitDialog();
    dlg.AfterInitDialog();
    EXPECT_EQ(dlg.AgentFiles().CurrentFile(), agentFile);
    ASSERT_EQ(dlg.m_Agents.size(), 1u);
    dlg.LogOutAndTerminate();
  }
  EXPECT_NE(ReadFileBytes(ToFsPath(vehicleFile)).find("Opel Astra 7"), std::string::npos) << "never written over";
  TerminateFlag().store(false);
  SetCommandLineText("");
}

// The next start loads what the end stored: the vehicle joins the hit
// container and the counters; a damaged file is set aside, never written over.
TEST_F(MainWindowEnd, StoredVehiclesComeBackAtTheNextStart) {
  theConfig.loadvehiclesonstartup = true;
  ASSERT_TRUE(theConfig.Save());
  const std::string agentFile = GetSuchparameterFolder() + "/haendler.suchparameter";
  WriteFileBytes(ToFsPath(agentFile), WriteAgentFileText({Agent()}, NowTime(), ""));
  const std::string vehicleFile = GetSuchparameterFolder() + "/haendler.fahrzeuge";
  ASSERT_TRUE(CarContainerStorage().SaveVehicles({Hit("7"), Hit("8")}, vehicleFile));
  SetCommandLineText(agentFile);
  const std::size_t before = theHitContainer.GetCount();
  {
    TamaroDlg dlg;
    dlg.OnInitDialog();
    dlg.AfterInitDialog();
    ASSERT_EQ(dlg.m_Agents.size(), 1u);
    EXPECT_EQ(dlg.m_loadedVehicles, 2);
    EXPECT_EQ(theHitContainer.GetCount(), before + 2);
    EXPECT_EQ(theHitContainer.GetArray().back()->FoundType, CarContainerFoundLoaded);
    dlg.LogOutAndTerminate();
  }
  EXPECT_NE(ReadFileBytes(ToFsPath(vehicleFile)).find("<Autoname>Opel Astra 8</Autoname>"), std::string::npos);
  theHitContainer.RemoveByAgent(kAgentId, false);

  // Cut off in the middle: the first vehicle loads, the file is kept aside.
  const std::string whole = ReadFileBytes(ToFsPath(vehicleFile));
  const std::string cut = whole.substr(0, whole.find("<Autoname>Opel Astra 8"));
  WriteFileBytes(ToFsPath(vehicleFile), cut);
  TerminateFlag().store(false);
  messages.clear();
  {
    TamaroDlg dlg;
    dlg.OnInitDialog();
    dlg.AfterInitDialog();
    EXPECT_EQ(dlg.m_loadedVehicles, 1);
    const bool told = std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
      return m.rfind("Fahrzeuge laden: ", 0) == 0 && m.find("beschädigt") != std::string::npos;
    });
    EXPECT_TRUE(told);
    dlg.LogOutAndTerminate();
  }
  bool keptAside = false;
  for (const auto& e : fs::directory_iterator(ToFsPath(GetSuchparameterFolder())))
    keptAside = keptAside || (e.path().filename().string().rfind("haendler.fahrzeuge.defekt", 0) == 0 &&
                              ReadFileBytes(e.path()) == cut);
  EXPECT_TRUE(keptAside);
}

TEST_F(MainWindowEnd, ArchiveCommandsSaveLoadAndShowThroughTheProgramsServices) {
  TamaroDlg dlg;
  const std::string archive = GetSuchparameterFolder() + "/haendler.archiv";
  dlg.SetArchiveFileChoosers([&](const std::string&) { return archive; },
                             [&](const std::string&) { return archive; });
  dlg.AgentFiles().SetCurrentFile(GetSuchparameterFolder() + "/haendler.suchparameter");
  for (const char* id : {"1", "2", "3"}) dlg.InsertHitRow(Hit(id));
  ASSERT_EQ(dlg.HitModel()->rowCount(), 3);
  EXPECT_TRUE(dlg.OnCommand(ID_ARCHIVE_SAVE));
  const std::string written = ReadFileBytes(ToFsPath(archive));
  EXPECT_NE(written.find("<SavedHits Version=\"1.0\""), std::string::npos);
  EXPECT_NE(written.find("Fahrzeuge=\"3\""), std::string::npos);

  EXPECT_TRUE(dlg.OnCommand(ID_ARCHIVE_LOAD));
  ASSERT_EQ(dlg.ArchiveRows().size(), 3u);
  EXPECT_TRUE(dlg.OnCommand(ID_ARCHIVE_SHOW));
  dlg_archivliste* window = dlg.ArchiveWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(window->RowCount(), 3);
  // The list's last vehicle on top.
  EXPECT_EQ(window->RowVehicle(0), dlg.ArchiveRows().back());

  // A new archive replaces the rows at once: none points into the old list.
  ASSERT_TRUE(CarContainerStorage().ExportHits({Hit("9")}, archive));
  EXPECT_TRUE(dlg.OnCommand(ID_ARCHIVE_LOAD));
  ASSERT_EQ(window->RowCount(), 1);
  EXPECT_EQ(window->RowVehicle(0), dlg.ArchiveRows().front());
  EXPECT_EQ(window->CellText(0, 1), "Opel Astra 9");
  window->hide();
}

}  // namespace
