// The end of the program and the hit archive on the real main window, with
// real files in a private data folder: the stages of the end in their order
// (shown and logged), the agents in the default file when none is set, the
// stored vehicles and the Parkdeck only when their options say so, the
// temporary files removed and counted, a stage whose write fails followed by
// the next; the stored vehicles loaded at the next start; and the archive
// commands writing, reading and showing through the program's own services.
// The files at the largest size the program writes (the full hit container
// of long records, the full Parkdeck) come back whole and unchanged; a file
// larger than any it writes is refused, kept as it is and never written
// over; a load that fills the container past its limit says what it dropped.
#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

#include "SettingsDialogFixture.h"
#include "actions/CarContainerStorage.h"
#include "actions/ParkdeckList.h"
#include "actions/VehicleActions.h"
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
#include "platform/SafeWrite.h"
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

// ---- files at the program's own limits ----

// A vehicle as a busy market delivers it: every field of the stored
// vehicles filled, the long ones as long as real listings have them (about
// 1,500 bytes a vehicle in the file).
CarContainerPtr LongVehicle(int i, const std::string& agentId) {
  const std::string n = std::to_string(i);
  auto v = std::make_shared<CarContainer>();
  v->Uhrzeit = "20.06.26 - 11:00:00 ";
  v->Autoname = "Mercedes-Benz E 220 d T-Modell 9G-TRONIC Avantgarde AHK Panorama Distronic LED " + n;
  v->Make = "Mercedes-Benz";
  v->Model = "E 220";
  v->Aufbau = "Kombi";
  v->Preis = std::to_string(10 + i % 60) + ".990 \x80";
  v->EZ = "0" + std::to_string(1 + i % 9) + "/19";
  v->KM = std::to_string(20 + i % 180) + ".500 km";
  v->KW = std::to_string(100 + i % 100) + " kW (" + std::to_string(136 + i % 136) + " PS)";
  v->Farbe = "Obsidianschwarz Metallic";
  v->Ort = "D-61348 Bad Homburg vor der Höhe";
  v->Boerse = "AutoScout24";
  v->Source = "https://www.autoscout24.de/lst/mercedes-benz/e-220?sort=age&desc=1&ustate=N%2CU&size=20&page=1";
  v->ID = "as-" + n + "-2b7f8c1e-4d3a-4f0e-9a51-" + n;
  v->URLID = "2b7f8c1e-4d3a-4f0e-9a51-" + n;
  v->AgentID = agentId;
  v->Telefon = "+49 (0)6172 123 45" + n;
  v->Entfernung = std::to_string(i % 400) + " km";
  v->ModificationTime = "2026-06-20T10:" + std::to_string(10 + i % 50) + ":00";
  v->Getriebeart = "Automatik";
  v->Kraftstoff = "Diesel";
  v->huDate = "06/2027";
  v->auDate = "06/2027";
  v->Bild = "https://prod.pictures.autoscout24.net/listing-images/2b7f8c1e-4d3a-4f0e-9a51-" + n +
            "_6f1d2e0a-1b7c-4d2e-8f3a-9c0b1a2d3e4f.jpg/640x480.webp";
  v->ErstelltAm = "2026-06-01T08:00:00";
  v->PricingID = "P" + n;
  v->PricingPrice = "10.490";
  v->EmissionClass = "Euro 6d-TEMP";
  v->EmissionSticker = "4 (Grün)";
  v->Features = "ABS, Abstandstempomat, Allradantrieb, Anhängerkupplung, Armlehne, Bluetooth, Bordcomputer, "
                "CD, Elektr. Fensterheber, Elektr. Heckklappe, Elektr. Seitenspiegel, Elektr. Sitzeinstellung, "
                "ESP, Freisprecheinrichtung, Head-up display, Isofix, Klimaautomatik, LED-Scheinwerfer, "
                "Lederausstattung, Lichtsensor, Multifunktionslenkrad, Navigationssystem, Panoramadach, "
                "Regensensor, Sitzheizung, Sprachsteuerung, Start-Stopp-Automatik, Totwinkel-Assistent, "
                "Tuner/Radio, USB, Verkehrszeichenerkennung & Spurhalteassistent <Paket Plus>";
  return v;
}

