/*
 * Feeds agent files, put together as strings or written to a temporary data folder, to the reader
 * and checks which agents reach the array and with which values. Table rows go through the text
 * load alone, while the tests on disk also watch the return value, the messages to the user and
 * the run log. The whole-file check is tested by itself and through the file load, which appends
 * nothing from a damaged file. Later tests follow the ids a load hands on to an append, the
 * lifetime of single records, file order under a stop, and the conversion of UTF-8 files.
 */
#include "agents/AgentFileReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "agents/AgentFileFixture.h"
#include "agents/AgentenManager.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "core/UserMessage.h"
#include "lookup/ZipLocationManager.h"
#include "support/TempDir.h"

namespace {

// Loads into a fresh array through a manager that lives for this one statement; the manager
// appends to the caller's array, so the agents outlast it. The return value is dropped, so a
// failed load shows only as agents that are not there.
AgentArray Load(const std::string& bytes) {
  AgentArray agents;
  AgentenManager(agents).LoadSearchParameterText(bytes);
  return agents;
}

// One row of the table: the file's bytes and the checks on what was loaded from them. The name
// becomes part of the test's name, so it must be unique and hold letters, digits or underscores
// only.
struct ReaderCase {
  const char* name;
  std::string file;
  std::function<void(const AgentArray&)> expect;
};

// ID and Boerse come first, so a line in more that names the same element comes later in the file.
// The strings go between the tags unescaped: a value with markup bytes must be given as references
// already.
std::vector<std::string> Named(const std::string& id, const std::string& key, std::vector<std::string> more = {}) {
  std::vector<std::string> lines{"<ID>" + id + "</ID>", "<Boerse>" + key + "</Boerse>"};
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// The value is made part of the id because agents repeating an id are dropped. "nein" and "NEIN"
// give "Anein" and "ANEIN", which count as two ids.
std::vector<std::string> ActiveLine(const std::string& value) {
  return Named("A" + value, "AutoScout24", {"<Agentaktiv>" + value + "</Agentaktiv>"});
}

// The table is built on the first call and stays for the whole run, so the reference handed out
// remains valid.
const std::vector<ReaderCase>& ReaderCases() {
  static const std::vector<ReaderCase> cases = {
      {"DiscontinuedMarketsAreNotLoaded",
       AgentFile({Named("A", "Caraworld (Caravan)"), Named("B", "Caraworld (Reisemobile)"),
                  Named("C", "LKW-Mobile (LKW)"), Named("D", "WebMobil24 (PKW)"), Named("E", "Unfallauto"),
                  Named("F", "EU-Car (PKW)"), Named("G", "AutoScout24", {"<Marke>MOTOS-BIKES</Marke>"}),
                  Named("H", "Caraworld (Wohnwagen)"), Named("I", "AutoScout24 (Moto)", {"<Marke>MOTOS-BIKES</Marke>"})}),
       [](const AgentArray& a) {
         // Seven of nine agents are dropped. The whole key decides, not its beginning: "Caraworld
         // (Wohnwagen)" stays while two other Caraworld keys go. The brand MOTOS-BIKES drops an
         // agent under "AutoScout24" (G) but not under "AutoScout24 (Moto)" (I).
         ASSERT_EQ(a.size(), 2u);
         EXPECT_EQ(a[0]->ID, "H");
         EXPECT_EQ(a[1]->ID, "I");
       }},
      {"OnlyTheFirstAgentOfAnIdIsTaken",
       AgentFile({Named("X", "AutoScout24", {"<Agentname>erster</Agentname>"}),
                  Named("X", "AutoScout24", {"<Agentname>zweiter</Agentname>"}), Named("", "AutoScout24"),
                  Named("", "AutoScout24")}),
       [](const AgentArray& a) {
         ASSERT_EQ(a.size(), 3u);  // agents without id are never duplicates
         // The second X is dropped whole: it neither overwrites the first nor gets a new id. An id
         // taken by an agent that was in the array before the load is treated differently, by
         // renaming.
         EXPECT_EQ(a[0]->Agentname, "erster");
       }},
      {"AnAgentWithoutItsEndAtTheEndOfTheFileIsDropped",
       AgentFile({Named("A", "AutoScout24")}, "\r\n") + "<Fahrzeug>\r\n<ID>B</ID>\r\n",
       [](const AgentArray& a) {
         // The open agent stands after the root's end, which the whole-file check would refuse.
         // The text load still delivers the closed agent before it.
         ASSERT_EQ(a.size(), 1u);
         EXPECT_EQ(a[0]->ID, "A");
       }},
      {"ActiveFlagVariants",
       AgentFile({Named("none", "AutoScout24"), ActiveLine("Ja"), ActiveLine("vielleicht"), ActiveLine(""),
                  ActiveLine("nein"), ActiveLine("NEIN"), ActiveLine("false"), ActiveLine(" Nein ")}),
       [](const AgentArray& a) {
         ASSERT_EQ(a.size(), 8u);
         // In the order of the file: no line at all, "Ja", an unknown word and an empty value all
         // read as active. Only the three spellings of no, in either case or with blanks around
         // them, switch the agent off.
         const unsigned char expected[] = {1, 1, 1, 1, 0, 0, 0, 0};
         for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]->Agentaktiv.load(), expected[i]) << a[i]->ID;
       }},
      {"LfFile", AgentFile({Named("A", "AutoScout24", {"<Marke>BMW</Marke>"})}, "\n"),
       [](const AgentArray& a) {
         // This and the next two rows hold the same agent under the three line ends. The exact
         // comparison would fail on a CR left at the end of the value.
         ASSERT_EQ(a.size(), 1u);
         EXPECT_EQ(a[0]->Marke, "BMW");
       }},
      {"CrLfFile", AgentFile({Named("A", "AutoScout24", {"<Marke>BMW</Marke>"})}, "\r\n"),
       [](const AgentArray& a) {
         ASSERT_EQ(a.size(), 1u);
         EXPECT_EQ(a[0]->Marke, "BMW");
       }},
      {"CrCrLfFile", AgentFile({Named("A", "AutoScout24", {"<Marke>BMW</Marke>"})}, "\r\r\n"),
       [](const AgentArray& a) {
         ASSERT_EQ(a.size(), 1u);
         EXPECT_EQ(a[0]->Marke, "BMW");
       }},
      {"BlanksAndCrAroundLines", AgentFile({Named("A", "AutoScout24", {"  \t<Marke>B M W</Marke> \r "})}, "\r\r\n"),
       [](const AgentArray& a) {
         ASSERT_EQ(a.size(), 1u);
         // Blanks, tabs and CR around the line are cut off, those inside the value stay.
         EXPECT_EQ(a[0]->Marke, "B M W");
       }},
      {"AValueBrokenOverTwoLinesReadsEmpty",
       AgentFile({Named("A", "AutoScout24", {"<Freitext>erste Zeile", "zweite Zeile</Freitext>", "<Marke>BMW</Marke>"})}),
       [](const AgentArray& a) {
         ASSERT_EQ(a.size(), 1u);
         // Neither half has both tags on its line, so no part of the text is taken. The reader
         // goes on with the next line, as Marke shows.
         EXPECT_EQ(a[0]->Freitext, "");
         EXPECT_EQ(a[0]->Marke, "BMW");
       }},
      {"ReferencesAndLineBreaksAreDecoded",
       AgentFile({Named("A", "AutoScout24", {"<Freitext>a&amp;b &lt;c&gt; &quot;d&apos;&#13;&#10;e&#9;f</Freitext>"})}),
       [](const AgentArray& a) {
         ASSERT_EQ(a.size(), 1u);
         // The references for CR, LF and tab let a text of several lines stand on one line of the
         // file, which the reader needs since it reads line by line.
         EXPECT_EQ(a[0]->Freitext, "a&b <c> \"d'\r\ne\tf");
       }},
      {"ValuesByKind",
       AgentFile({Named("A", "AutoScout24",
                        {"<Team/>", "<Klimaanlage>ja</Klimaanlage>", "<ABS>wahr</ABS>", "<eMailsenden>Ja</eMailsenden>",
                         "<genauPreisvon>12.500 EUR</genauPreisvon>", "<genauPreisbis>abc</genauPreisbis>",
                         "<minLicensedWeight> </minLicensedWeight>", "<maxLicensedWeight> 7500 </maxLicensedWeight>",
                         "<Agentenfarbe/>", "<hubvon>100</hubvon>", "<Hubvon>200</Hubvon>", "<Unbekannt>x</Unbekannt>",
                         "<Fahrzeug>", "<Sitzevon attr=\"1\">4</Sitzevon>", "ohne Klammer"})}),
       [](const AgentArray& a) {
         // The "Fahrzeug" line inside the agent begins no second one: the size stays 1 and
         // Sitzevon behind it still lands in the same record. The whole-file check refuses such
         // nesting, the text load does not.
         ASSERT_EQ(a.size(), 1u);
         const suchparameter& s = *a[0];
         EXPECT_EQ(s.Team, "");
         // "ja" in lower case counts as set. An unknown word such as "wahr" reads as 0 here, the
         // opposite of the active flag, where an unknown word reads as 1.
         EXPECT_EQ(s.Klimaanlage, 1);
         EXPECT_EQ(s.ABS, 0);
         EXPECT_EQ(s.DoSendEmail, 1);
         // Reading stops at the first character that is no digit, so the dot of "12.500 EUR" ends
         // the number at 12 instead of grouping thousands. Text without leading digits gives 0.
         EXPECT_EQ(s.genauPreisvon, 12);
         EXPECT_EQ(s.genauPreisbis, 0);
         // A blank licensed weight reads as -1, not as the 0 that "abc" gives for an ordinary
         // number.
         EXPECT_EQ(s.minLicensedWeight, -1);
         EXPECT_EQ(s.maxLicensedWeight, 7500);
         // An empty colour element reads as white.
         EXPECT_EQ(s.Agentenfarbe, 0xFFFFFFu);
         EXPECT_EQ(s.Hubvon, "200");  // the later line wins
         // An attribute in the start tag does not keep the value from being read.
         EXPECT_EQ(s.Sitzevon, "4");
         EXPECT_EQ(s.Getriebe, "(beliebig)");  // missing: the default
       }},
      {"AFileWithoutAgents", "<?xml version=\"1.0\"?>\r\n<Suchparameter/>\r\n",
       [](const AgentArray& a) { EXPECT_TRUE(a.empty()); }},
      {"TrucksNlAgentsLoadSwitchedOff", AgentFile({Named("A", "trucks.nl", {"<Agentaktiv>Ja</Agentaktiv>"})}),
       [](const AgentArray& a) {
         // The agent is loaded, not dropped like those of discontinued marketplaces, but the
         // marketplace overrides the "Ja" in the file.
         ASSERT_EQ(a.size(), 1u);
         EXPECT_EQ(a[0]->Agentaktiv.load(), 0);
       }},
  };
  return cases;
}

