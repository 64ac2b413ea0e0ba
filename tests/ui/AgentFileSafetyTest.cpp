// The dealer's agent file through the real main window: a start never
// rewrites what the dealer stored, a damaged file is neither loaded nor
// saved over, the day's backup keeps the file as the day's first start found
// it, the stored vehicles never land on the agent file, and a broken filter
// file imports nothing. Each case starts and ends the real TamaroDlg on a
// private data folder with the clock fixed.
#include <QApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SettingsDialogFixture.h"
#include "agents/AgentFileFormat.h"
#include "app/MainMenuModel.h"
#include "app/ProgramSearchUrls.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "core/DateText.h"
#include "core/UserMessage.h"
#include "feeds/FilterImport.h"
#include "lookup/MESALookUpManager.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"

namespace fs = std::filesystem;

namespace {

// Stored vehicles written as the real store writes them: a file at the path
// it is given.
struct WritingStore : VehicleStoreService {
  bool LoadVehicles(const std::string& path, VehicleLoadCounts&) override {
    loaded.push_back(path);
    return true;
  }
  bool SaveVehicles(const std::string& path) override {
    saved.push_back(path);
    return AtomicWriteFile(path, "gespeicherte Fahrzeuge");
  }
  bool LoadParkdeck() override { return true; }
  bool SaveParkdeck() override { return true; }
  void DeleteTemporaryFiles() override {}
  std::vector<std::string> loaded, saved;
};

std::shared_ptr<suchparameter> Agent(const std::string& market, const std::string& name, const std::string& make = "",
                                     const std::string& model = "") {
  auto a = std::make_shared<suchparameter>();
  a->Boerse = market;
  a->Agentname = name;
  if (!make.empty()) a->Marke = make;
  if (!model.empty()) a->Model = model;
  return a;
}

class AgentFileSafety : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    InitProductStrings();
    // As the program's main wires it: every agent read is bound and gets its request.
    InstallSearchUrlDispatcher();
    theConfig.warnings = false;
    clock_.SetLocal(2026, 12, 15, 9, 0, 0);
    SetUserMessageHandler([this](const std::string& text, const std::string& caption, int) {
      messages.push_back(caption + "|" + text);
    });
  }
  void TearDown() override {
    SetUserMessageHandler({});
    AgentenManager::SetDefaultRequestHook(nullptr);
    SetCommandLineText("");
    TerminateFlag().store(false);
    SettingsDialogTest::TearDown();
  }

  std::string AgentPath(const std::string& name) const { return GetSuchparameterFolder() + "/" + name; }
  std::string TodaysBackup() const {
    return GetSuchparameterFolder() + "/Backup " + FormatLocalTimeText(NowTime(), "%Y.%m.%d") + ".suchparameter";
  }
  std::string Bytes(const std::string& path) const { return ReadFileBytes(ToFsPath(path)); }

  // One run of the program: the start with its second stage, what the test
  // does while it runs, and the exit with its saves.
  void RunProgram(const std::function<void(TamaroDlg&)>& whileRunning = {}) {
    TamaroDlg dlg;
    MainWindowServices services;
    services.vehicleStore = &store;
    dlg.SetServices(services);
    dlg.OnInitDialog();
    dlg.AfterInitDialog();
    ASSERT_TRUE(dlg.StartupComplete());
    if (whileRunning) whileRunning(dlg);
    dlg.LogOutAndTerminate();
    TerminateFlag().store(false);
  }

  FakeClock clock_;
  ScopedClock scopedClock_{&clock_};
  WritingStore store;
  std::vector<std::string> messages;
};