// The largest Parkdeck: as many entries as it holds, every text long.
std::vector<ParkdeckCarContainerPtr> FullParkdeck() {
  std::vector<ParkdeckCarContainerPtr> entries;
  for (int i = 0; i < VehicleActions::kParkdeckLimit; ++i) {
    const CarContainerPtr v = LongVehicle(i, "PARK");
    auto e = std::make_shared<ParkdeckCarContainer>();
    e->vehicle.Aufbau = v->Aufbau.str();
    e->vehicle.Farbe = v->Farbe.str();
    e->vehicle.Ort = v->Ort.str();
    e->vehicle.Boerse = v->Boerse.str();
    e->vehicle.URLID = v->URLID.str();
    e->vehicle.Getriebeart = v->Getriebeart.str();
    e->vehicle.Kraftstoff = v->Kraftstoff.str();
    e->vehicle.PricingID = v->PricingID.str();
    e->vehicle.PricingPrice = v->PricingPrice.str();
    e->vehicle.detailurl = "https://www.autoscout24.de/angebote/" + std::string(v->URLID);
    e->Uhrzeit = "20.06.26 - 11:00:00";
    e->UhrzeitGefunden = "19.06.26 - 09:30:00";
    e->Autoname = std::string(v->Autoname);
    e->PreisAktuell = std::string(v->Preis);
    e->PreisAlt = "11.990 \x80";
    e->EZAktuell = std::string(v->EZ);
    e->KMAktuell = std::string(v->KM);
    e->KWAktuell = std::string(v->KW);
    e->Source = std::string(v->Source);
    e->AUTOID = std::string(v->URLID);
    e->Status = "Bestand";
    e->Telefon = std::string(v->Telefon);
    e->Besonderheiten = std::string(v->Features);
    e->Note = std::string(2000, 'N') + " " + std::to_string(i);
    e->entfernung = std::string(v->Entfernung);
    entries.push_back(std::move(e));
  }
  return entries;
}

std::uint64_t SizeOf(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(ToFsPath(path), ec);
  return ec ? 0 : size;
}

bool AnyDamagedCopyOf(const std::string& folder, const std::string& name) {
  for (const auto& e : fs::directory_iterator(ToFsPath(folder)))
    if (e.path().filename().string().rfind(name + ".defekt", 0) == 0) return true;
  return false;
}

// A file larger than `bytes` without taking the room: a hole between a
// start and an end the test recognises.
struct SparseFile {
  std::string path;
  struct stat before {};
  static constexpr const char* kHead = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";
  static constexpr const char* kTail = "\r\n<!-- Ende -->\r\n";

  SparseFile(std::string at, std::uint64_t bytes) : path(std::move(at)) {
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    EXPECT_GE(fd, 0);
    const std::string head = kHead, tail = kTail;
    EXPECT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    EXPECT_EQ(::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(bytes + 1)),
              static_cast<ssize_t>(tail.size()));
    ::close(fd);
    EXPECT_EQ(::stat(path.c_str(), &before), 0);
  }
  // The very file, untouched: same inode, size and time of the last write,
  // the same bytes at its start and end.
  bool Untouched() const {
    struct stat now {};
    if (::stat(path.c_str(), &now) != 0) return false;
    if (now.st_ino != before.st_ino || now.st_size != before.st_size ||
        now.st_mtim.tv_sec != before.st_mtim.tv_sec || now.st_mtim.tv_nsec != before.st_mtim.tv_nsec)
      return false;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const std::string head = kHead, tail = kTail;
    std::string a(head.size(), '\0'), b(tail.size(), '\0');
    const bool same = ::pread(fd, a.data(), a.size(), 0) == static_cast<ssize_t>(a.size()) &&
                      ::pread(fd, b.data(), b.size(), now.st_size - static_cast<off_t>(b.size())) ==
                          static_cast<ssize_t>(b.size()) &&
                      a == head && b == tail;
    ::close(fd);
    return same;
  }
};