class AgentFileReaderCases : public ::testing::TestWithParam<ReaderCase> {};

// An ASSERT inside expect leaves only that function, not the test. This works because the call is
// the last thing done here; checks added after it would run even when the array has the wrong
// size.
TEST_P(AgentFileReaderCases, Reads) { GetParam().expect(Load(GetParam().file)); }

INSTANTIATE_TEST_SUITE_P(Table, AgentFileReaderCases, ::testing::ValuesIn(ReaderCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Gives each test its own data folder, an empty array with its manager, and a record of the
// messages shown to the user.
class AgentFileLoad : public ::testing::Test {
 protected:
  // The handler keeps the text only and ignores its other two arguments. It is global and captures
  // this, so it must not outlive the test object.
  void SetUp() override {
    CreateDataFolders();
    SetUserMessageHandler([this](const std::string& text, const std::string&, int) { messages_.push_back(text); });
  }
  // Without this reset the global handler would go on pointing at a destroyed object, and a
  // message from a later test would write into it.
  void TearDown() override { SetUserMessageHandler(nullptr); }
  // Reads the whole log from disk at each call. Entries of earlier loads in the same test are
  // still in it, so searches must include the path of the file in question.
  std::string RunLog() const { return ReadFileBytes(data_.path() / "Logs" / TheLogger().RunLogName()); }

  // The order of these members matters: the data folder is set up before the manager is built and
  // goes after it, and agents_ must exist before manager_ is bound to it.
  ScopedDataDir data_;
  std::vector<std::string> messages_;
  AgentArray agents_;
  AgentenManager manager_{agents_};
};

TEST_F(AgentFileLoad, AFileWithoutAgentsIsReadAndLogged) {
  const std::string path = data_.str() + "/leer.suchparameter";
  WriteFileBytes(path, "<?xml version=\"1.0\"?>\r\n<Suchparameter>\r\n</Suchparameter>\r\n");
  // No agents is a success: the load returns true, writes the log entry and shows no message,
  // unlike a missing or damaged file.
  EXPECT_TRUE(manager_.LoadSearchParameterFile(path));
  EXPECT_TRUE(agents_.empty());
  EXPECT_NE(RunLog().find("Suchparameter geladen: " + path), std::string::npos);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(AgentFileLoad, AMissingFileAppendsNothingAndTellsTheDealer) {
  agents_.push_back(Agent("ALT", "AutoScout24"));
  const std::string path = data_.str() + "/fehlt.suchparameter";
  // A missing file returns false, leaves the agent already present alone and gives exactly one
  // message with the path in it.
  EXPECT_FALSE(manager_.LoadSearchParameterFile(path));
  EXPECT_EQ(agents_.size(), 1u);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "Datei " + path + " nicht gefunden");
}

TEST_F(AgentFileLoad, AppendsAfterTheAgentsThereAndRenamesTakenIds) {
  auto old = Agent("TAKEN", "AutoScout24");
  agents_.push_back(old);
  const std::string path = data_.str() + "/zwei.suchparameter";
  // "TAKEN" collides in two ways here: the first agent with the array, the third with the first.
  // The third is dropped as a repeat within the file although the first will get another id, so
  // repeats are judged by the id as it stands in the file.
  WriteFileBytes(path, AgentFile({Named("TAKEN", "Mobile (PKW)"), Named("FREE", "AutoScout24"),
                                  Named("TAKEN", "Mobile (PKW)", {"<Agentname>Doppel</Agentname>"})}));
  ASSERT_TRUE(manager_.LoadSearchParameterFile(path));
  // One agent from before plus two of the three in the file.
  ASSERT_EQ(agents_.size(), 3u);
  EXPECT_EQ(agents_[0], old);
  EXPECT_EQ(old->ID, "TAKEN");
  EXPECT_EQ(agents_[1]->Boerse, "Mobile (PKW)");
  // The incoming agent gets a new id of ten characters; the one that was there keeps its own.
  EXPECT_EQ(agents_[1]->ID.size(), 10u);
  EXPECT_NE(agents_[1]->ID, "TAKEN");
  EXPECT_EQ(agents_[2]->ID, "FREE");
  // A lookup of the disputed id must still lead to the old record.
  EXPECT_EQ(manager_.FindAgent("TAKEN"), old.get());
}

TEST_F(AgentFileLoad, FinishesEveryAgent) {
  // The location table is global, so it is filled for this load and cleared right after it. That
  // the cities are checked after the clearing also shows that the agents hold the text themselves.
  TheZipLocationManager().ParseLocations(
      "<r><LocationInformation country=\"DE\" zip=\"80331\" long=\"11.5\" lat=\"48.1\" city=\"München\"/></r>");
  std::vector<std::string> hooked;
  // The hook sees each agent in the middle of the load: "Autoscout" has already become
  // "AutoScout24", while the trucks.nl agent is still active and is switched off only afterwards.
  manager_.SetRequestHook([&](suchparameter& a) {
    hooked.push_back(a.Boerse);  // after the migration, before TrucksNL is switched off
    EXPECT_EQ(a.Agentaktiv.load(), 1);
  });
  manager_.LoadSearchParameterText(
      AgentFile({Named("A", "Autoscout", {"<PLZ>80331</PLZ>"}), Named("B", "trucks.nl", {"<PLZ>80331</PLZ>", "<Land>Österreich</Land>"}),
                 Named("C", "AutoScout24", {"<PLZ>8033</PLZ>"})}));
  TheZipLocationManager().Clear();
  ASSERT_EQ(agents_.size(), 3u);
  EXPECT_EQ(hooked, (std::vector<std::string>{"AutoScout24", "trucks.nl", "AutoScout24"}));
  // The file gives no Land for this agent, so the default "Deutschland" is matched with the
  // table's "DE". The next agent has the same zip but Austria as its country, and the third has a
  // zip of four digits that is no entry; both get an empty city.
  EXPECT_EQ(agents_[0]->zipCity, "München");
  EXPECT_EQ(agents_[1]->zipCity, "");
  EXPECT_EQ(agents_[2]->zipCity, "");
  EXPECT_EQ(agents_[1]->Agentaktiv.load(), 0);
  for (const auto& a : agents_) {
    // visible has no element in the file, so the value comes from the load and not from the lines.
    EXPECT_EQ(a->visible, 1);
    EXPECT_EQ(a->state.load(), 0);
  }
}

// ---- the whole file ---------------------------------------------------------------------

TEST(AgentFileWhole, OnlyACompleteFileOfTheFormatPasses) {
  const std::string two = AgentFile({Named("A", "AutoScout24"), Named("B", "BCA")});
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\r\n";
  std::string binary;
  // 131 is odd, so 256 steps hit each byte value exactly once and 512 steps twice. The data covers
  // all bytes, line ends included, and is the same on each run.
  for (int i = 0; i < 512; ++i) binary += static_cast<char>((i * 131 + 7) % 256);
  std::string oneLine;  // the whole document without its line ends
  for (char c : two)
    if (c != '\r' && c != '\n') oneLine += c;
  struct Case {
    const char* what;
    std::string bytes;
    bool complete;
  };
  // The cuts are found by searching, so they move with the format. The second "Fahrzeug" is looked
  // for from the first end tag on, which leaves one whole agent without the root's end. Taking off
  // 5 bytes removes the line end CR CR LF and "r>", leaving "</Suchparamete" as the last line.
  const Case cases[] = {
      {"two agents", two, true},
      {"LF line ends", AgentFile({Named("A", "AutoScout24")}, "\n"), true},
      {"no agents", AgentFile({}), true},
      {"empty root", declaration + "<Suchparameter PrototypeVersion=\"1.1\" Erstellt=\"\" ID=\"\" Computer=\"\"/>\r\r\n",
       true},
      {"without declaration", two.substr(two.find("<Suchparameter")), true},
      {"blank lines after the end", two + "\r\n \r\n", true},
      {"cut after the first agent", two.substr(0, two.find("<Fahrzeug>", two.find("</Fahrzeug>"))), false},
      {"cut inside the second agent", two.substr(0, two.rfind("<Boerse>")), false},
      {"cut before the root's end", two.substr(0, two.rfind("</Suchparameter>")), false},
      {"cut inside the root's end", two.substr(0, two.size() - 5), false},
      {"agent begun inside an agent",
       declaration + "<Suchparameter>\r\r\n<Fahrzeug>\r\r\n<ID>A</ID>\r\r\n<Fahrzeug>\r\r\n<ID>B</ID>\r\r\n"
                     "</Fahrzeug>\r\r\n</Suchparameter>\r\r\n",
       false},
      {"root ends inside an agent", declaration + "<Suchparameter>\r\r\n<Fahrzeug>\r\r\n</Suchparameter>\r\r\n", false},
      {"data after the end", two + "<Fahrzeug>\r\r\n", false},
      {"binary", binary, false},
      {"one line", oneLine, false},
      {"empty", "", false},
      {"declaration only", declaration, false},
      {"another format", declaration + "<Parameterlist>\r\r\n</Parameterlist>\r\r\n", false},
      {"agents without root", "<Fahrzeug>\r\r\n<ID>A</ID>\r\r\n</Fahrzeug>\r\r\n", false},
  };
  for (const Case& c : cases) {
    const AgentFileCheck check = CheckAgentFileWhole(c.bytes);
    EXPECT_EQ(check.complete, c.complete) << c.what;
    // The problem text and the result must agree: a complete file has no problem text, an
    // incomplete one names a reason.
    EXPECT_EQ(check.problem.empty(), c.complete) << c.what << ": " << check.problem;
  }
}

TEST_F(AgentFileLoad, ADamagedFileAppendsNothingAndNamesTheFile) {
  agents_.push_back(Agent("ALT", "AutoScout24"));
  const std::string whole = AgentFile({Named("A", "AutoScout24"), Named("B", "BCA"), Named("C", "BCA")});
  std::string big;  // 50 MB on one line
  // The loop appends 31 bytes at a time and can pass 50 MiB by up to 30 bytes. The added size of
  // whole covers that, so the string is allocated once.
  big.reserve((50u << 20) + whole.size());
  while (big.size() < (50u << 20)) big += "<Fahrzeug><ID>X</ID></Fahrzeug>";
  struct Case {
    const char* name;
    std::string bytes;
  };
  // 55 percent keeps 192 of the 350 bytes and ends inside the first agent. The length 15 must be
  // given for the binary row: taken as a C string the literal would end at its first byte, which
  // is zero.
  const Case cases[] = {
      {"abgeschnitten.suchparameter", whole.substr(0, whole.size() * 55 / 100)},
      {"binaer.suchparameter", std::string("\x00\x01\xff\xfe<Fahrzeug>\x00", 15)},
      {"eine-zeile.suchparameter", big},
  };
  for (const Case& c : cases) {
    // Messages pile up in the fixture, so they are cleared to make the count of one hold for each
    // file.
    messages_.clear();
    const std::string path = data_.str() + "/" + c.name;
    WriteFileBytes(path, c.bytes);
    EXPECT_FALSE(manager_.LoadSearchParameterFile(path)) << c.name;
    EXPECT_EQ(agents_.size(), 1u) << c.name;
    ASSERT_EQ(messages_.size(), 1u) << c.name;
    EXPECT_NE(messages_[0].find(path), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find("beschädigt"), std::string::npos) << messages_[0];
    // The absence of the log entry is checked by path because the cases share one run log.
    EXPECT_EQ(RunLog().find("Suchparameter geladen: " + path), std::string::npos) << c.name;
  }
}

// The bound is that of the largest agent file the program writes: a file
// over 64 MiB is read (these bytes are damaged), one over the bound is
// refused for its size alone, named as such and left as it is.
TEST_F(AgentFileLoad, OnlyAFileOverTheBoundIsRefusedForItsSize) {
  // told and notTold are checked together, so a file refused for the wrong reason fails the test
  // even though it is refused. Each size lies one byte over its limit: 64 MiB for the first, the
  // manager's read cap for the second.
  struct Case {
    const char* name;
    std::uintmax_t size;
    const char* told;
    const char* notTold;
  } const cases[] = {
      {"gross.suchparameter", (std::uintmax_t{64} << 20) + 1, "beschädigt", "größer als"},
      {"zu-gross.suchparameter", std::uintmax_t{AgentenManager::kAgentFileReadCap} + 1, "größer als", "beschädigt"},
  };
  for (const Case& c : cases) {
    messages_.clear();
    const std::string path = data_.str() + "/" + c.name;
    // The file begins like a proper root, and the growth behind it is filled with zero bytes.
    WriteFileBytes(path, "<Suchparameter ID=\"\">");
    std::filesystem::resize_file(path, c.size);  // sparse: the bytes are not written
    EXPECT_FALSE(manager_.LoadSearchParameterFile(path)) << c.name;
    EXPECT_TRUE(agents_.empty()) << c.name;
    ASSERT_EQ(messages_.size(), 1u) << c.name;
    EXPECT_NE(messages_[0].find(c.told), std::string::npos) << messages_[0];
    EXPECT_EQ(messages_[0].find(c.notTold), std::string::npos) << messages_[0];
    // An unchanged size shows that the refused file was neither cut nor written anew.
    EXPECT_EQ(std::filesystem::file_size(path), c.size) << c.name;
  }
}

// The check counts the agents of a whole file; the load makes room by it.
TEST(AgentFileWhole, CountsTheAgentsOfAWholeFile) {
  // Counted are the agent blocks, not the agents a load would keep. The row of three repeats the
  // id "A" and has one block without lines; a load would drop the repeat, so the count can be
  // higher than the number appended.
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t agents;
  };
  const Case cases[] = {
      {"no agents", AgentFile({}), 0},
      {"empty root", "<Suchparameter ID=\"\"/>\r\r\n", 0},
      {"one agent", AgentFile({Named("A", "AutoScout24")}), 1},
      {"three agents, one without lines", AgentFile({Named("A", "AutoScout24"), {}, Named("A", "BCA")}), 3},
      {"LF line ends", AgentFile({Named("A", "AutoScout24"), Named("B", "BCA")}, "\n"), 2},
      {"indented", "<Suchparameter>\n  <Fahrzeug>\n  </Fahrzeug>\n\t<Fahrzeug>\n\t</Fahrzeug>\n</Suchparameter>\n", 2},
  };
  for (const Case& c : cases) {
    const AgentFileCheck check = CheckAgentFileWhole(c.bytes);
    EXPECT_TRUE(check.complete) << c.what;
    EXPECT_EQ(check.agents, c.agents) << c.what;
  }
}

// A load into an empty array hands on the ids of the agents it appended,
// each once; the array they move to then needs no second look at them.
TEST(AgentLoadIds, ALoadIntoAnEmptyArrayHandsOnExactlyTheIdsItAppended) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> file;
    std::vector<std::string> ids;  // the ids the load hands on
  };
  const Case cases[] = {
      {"no agents", {}, {}},
      {"distinct ids", {Named("A", "AutoScout24"), Named("B", "Mobile (PKW)")}, {"A", "B"}},
      {"a repeated id is taken once", {Named("A", "AutoScout24"), Named("A", "AutoScout24"), Named("B", "BCA")}, {"A", "B"}},
      {"agents without id hold none", {Named("", "AutoScout24"), Named("C", "BCA"), Named("", "BCA")}, {"C"}},
      {"a discontinued marketplace's id is not taken", {Named("D", "Caraworld (Caravan)"), Named("E", "AutoScout24")}, {"E"}},
  };
  for (const Case& c : cases) {
    // A new array for each row, since ids are handed on only by a load that began with an empty
    // one.
    AgentArray loaded;
    AgentenManager reader(loaded);
    ASSERT_TRUE(reader.LoadSearchParameterText(AgentFile(c.file))) << c.what;
    std::optional<AgentIdSet> ids = reader.TakeLoadedIds();
    ASSERT_TRUE(ids.has_value()) << c.what;
    // The size together with the lookups below proves the set exact: nothing is missing and
    // nothing extra, such as an empty id, is in it.
    EXPECT_EQ(ids->size(), c.ids.size()) << c.what;
    for (const std::string& id : c.ids) EXPECT_TRUE(ids->Contains(id)) << c.what << ": " << id;
    EXPECT_FALSE(ids->Contains("D")) << c.what;
    // Taking the ids removes them from the manager, so a second call has none.
    EXPECT_FALSE(reader.TakeLoadedIds().has_value()) << c.what << ": taken once";
  }
}