// An AutoScout24 agent whose model the lookup lacks (a model no marketplace lists): started twice on one
// day, it is set aside each time, its make and model stay as stored, and the
// day's backup keeps the file as the first start found it.
TEST_F(AgentFileSafety, AnUnknownModelIsSetAsideButNeverRewritten) {
  const std::string file = AgentPath("haendler.suchparameter");
  WriteFileBytes(ToFsPath(file), WriteAgentFileText({Agent("AutoScout24", "Sonderbau", "Volkswagen", "Sonderbau"),
                                                     Agent("AutoScout24", "Golf", "Volkswagen", "Golf")},
                                                    0, ""));
  const std::string original = Bytes(file);
  const std::string make = "<Marke>Volkswagen</Marke>";
  const std::string model = "<Model>Sonderbau</Model>";
  ASSERT_NE(original.find(make), std::string::npos);
  ASSERT_NE(original.find(model), std::string::npos);
  SetCommandLineText(file);

  for (int start = 1; start <= 2; ++start) {
    clock_.SetLocal(2026, 12, 15, 8 + 4 * start, 0, 0);
    RunProgram([&](TamaroDlg& dlg) {
      ASSERT_EQ(dlg.m_Agents.size(), 2u);
      suchparameter& unknown = *dlg.m_Agents[0];
      // The requests as the scheduler has them built before a start.
      unknown.EnsureRequest();
      dlg.m_Agents[1]->EnsureRequest();
      EXPECT_EQ(unknown.state.load(), 8) << start;
      EXPECT_EQ(unknown.Agentaktiv.load(), 0) << start;
      EXPECT_EQ(unknown.Marke, "Volkswagen");
      EXPECT_EQ(unknown.Model, "Sonderbau");
      EXPECT_TRUE(unknown.searchUrl.empty()) << unknown.searchUrl;
      EXPECT_NE(dlg.m_Agents[1]->state.load(), 8) << start;
      EXPECT_FALSE(dlg.m_Agents[1]->searchUrl.empty());
    });
    const std::string saved = Bytes(file);
    EXPECT_NE(saved.find("<Agentname>_Überarbeiten_ Sonderbau</Agentname>"), std::string::npos) << start;
    EXPECT_EQ(saved.find("_Überarbeiten_ _Überarbeiten_"), std::string::npos) << start;
    EXPECT_NE(saved.find(model), std::string::npos) << start;
    EXPECT_EQ(saved.find("<Model>(beliebig)</Model>"), std::string::npos) << start;
    // Both agents keep their make; the model texts are the stored ones.
    std::size_t makes = 0;
    for (std::size_t at = saved.find(make); at != std::string::npos; at = saved.find(make, at + 1)) ++makes;
    EXPECT_EQ(makes, 2u) << start;
    EXPECT_NE(saved.find("<Model>Golf</Model>"), std::string::npos) << start;
    EXPECT_EQ(Bytes(TodaysBackup()), original) << start;
  }
}

// The agent file "foo.xml": its stored vehicles go to "foo.xml.fahrzeuge",
// and the agent file stays as it was.
TEST_F(AgentFileSafety, VehiclesBesideAFileWithoutTheAgentExtension) {
  theConfig.loadvehiclesonstartup = true;
  ASSERT_TRUE(theConfig.Save());
  const std::string foo = AgentPath("foo.xml");
  auto auction = Agent("BCA", "Auktion");
  auction->ID = "AUKTION001";
  WriteFileBytes(ToFsPath(foo), WriteAgentFileText({auction}, NowTime(),
                                                   theConfig.GetText(&ApplicationConfig::ClientID)));
  const std::string original = Bytes(foo);
  RunProgram([&](TamaroDlg& dlg) {
    dlg.SetAgentFileChooser([&](const std::string&) { return foo; });
    dlg.OnCommand(ID_FILE_LOAD);
    ASSERT_EQ(dlg.m_Agents.size(), 1u);
  });
  ASSERT_FALSE(store.saved.empty());
  EXPECT_EQ(store.saved.back(), foo + ".fahrzeuge");
  EXPECT_EQ(Bytes(foo + ".fahrzeuge"), "gespeicherte Fahrzeuge");
  EXPECT_EQ(Bytes(foo), original);
}