// The hit container full of long records: the end writes a file far above
// the bound a whole file is read with; the next start loads every vehicle,
// and a second start and end write the same bytes again. The full Parkdeck
// goes the same way.
TEST_F(MainWindowEnd, TheLargestFilesTheEndWritesComeBackWhole) {
  constexpr int kVehicles = 125000;
  ASSERT_EQ(theConfig.hitListMaxRows, kVehicles);
  theConfig.loadvehiclesonstartup = true;
  theConfig.SaveParkdeck = true;
  theConfig.tage_parkplatz_speichern = -1;
  ASSERT_TRUE(theConfig.Save());
  const std::string agentFile = GetSuchparameterFolder() + "/haendler.suchparameter";
  WriteFileBytes(ToFsPath(agentFile), WriteAgentFileText({Agent()}, NowTime(), ""));
  const std::string vehicleFile = GetSuchparameterFolder() + "/haendler.fahrzeuge";
  const std::string parkdeckFile = GetSuchparameterFolder() + "/parkplatz.xml";
  {
    CarContainerArray all;
    all.reserve(kVehicles);
    for (int i = 0; i < kVehicles; ++i) all.push_back(LongVehicle(i, kAgentId));
    ASSERT_TRUE(CarContainerStorage().SaveVehicles(all, vehicleFile));
  }
  ASSERT_TRUE(CarContainerStorage().SaveParkdeck(FullParkdeck(), parkdeckFile, -1));
  ASSERT_GT(SizeOf(vehicleFile), kReadFileCap);
  SetCommandLineText(agentFile);

  std::string written[2], parked[2];
  for (int round = 0; round < 2; ++round) {
    const std::size_t logFrom = RunLog().size();
    {
      TamaroDlg dlg;
      dlg.OnInitDialog();
      dlg.AfterInitDialog();
      EXPECT_EQ(dlg.m_loadedVehicles, kVehicles) << round;
      EXPECT_EQ(theHitContainer.GetCount(), static_cast<std::size_t>(kVehicles)) << round;
      EXPECT_EQ(dlg.Parkdeck()->GetCount(), VehicleActions::kParkdeckLimit) << round;
      dlg.UpdateStatusLine();
      EXPECT_NE(dlg.StartupText().find("Bestand: 125000 "), std::string::npos) << dlg.StartupText();
      dlg.LogOutAndTerminate();
    }
    EXPECT_EQ(LoggedOf(RunLog(), logFrom, {"Fahrzeuge geladen", "Fahrzeuge gespeichert"}),
              (std::vector<std::string>{"Fahrzeuge geladen", "Fahrzeuge geladen", "Fahrzeuge gespeichert"}))
        << round;
    EXPECT_TRUE(messages.empty()) << messages.front();
    written[round] = ReadFileBytes(ToFsPath(vehicleFile));
    parked[round] = ReadFileBytes(ToFsPath(parkdeckFile));
    theHitContainer.RemoveByAgent(kAgentId, false);
    TerminateFlag().store(false);
  }
  EXPECT_GT(written[0].size(), kReadFileCap);
  EXPECT_TRUE(written[0] == written[1]) << written[0].size() << " / " << written[1].size();
  EXPECT_NE(parked[0].find("<Note>" + std::string(2000, 'N') + " 199</Note>"), std::string::npos);
  EXPECT_TRUE(parked[0] == parked[1]);
  EXPECT_FALSE(AnyDamagedCopyOf(GetSuchparameterFolder(), "haendler.fahrzeuge"));
}