TEST(AgentLoadIds, ALoadIntoAFilledArrayOrAStoppedLoadHandsOnNone) {
  const std::string file = AgentFile({Named("A", "AutoScout24"), Named("B", "AutoScout24")});
  AgentArray filled{Agent("Z", "AutoScout24")};
  AgentenManager intoFilled(filled);
  ASSERT_TRUE(intoFilled.LoadSearchParameterText(file));
  // The ids of the load alone would not cover "Z", which was there before, so none are offered.
  EXPECT_FALSE(intoFilled.TakeLoadedIds().has_value());

  AgentArray stoppedArray;
  AgentenManager stopped(stoppedArray);
  // Stops at the first check. The load then reports false and offers no ids.
  stopped.SetLoadStop([] { return true; });
  EXPECT_FALSE(stopped.LoadSearchParameterText(file));
  EXPECT_FALSE(stopped.TakeLoadedIds().has_value());

  // A second load into the array the first one filled hands on none.
  AgentArray twice;
  // The ids of the first load are left untaken on purpose. The second load must discard them, as
  // they no longer cover all agents in the array.
  AgentenManager again(twice);
  ASSERT_TRUE(again.LoadSearchParameterText(file));
  ASSERT_TRUE(again.LoadSearchParameterText(AgentFile({Named("C", "AutoScout24")})));
  EXPECT_FALSE(again.TakeLoadedIds().has_value());
}