// Whatever a damaged agent file holds, on the command line or as the default
// file: the dealer is told which file is damaged, nothing of it is loaded,
// and the exit leaves it byte for byte as it was.
TEST_F(AgentFileSafety, ADamagedAgentFileIsNeitherLoadedNorSavedOver) {
  AgentArray twenty;
  for (int i = 1; i <= 20; ++i) twenty.push_back(Agent("BCA", "Agent " + std::to_string(i)));
  const std::string whole = WriteAgentFileText(twenty, 0, "");
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131 + 7) % 256);
  std::string oneLine;  // 50 MB without a line end
  oneLine.reserve((50u << 20) + whole.size());
  while (oneLine.size() < (50u << 20))
    for (char c : whole)
      if (c != '\r' && c != '\n') oneLine += c;
  struct Case {
    const char* what;
    const std::string* bytes;
    std::size_t length;
  };
  const Case cases[] = {
      {"cut at 55 %", &whole, whole.size() * 55 / 100},
      {"binary", &binary, binary.size()},
      {"50 MB on one line", &oneLine, oneLine.size()},
  };
  for (const Case& c : cases) {
    for (const bool onCommandLine : {true, false}) {
      const std::string file =
          onCommandLine ? AgentPath("kaputt.suchparameter") : GetDefaultSuchparameterFile();
      const std::string bytes = c.bytes->substr(0, c.length);
      WriteFileBytes(ToFsPath(file), bytes);
      SetCommandLineText(onCommandLine ? file : "");
      messages.clear();
      RunProgram([&](TamaroDlg& dlg) {
        EXPECT_EQ(dlg.m_AgentenManager.CountListedAgents(), 0) << c.what;
        // The dealer makes an agent all the same, then ends the program.
        dlg.m_Agents.push_back(Agent("BCA", "neu"));
        dlg.SaveSearchParametersAsync();
      });
      bool told = false;
      for (const std::string& m : messages)
        told = told || (m.find(file) != std::string::npos && m.find("beschädigt") != std::string::npos);
      EXPECT_TRUE(told) << c.what << " " << onCommandLine << (messages.empty() ? "" : ": " + messages[0]);
      EXPECT_TRUE(Bytes(file) == bytes) << c.what << " " << onCommandLine;
      EXPECT_FALSE(fs::exists(ToFsPath(TodaysBackup()))) << c.what;
      fs::remove(ToFsPath(file));
    }
  }
}

// An agent file another program wrote in UTF-8, given on the command line:
// with or without the byte-order mark the recipient reads as the dealer
// typed it, and the end saves the program's own file. A file with a
// character Windows-1252 lacks is refused with the reason and never saved
// over, though the dealer adds an agent.
TEST_F(AgentFileSafety, AUtf8AgentFileIsReadConvertedOrRefusedWithTheReason) {
  const std::string bom = "\xEF\xBB\xBF";
  const auto file = [](const std::string& recipient) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Suchparameter PrototypeVersion=\"1.1\">\r\n"
           "<Fahrzeug>\r\n<ID>UTFAGENT01</ID>\r\n<Boerse>BCA</Boerse>\r\n<Agentname>Auktion</Agentname>\r\n"
           "<eMailsenden>Ja</eMailsenden>\r\n<emailRecipient>" + recipient +
           "</emailRecipient>\r\n</Fahrzeug>\r\n</Suchparameter>\r\n";
  };
  const std::string mueller = "m\xC3\xBCller@stra\xC3\x9F" "e.example";  // "müller@straße.example"
  struct Case {
    const char* name;
    std::string bytes;
    const char* refusedFor;  // null: read
  };
  const Case cases[] = {
      {"ohne-kennung.suchparameter", file(mueller), nullptr},
      {"mit-kennung.suchparameter", bom + file(mueller), nullptr},
      {"fremdes-zeichen.suchparameter", bom + file("\xC5\x81ukasz@firma.example"), "U+0141"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = AgentPath(c.name);
    WriteFileBytes(ToFsPath(path), c.bytes);
    SetCommandLineText(path);
    messages.clear();
    RunProgram([&](TamaroDlg& dlg) {
      if (c.refusedFor) {
        EXPECT_EQ(dlg.m_AgentenManager.CountListedAgents(), 0);
        dlg.m_Agents.push_back(Agent("BCA", "neu"));
        dlg.SaveSearchParametersAsync();
        return;
      }
      ASSERT_EQ(dlg.m_Agents.size(), 1u);
      EXPECT_EQ(dlg.m_Agents[0]->emailRecipient, "m\xFCller@stra\xDF" "e.example");
    });
    if (c.refusedFor) {
      bool told = false;
      for (const std::string& m : messages)
        told = told || (m.find(path) != std::string::npos && m.find(c.refusedFor) != std::string::npos);
      EXPECT_TRUE(told) << (messages.empty() ? "" : messages[0]);
      EXPECT_TRUE(Bytes(path) == c.bytes);
    } else {
      EXPECT_TRUE(messages.empty()) << messages[0];
      const std::string saved = Bytes(path);
      EXPECT_NE(saved.find("<emailRecipient>m\xFCller@stra\xDF" "e.example</emailRecipient>"), std::string::npos)
          << saved;
      EXPECT_EQ(saved.find("\xC3"), std::string::npos);
    }
    fs::remove(ToFsPath(path));
    fs::remove(ToFsPath(TodaysBackup()));
  }
}