// The largest hit archive: the hit container's count of long records, read
// by "Trefferarchiv laden" whole, and written back the same.
TEST_F(MainWindowEnd, TheLargestHitArchiveLoadsWhole) {
  constexpr int kVehicles = 125000;
  const std::string archive = GetSuchparameterFolder() + "/haendler.archiv";
  {
    CarContainerArray all;
    all.reserve(kVehicles);
    for (int i = 0; i < kVehicles; ++i) {
      CarContainerPtr v = LongVehicle(i, kAgentId);
      v->detailurl = "https://www.autoscout24.de/angebote/mercedes-benz-e-220-d-t-modell-9g-tronic-avantgarde-" +
                     std::string(v->URLID) + "?source=list&position=" + std::to_string(i % 20);
      all.push_back(std::move(v));
    }
    ASSERT_TRUE(CarContainerStorage().ExportHits(all, archive));
  }
  const std::string first = ReadFileBytes(ToFsPath(archive));
  ASSERT_GT(first.size(), kReadFileCap);
  TamaroDlg dlg;
  dlg.SetArchiveFileChoosers([&](const std::string&) { return archive; },
                             [&](const std::string&) { return archive; });
  EXPECT_TRUE(dlg.OnCommand(ID_ARCHIVE_LOAD));
  ASSERT_EQ(dlg.ArchiveRows().size(), static_cast<std::size_t>(kVehicles));
  EXPECT_TRUE(messages.empty()) << messages.front();
  const std::string again = GetSuchparameterFolder() + "/wieder.archiv";
  ASSERT_TRUE(CarContainerStorage().ExportHits(dlg.ArchiveRows(), again));
  EXPECT_TRUE(ReadFileBytes(ToFsPath(again)) == first);
}

// A file larger than any the program writes is refused for its size alone:
// the dealer is told why, it is not set aside as damaged, and the end writes
// nothing over it - for the stored vehicles, the Parkdeck and the hit archive.
TEST_F(MainWindowEnd, AFileLargerThanAnyTheProgramWritesIsKeptAsItIs) {
  theConfig.loadvehiclesonstartup = true;
  theConfig.SaveParkdeck = true;
  ASSERT_TRUE(theConfig.Save());
  const std::string agentFile = GetSuchparameterFolder() + "/haendler.suchparameter";
  WriteFileBytes(ToFsPath(agentFile), WriteAgentFileText({Agent()}, NowTime(), ""));
  SparseFile vehicles(GetSuchparameterFolder() + "/haendler.fahrzeuge", CarContainerStorage::kVehicleFileReadCap);
  SparseFile parkdeck(GetSuchparameterFolder() + "/parkplatz.xml", kReadFileCap);
  SparseFile archive(GetSuchparameterFolder() + "/haendler.archiv", CarContainerStorage::kVehicleFileReadCap);
  SetCommandLineText(agentFile);
  const std::size_t logFrom = RunLog().size();
  {
    TamaroDlg dlg;
    dlg.OnInitDialog();
    dlg.AfterInitDialog();
    EXPECT_EQ(dlg.m_loadedVehicles, 0);
    // Something found in this run: the end would have vehicles to write.
    theHitContainer.AddLimited(Hit("1"));
    dlg.Parkdeck()->Add(std::make_shared<ParkdeckCarContainer>());
    dlg.SetArchiveFileChoosers([&](const std::string&) { return archive.path; },
                               [&](const std::string&) { return archive.path; });
    EXPECT_TRUE(dlg.OnCommand(ID_ARCHIVE_LOAD));
    EXPECT_TRUE(dlg.ArchiveRows().empty());
    dlg.LogOutAndTerminate();
  }
  struct Told {
    const char* caption;
    const std::string* path;
  };
  for (const Told t : {Told{"Fahrzeuge laden: ", &vehicles.path}, Told{"Parkplatz laden: ", &parkdeck.path},
                       Told{"Trefferarchiv: ", &archive.path}}) {
    const bool told = std::any_of(messages.begin(), messages.end(), [&](const std::string& m) {
      return m.rfind(t.caption, 0) == 0 && m.find(*t.path) != std::string::npos &&
             m.find("größer als") != std::string::npos && m.find("beschädigt") == std::string::npos;
    });
    EXPECT_TRUE(told) << t.caption;
  }
  EXPECT_TRUE(vehicles.Untouched());
  EXPECT_TRUE(parkdeck.Untouched());
  EXPECT_TRUE(archive.Untouched());
  EXPECT_FALSE(AnyDamagedCopyOf(GetSuchparameterFolder(), "haendler.fahrzeuge"));
  EXPECT_FALSE(AnyDamagedCopyOf(GetSuchparameterFolder(), "parkplatz.xml"));
  const std::vector<std::string> lines =
      LoggedOf(RunLog(), logFrom, {"Fahrzeuge geladen", "Fahrzeuge nicht vollständig geladen", "Fahrzeuge gespeichert"});
  EXPECT_EQ(lines, std::vector<std::string>{"Fahrzeuge nicht vollständig geladen"});
  EXPECT_EQ(LoggedOf(RunLog(), logFrom, {"Parkplatz geladen", "Parkplatz nicht geladen"}),
            std::vector<std::string>{"Parkplatz nicht geladen"});
}