// Appending with the reader's ids ends as appending without them: the same
// records in file order, ids kept unless empty or in use, every id once.
TEST(AgentLoadIds, AppendingWithTheReadersIdsKeepsWhatAppendingWithoutThemKeeps) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> file;
    std::vector<std::string> fileIds;
    std::vector<std::string> arrayIds;  // the agents the array holds before
    std::vector<bool> kept;             // per loaded agent: its id kept
  };
  const Case cases[] = {
      {"every agent with an id, empty array", {Named("A", "AutoScout24"), Named("B", "BCA")}, {"A", "B"}, {}, {true, true}},
      {"agents without id, empty array",
       {Named("", "AutoScout24"), Named("B", "BCA"), Named("", "BCA")},
       {"", "B", ""},
       {},
       {false, true, false}},
      {"an id the array has",
       {Named("A", "AutoScout24"), Named("B", "BCA"), Named("", "BCA")},
       {"A", "B", ""},
       {"B"},
       {true, false, false}},
  };
  // Both ways of appending run through the same rows and the same expectations, which is what
  // makes them equal.
  for (const bool withIds : {false, true}) {
    for (const Case& c : cases) {
      const std::string what = std::string(c.what) + (withIds ? ", with the reader's ids" : ", without");
      AgentArray loaded;
      AgentenManager reader(loaded);
      ASSERT_TRUE(reader.LoadSearchParameterText(AgentFile(c.file))) << what;
      // Copies the shared pointers before the append empties loaded, so that the comparison below
      // is of the same records and not of equal copies.
      const AgentArray records = loaded;
      AgentArray agents;
      for (const std::string& id : c.arrayIds) agents.push_back(Agent(id, "AutoScout24"));
      AgentenManager target(agents);
      // The ids come from the reader that filled loaded, and nothing has changed the array in
      // between, so they match its agents.
      if (withIds) target.AppendLoadedAgents(loaded, reader.TakeLoadedIds());
      else target.AppendLoadedAgents(loaded);
      EXPECT_TRUE(loaded.empty()) << what;
      ASSERT_EQ(agents.size(), c.arrayIds.size() + c.kept.size()) << what;
      for (std::size_t i = 0; i < c.kept.size(); ++i) {
        const auto& a = agents[c.arrayIds.size() + i];
        EXPECT_EQ(a, records[i]) << what << " " << i;  // the records themselves, in file order
        if (c.kept[i]) {
          EXPECT_EQ(a->ID, c.fileIds[i]) << what << " " << i;
        } else {
          // An empty id or one in use is replaced by a new one of ten characters. In the last row
          // "B" is already in the array, so the incoming "B" is renamed and "A" kept.
          EXPECT_EQ(a->ID.size(), 10u) << what << " " << i;
        }
      }
      std::set<std::string> ids;
      for (const auto& a : agents) ids.insert(a->ID);
      EXPECT_EQ(ids.size(), agents.size()) << what << ": every id once";
      // Each id must lead to its own record, which also covers the agents that were there before
      // and those given a new id.
      for (const auto& a : agents) EXPECT_EQ(target.FindAgent(a->ID), a.get()) << what;
    }
  }
}

}  // namespace