// A filter file of the sibling product with a known root, cut off after its
// first complete filter: one message, no agent imported, the agents and their
// file as they were.
TEST_F(AgentFileSafety, ADamagedFilterFileImportsNothing) {
  const std::string file = AgentPath("liste.suchparameter");
  WriteFileBytes(ToFsPath(file), WriteAgentFileText({Agent("BCA", "Auktion")}, 0, ""));
  const std::string original = Bytes(file);
  const fs::path filter = ToFsPath(GetDataRootFolder()) / "filter.xml";
  WriteFileBytes(filter,
                 "<KolibraFalvorFilter><filter><Name>Golf</Name><Marke>VW</Marke><Modelle>Golf</Modelle></filter>"
                 "<filter><Name>Pol");
  SetCommandLineText(file);
  RunProgram([&](TamaroDlg& dlg) {
    FalvorFilterImport import([&](const std::string&, const std::string&) { return filter.string(); },
                              theMesaLookup);
    dlg.SetFilterImport(&import);
    messages.clear();
    dlg.OnCommand(ID_IMPORT_FALVOR_FILTER);
    dlg.SetFilterImport(nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(FalvorFilterImport::kDamagedMessage), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(filter.string()), std::string::npos) << messages[0];
    ASSERT_EQ(dlg.m_Agents.size(), 1u);
    EXPECT_EQ(dlg.m_Agents[0]->Agentname, "Auktion");
    EXPECT_EQ(Bytes(file), original);
  });
}

// A filter file in UTF-8 with the byte-order mark, imported through the
// menu: the agent's name reads as written; one with a character
// Windows-1252 lacks imports nothing and says why.
TEST_F(AgentFileSafety, AUtf8FilterFileImportsConvertedOrSaysWhyNot) {
  const std::string file = AgentPath("liste.suchparameter");
  WriteFileBytes(ToFsPath(file), WriteAgentFileText({Agent("BCA", "Auktion")}, 0, ""));
  SetCommandLineText(file);
  const fs::path good = ToFsPath(GetDataRootFolder()) / "filter-utf8.xml";
  const fs::path lacking = ToFsPath(GetDataRootFolder()) / "filter-fremd.xml";
  const std::string bom = "\xEF\xBB\xBF";
  WriteFileBytes(good, bom + "<KolibraFalvorFilter><filter><FilterName>Golf f\xC3\xBCr Hans</FilterName></filter>"
                             "</KolibraFalvorFilter>");
  const std::string lackingBytes =
      bom + "<KolibraFalvorFilter><filter><FilterName>\xC5\x81" "ada</FilterName></filter></KolibraFalvorFilter>";
  WriteFileBytes(lacking, lackingBytes);
  RunProgram([&](TamaroDlg& dlg) {
    fs::path chosen = good;
    FalvorFilterImport import([&](const std::string&, const std::string&) { return chosen.string(); },
                              theMesaLookup);
    dlg.SetFilterImport(&import);
    messages.clear();
    dlg.OnCommand(ID_IMPORT_FALVOR_FILTER);
    EXPECT_TRUE(messages.empty()) << messages[0];
    ASSERT_EQ(dlg.m_Agents.size(), 2u);
    EXPECT_NE(dlg.m_Agents[1]->Agentname.find("Golf f\xFCr Hans"), std::string::npos) << dlg.m_Agents[1]->Agentname;

    chosen = lacking;
    dlg.OnCommand(ID_IMPORT_FALVOR_FILTER);
    dlg.SetFilterImport(nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(FalvorFilterImport::kUnreadableMessage), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("U+0141"), std::string::npos) << messages[0];
    EXPECT_EQ(dlg.m_Agents.size(), 2u);
  });
  EXPECT_EQ(ReadFileBytes(lacking), lackingBytes);
}

}  // namespace