// 126,000 stored vehicles fill the container past its limit of 125,000: it
// drops its oldest 25,000 once, the run log and the status line say so, and
// "Bestand:" shows the 101,000 it holds - as a fresh start with the file
// the end writes shows them.
TEST_F(MainWindowEnd, ALoadPastTheContainersLimitSaysWhatItDropped) {
  theConfig.loadvehiclesonstartup = true;
  ASSERT_TRUE(theConfig.Save());
  ASSERT_EQ(theConfig.hitListMaxRows, 125000);
  ASSERT_EQ(theConfig.hitListTrimRows, 25000);
  const std::string agentFile = GetSuchparameterFolder() + "/haendler.suchparameter";
  WriteFileBytes(ToFsPath(agentFile), WriteAgentFileText({Agent()}, NowTime(), ""));
  const std::string vehicleFile = GetSuchparameterFolder() + "/haendler.fahrzeuge";
  {
    CarContainerArray all;
    for (int i = 0; i < 126000; ++i) all.push_back(Hit(std::to_string(i)));
    ASSERT_TRUE(CarContainerStorage().SaveVehicles(all, vehicleFile));
  }
  SetCommandLineText(agentFile);
  const std::string said = "Die Trefferliste fasst 125000 Fahrzeuge: beim Laden wurden 25000 ältere Treffer entfernt";
  for (int round = 0; round < 2; ++round) {
    const std::size_t logFrom = RunLog().size();
    {
      TamaroDlg dlg;
      dlg.OnInitDialog();
      dlg.AfterInitDialog();
      EXPECT_EQ(theHitContainer.GetCount(), 101000u) << round;
      if (round == 0) {
        EXPECT_EQ(dlg.StartupText(), said);
        EXPECT_EQ(LoggedOf(RunLog(), logFrom, {said}), std::vector<std::string>{said});
      }
      // Once the message has been read, the line shows what is held.
      clock_.Advance(std::chrono::seconds(kStatusMessageSeconds + 1));
      dlg.UpdateStatusLine();
      EXPECT_NE(dlg.StartupText().find("Bestand: 101000 "), std::string::npos) << round << dlg.StartupText();
      EXPECT_EQ(dlg.m_hitTotal, 101000) << round;
      dlg.LogOutAndTerminate();
    }
    if (round == 1) {
      EXPECT_TRUE(LoggedOf(RunLog(), logFrom, {said}).empty());
    }
    theHitContainer.RemoveByAgent(kAgentId, false);
    TerminateFlag().store(false);
  }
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