// The records of one read share a few allocations: each is a record of its
// own (its own fields, its own defaults), and any of them outlives the
// release of all the others and of the reader.
// A record the program lets go of (a deleted agent) is destroyed then, with
// its texts and id lists, not kept until the records read beside it are gone.
TEST(AgentFileRecords, ARecordLetGoIsGoneWhileItsNeighboursStay) {
  std::string file = "<Suchparameter>\n";
  const int count = 300;
  for (int i = 0; i < count; ++i) file += "<Fahrzeug>\n<ID>N" + std::to_string(i) + "</ID>\n</Fahrzeug>\n";
  std::vector<std::shared_ptr<suchparameter>> agents;
  ReadAgentFileLines(file, [&](ReadAgent&& r) { agents.push_back(std::move(r.agent)); });
  ASSERT_EQ(agents.size(), static_cast<std::size_t>(count));
  // Weak pointers watch the records without keeping them alive; expired() turns true as soon as
  // the last owner lets go.
  std::vector<std::weak_ptr<suchparameter>> watch(agents.begin(), agents.end());
  // The first, one close to it, one in the middle and the last are released while the other 296
  // stay owned.
  for (const int gone : {0, 5, 150, count - 1}) agents[gone].reset();
  for (int i = 0; i < count; ++i) {
    const bool gone = i == 0 || i == 5 || i == 150 || i == count - 1;
    EXPECT_EQ(watch[i].expired(), gone) << i;
    if (!gone) {
      EXPECT_EQ(agents[i]->ID, "N" + std::to_string(i));
    }
  }
  agents.clear();
  // Checked while the weak pointers themselves still exist: they must not hold back the
  // destruction of any record.
  for (const auto& w : watch) EXPECT_TRUE(w.expired());
}

TEST(AgentFileRecords, EachRecordIsItsOwnAndOutlivesTheOthers) {
  std::string file = "<Suchparameter>\n";
  const int count = 600;  // past several blocks
  for (int i = 0; i < count; ++i)
    file += "<Fahrzeug>\n<ID>R" + std::to_string(i) + "</ID>\n<Agentname>Agent " + std::to_string(i) +
            " mit einem Namen, der nicht in den Datensatz passt</Agentname>\n" +
            (i % 2 ? "<Preisbis>" + std::to_string(1000 + i) + "</Preisbis>\n" : std::string()) + "</Fahrzeug>\n";
  file += "<Fahrzeug>\n<ID>CUT</ID>\n";  // not closed: dropped
  std::vector<std::shared_ptr<suchparameter>> kept;
  int read = 0;
  ReadAgentFileLines(file, [&](ReadAgent&& r) {
    // Keeps the records numbered 3, 10, 17 and so on, so that between two kept ones lie six that
    // the test does not hold on to.
    if (read++ % 7 == 3) kept.push_back(std::move(r.agent));
  });
  ASSERT_EQ(read, count);
  std::set<const suchparameter*> distinct;
  for (const auto& a : kept) {
    ASSERT_TRUE(a);
    distinct.insert(a.get());
    // Done for all kept records before any of them is compared, so a write that reached a
    // neighbour would show up in the loop below.
    a->Model = "geändert " + a->ID;  // writing one record changes no other
  }
  EXPECT_EQ(distinct.size(), kept.size());
  for (std::size_t k = 0; k < kept.size(); ++k) {
    // Turns the position in kept back into the number in the file: k = 2 gives 17.
    const int i = static_cast<int>(k) * 7 + 3;
    const suchparameter& a = *kept[k];
    EXPECT_EQ(a.ID, "R" + std::to_string(i));
    EXPECT_EQ(a.Agentname, "Agent " + std::to_string(i) + " mit einem Namen, der nicht in den Datensatz passt");
    // Only odd numbers have a Preisbis line. An even one must show the default, not the value of a
    // neighbour.
    EXPECT_EQ(a.Preisbis, i % 2 ? std::to_string(1000 + i) : "(beliebig)");
    EXPECT_EQ(a.Model, "geändert R" + std::to_string(i));
    EXPECT_EQ(a.Marke, "(beliebig)");
    EXPECT_EQ(a.Land, "Deutschland");
  }
  // Released in an order of their own: the last one still reads whole.
  const std::shared_ptr<suchparameter> last = kept.back();
  // From here on last is the only owner among the records of this read.
  kept.clear();
  // The highest kept number: (600 - 4) / 7 is 85 in whole numbers, and 85 * 7 + 3 gives 598.
  EXPECT_EQ(last->ID, "R" + std::to_string(((count - 4) / 7) * 7 + 3));
  EXPECT_EQ(last->Land, "Deutschland");
}

namespace {

// Agents "N0", "N1", ... named by their number; every seventh is on a
// discontinued marketplace, and some ids come again right after their agent.
std::string NumberedFile(int count) {
  std::vector<std::vector<std::string>> agents;
  for (int i = 0; i < count; ++i) {
    agents.push_back(Named("N" + std::to_string(i), i % 7 == 6 ? "Caraworld (Caravan)" : "AutoScout24",
                           {"<Agentname>" + std::to_string(i) + "</Agentname>"}));
    // The repeat is left out for a discontinued agent, for instance 27, because the id of a
    // dropped agent is not taken: its repeat would be loaded as the first of that id and add
    // "again" to the names.
    if (i % 5 == 2 && i % 7 != 6) agents.push_back(Named("N" + std::to_string(i), "AutoScout24", {"<Agentname>again</Agentname>"}));
  }
  return AgentFile(agents);
}

}  // namespace

// Whatever the number of agents, they arrive in file order, the first of an
// id wins and the discontinued ones stay out.
TEST(AgentLoadOrder, EveryNumberOfAgentsArrivesInFileOrder) {
  // The numbers include the empty file and both 64 and 65, the two sides of the stop check that
  // comes after 64 agents.
  for (const int count : {0, 1, 2, 7, 8, 9, 15, 16, 17, 64, 65, 100, 257}) {
    AgentArray agents;
    ASSERT_TRUE(AgentenManager(agents).LoadSearchParameterText(NumberedFile(count))) << count;
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i)
      if (i % 7 != 6) expected.push_back(std::to_string(i));
    std::vector<std::string> names;
    for (const auto& a : agents) {
      names.push_back(a->Agentname);
      // Id and name carry the same number, so a mismatch would mean that fields of two agents were
      // mixed.
      EXPECT_EQ(a->ID, "N" + a->Agentname) << count;
    }
    EXPECT_EQ(names, expected) << count;
  }
}

// A load asked to stop at its second check appends the agents up to that
// check and no other.
TEST(AgentLoadOrder, AStoppedLoadAppendsTheAgentsBeforeTheStopInOrder) {
  AgentArray agents;
  AgentenManager manager(agents);
  int asked = 0;
  // The first check comes before any agent is taken, the second after 64 of them.
  manager.SetLoadStop([&] { return ++asked == 2; });
  EXPECT_FALSE(manager.LoadSearchParameterText(NumberedFile(300)));
  // Once told to stop, the load does not ask again.
  EXPECT_EQ(asked, 2);
  // The checks come every 64 agents taken from the file (repeats and
  // discontinued ones included): 64 of them are taken before the stop.
  std::vector<std::string> expected;
  // Counts as the load does, repeats included: the agents 0 to 53 and 10 repeats make 64. Seven of
  // the 54 are discontinued, so 47 names are expected, the last one "53". The condition on taken
  // keeps a repeat behind the 64th agent from being counted.
  int taken = 0;
  for (int i = 0; taken < 64; ++i) {
    ++taken;
    if (i % 7 != 6) expected.push_back(std::to_string(i));
    if (i % 5 == 2 && i % 7 != 6 && taken < 64) ++taken;
  }
  std::vector<std::string> names;
  for (const auto& a : agents) names.push_back(a->Agentname);
  EXPECT_EQ(names, expected);
}

// A file another program wrote in UTF-8: read converted when every character
// has a Windows-1252 form, with or without the byte-order mark; else refused
// whole with the reason, the file as it was.
TEST_F(AgentFileLoad, Utf8FilesAreReadConvertedOrRefusedWithTheReason) {
  const std::string bom = "\xEF\xBB\xBF";
  // "müller@straße.example" and the agent's name "Kübelwagen" in UTF-8.
  const auto file = [](const std::string& declaration, const std::string& name) {
    return declaration + "\r\n<Suchparameter PrototypeVersion=\"1.1\">\r\n<Fahrzeug>\r\n<ID>U</ID>\r\n"
           "<Boerse>AutoScout24</Boerse>\r\n<Agentname>" + name + "</Agentname>\r\n"
           "<emailRecipient>m\xC3\xBCller@stra\xC3\x9F" "e.example</emailRecipient>\r\n</Fahrzeug>\r\n"
           "</Suchparameter>\r\n";
  };
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  // Names no encoding, so in the rows that use it only the mark tells that the file is UTF-8.
  const std::string plain = "<?xml version=\"1.0\"?>";
  // The literal is split because "b" is a hex digit and would otherwise be read as part of the
  // escape before it. The same goes for the "e" and "a" in the other strings.
  const std::string kuebel = "K\xC3\xBC" "belwagen";
  struct Case {
    const char* name;
    std::string bytes;
    const char* refusedFor;  // part of the message; null: read
  };
  // substr(2) removes the line end that an empty declaration leaves in front, so the root follows
  // the mark directly. The bytes C5 81 decode to U+0141, the character the message must name. In
  // the last row FC cannot begin a UTF-8 character, so the mark is contradicted by the content.
  const Case cases[] = {
      {"declared.suchparameter", file(utf8, kuebel), nullptr},
      {"mark-and-declaration.suchparameter", bom + file(utf8, kuebel), nullptr},
      {"mark-only.suchparameter", bom + file(plain, kuebel), nullptr},
      {"mark-only-no-declaration.suchparameter", bom + file("", kuebel).substr(2), nullptr},
      // "Łada": Windows-1252 has no "Ł".
      {"unmapped.suchparameter", file(utf8, "\xC5\x81" "ada"), "U+0141"},
      {"unmapped-with-mark.suchparameter", bom + file(plain, "\xC5\x81" "ada"), "U+0141"},
      {"mark-over-windows-1252.suchparameter", bom + file(plain, "K\xFC" "belwagen"), "kein gültiges UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    // All rows use the id "U"; without clearing, the next agent would be appended behind the last
    // one under a new id.
    agents_.clear();
    const std::string path = data_.str() + "/" + c.name;
    WriteFileBytes(path, c.bytes);
    std::string fileBytes;
    const bool loaded = manager_.LoadSearchParameterFile(path, &fileBytes);
    if (!c.refusedFor) {
      ASSERT_TRUE(loaded);
      // The text behind the check is evaluated only if it fails, and then there is a first message
      // to show.
      EXPECT_TRUE(messages_.empty()) << messages_[0];
      ASSERT_EQ(agents_.size(), 1u);
      // One byte for each special character now: the two UTF-8 bytes C3 BC have become FC, and C3
      // 9F has become DF.
      EXPECT_EQ(agents_[0]->emailRecipient, "m\xFCller@stra\xDF" "e.example");
      EXPECT_EQ(agents_[0]->Agentname, "K\xFC" "belwagen");
      // The day's backup gets the file as it was read.
      EXPECT_EQ(fileBytes, c.bytes);
      // Saved, it is the program's own Windows-1252 file.
      const std::string saved = manager_.SaveSearchParameterFile();
      EXPECT_NE(saved.find("<emailRecipient>m\xFCller@stra\xDF" "e.example</emailRecipient>"), std::string::npos);
      // The encoding named in the file that was read must not be carried over into the saved text.
      EXPECT_EQ(saved.find("UTF-8"), std::string::npos);
    } else {
      EXPECT_FALSE(loaded);
      EXPECT_TRUE(agents_.empty());
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_NE(messages_[0].find(path), std::string::npos) << messages_[0];
      EXPECT_NE(messages_[0].find(c.refusedFor), std::string::npos) << messages_[0];
      // The message must also tell the user that the refused file is left in place.
      EXPECT_NE(messages_[0].find("nicht überschrieben"), std::string::npos) << messages_[0];
      EXPECT_EQ(RunLog().find("Suchparameter geladen: " + path), std::string::npos);
    }
    // Holds for both outcomes: neither the conversion, nor the save, nor a refusal may change the
    // file that was read.
    EXPECT_EQ(ReadFileBytes(path), c.bytes);
  }
}
