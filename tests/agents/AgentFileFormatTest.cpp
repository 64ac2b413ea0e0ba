#include "agents/AgentFileFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <random>
#include <set>

#include "agents/AgentFileFixture.h"
#include "agents/AgentFileReader.h"
#include "core/ColourScheme.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGolden = fs::path(TAMARO_TEST_DATA) / "agents" / "golden.suchparameter";

std::vector<ReadAgent> ReadAll(std::string_view bytes) {
  std::vector<ReadAgent> out;
  ReadAgentFileLines(bytes, [&](ReadAgent&& r) { out.push_back(std::move(r)); });
  return out;
}

TEST(AgentFileElements, GroupsHoldTheirElementsAndEveryElementItsField) {
  std::map<AgentFileGroup, int> perGroup;
  std::set<std::string_view> names;
  for (const AgentFileElement& e : AgentFileElements()) {
    ++perGroup[e.group];
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    switch (e.kind) {
      case AgentValueKind::Text: EXPECT_NE(e.text, nullptr) << e.name; break;
      case AgentValueKind::Flag: EXPECT_NE(e.flag, nullptr) << e.name; break;
      case AgentValueKind::Number:
      case AgentValueKind::LicensedWeight: EXPECT_NE(e.number, nullptr) << e.name; break;
      default: break;
    }
  }
  EXPECT_EQ(perGroup[AgentFileGroup::Vehicle], 21);
  EXPECT_EQ(perGroup[AgentFileGroup::Extended], 27);
  EXPECT_EQ(perGroup[AgentFileGroup::Features], 220);
  // The cubic capacity under both spellings, the old name of the mail flag.
  EXPECT_EQ(FindAgentFileElement("hubvon")->text, FindAgentFileElement("Hubvon")->text);
  EXPECT_EQ(FindAgentFileElement("hubbis")->text, &suchparameter::Hubbis);
  EXPECT_EQ(FindAgentFileElement("eMailsenden")->flag, &suchparameter::DoSendEmail);
  EXPECT_EQ(FindAgentFileElement("Erweitert"), nullptr);
  EXPECT_EQ(FindAgentFileElement("visible"), nullptr);  // run-time fields stay out of the file
}

// Two listed agents, one all defaults and one with special characters, and a
// hidden agent between them, written at a fixed moment.
std::string GoldenText() {
  FakeClock clock;
  ScopedClock scoped(&clock);
  clock.SetLocal(2026, 12, 15, 9, 30, 5);
  AgentArray agents;
  agents.push_back(std::make_shared<suchparameter>());
  auto hidden = Agent("VERSTECKTX", "AutoScout24", 1, 0);
  hidden->Agentname = "Versteckt";
  agents.push_back(hidden);
  auto a = Agent("QWERTZUIOP", "Mobile (PKW)", 0);
  a->Agentname = "Händler & Söhne <Süd>";
  a->Marke = "Mercedes-Benz";
  a->Model = "C 200";
  a->Freitext = "Preis > 5.000 € & < 10.000 €";
  a->Agentenfarbe = MakeRgb(5, 0, 255);
  a->genauPreisbis = 9999999;
  a->Hubvon = "1.600";
  a->Hubbis = "2.000";
  a->PLZ = "80331";
  a->Klimaanlage = 1;
  a->Bruttopreis = 0;
  a->Nettpreis = 1;
  a->minLicensedWeight = 3501;
  agents.push_back(a);
  return WriteAgentFileText(agents, NowTime(), "K-4711 \"Test\"");
}

TEST(AgentFileWriter, WritesTheCheckedInFileByteForByte) {
  const std::string text = GoldenText();
  const std::string golden = ReadFileBytes(kGolden);
  if (text != golden) {
    // Left beside the test program for a look with a diff tool.
    WriteFileBytes(fs::current_path() / "agents-golden-actual.suchparameter", text);
  }
  ASSERT_EQ(text, golden);
  // What the fixture must show, spelled out.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\r\n", 0), 0u);
  EXPECT_NE(text.find("Erstellt=\"Dienstag, Dezember 15, 2026 09:30:05\" ID=\"K-4711 &quot;Test&quot;\" Computer=\"\">"),
            std::string::npos);
  EXPECT_NE(text.find("\r\r\n<Team/>\r\r\n"), std::string::npos);
  EXPECT_NE(text.find("<Agentenfarbe>#005#000#255</Agentenfarbe>"), std::string::npos);
  EXPECT_NE(text.find("<Agentenfarbe>#255#255#255</Agentenfarbe>"), std::string::npos);
  EXPECT_NE(text.find("<genauPreisbis>9999999</genauPreisbis>"), std::string::npos);
  EXPECT_NE(text.find("<Agentname>Händler &amp; Söhne &lt;Süd&gt;</Agentname>"), std::string::npos);
  EXPECT_NE(text.find("<hubvon>1.600</hubvon>\r\r\n<hubbis>2.000</hubbis>"), std::string::npos);
  EXPECT_NE(text.find("<Hubvon>1.600</Hubvon>\r\r\n<Hubbis>2.000</Hubbis>"), std::string::npos);
  EXPECT_EQ(text.find("Versteckt"), std::string::npos);
  // Every line ends in CR CR LF and holds one element.
  std::size_t lines = 0;
  for (std::size_t pos = 0; pos < text.size(); ++lines) {
    const std::size_t end = text.find("\r\r\n", pos);
    ASSERT_NE(end, std::string::npos);
    const std::string line = text.substr(pos, end - pos);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    EXPECT_EQ(line.front(), '<') << line;
    EXPECT_EQ(line.back(), '>') << line;
    pos = end + 3;
  }
  // Declaration, root and its end, and per agent: Fahrzeug, 268 values, two groups.
  EXPECT_EQ(lines, 3u + 2 * (2 + 268 + 4));
}

TEST(AgentFileWriter, GoldenFileReadsBackAsWritten) {
  const std::vector<ReadAgent> read = ReadAll(ReadFileBytes(kGolden));
  ASSERT_EQ(read.size(), 2u);
  suchparameter defaults;
  ExpectSameFileFields(*read[0].agent, defaults, 1);
  EXPECT_EQ(read[0].active, 1);
  EXPECT_EQ(read[1].agent->Agentname, "Händler & Söhne <Süd>");
  EXPECT_EQ(read[1].agent->Agentenfarbe, MakeRgb(5, 0, 255));
  EXPECT_EQ(read[1].agent->genauPreisbis, 9999999);
  EXPECT_EQ(read[1].active, 0);
}

TEST(AgentFileWriter, WithoutListedAgentsOnlyTheRootIsWritten) {
  AgentArray agents{Agent("A", "AutoScout24", 1, 0)};
  const std::string text = WriteAgentFileText(agents, 0, "");
  const std::vector<std::string> lines = SplitCrLf(text);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].rfind("<Suchparameter PrototypeVersion=\"1.1\" Erstellt=\"", 0), 0u);
  EXPECT_EQ(lines[1].substr(lines[1].size() - 14), "Computer=\"\"/>\r");
  EXPECT_TRUE(ReadAll(text).empty());
}

TEST(AgentFileWriter, NumbersBeyondSevenCharactersKeepTheirValue) {
  auto a = Agent("A", "AutoScout24");
  a->genauPreisvon = INT_MIN;
  a->genaukmbis = 123456789;
  const std::vector<ReadAgent> read = ReadAll(WriteAgentFileText({a}, 0, ""));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].agent->genauPreisvon, INT_MIN);
  EXPECT_EQ(read[0].agent->genaukmbis, 123456789);
}

// The line of one element as the format describes it, for values that need
// no, some or only references, at the ends of the number range.
TEST(AgentFileWriter, ElementLinesHoldTheEscapedValue) {
  struct Case {
    std::string agentname;
    int standtageMin;
    std::string nameLine;
    std::string numberLine;
  } cases[] = {
      {"Golf", 0, "<Agentname>Golf</Agentname>\r\r\n", "<standtageMin>0</standtageMin>\r\r\n"},
      {"", -1, "<Agentname/>\r\r\n", "<standtageMin>-1</standtageMin>\r\r\n"},
      {"A & B <Süd>", INT_MAX, "<Agentname>A &amp; B &lt;Süd&gt;</Agentname>\r\r\n",
       "<standtageMin>2147483647</standtageMin>\r\r\n"},
      {"\r\n\t&", INT_MIN, "<Agentname>&#13;&#10;&#9;&amp;</Agentname>\r\r\n",
       "<standtageMin>-2147483648</standtageMin>\r\r\n"},
      {"Citroën \"C4\" 'X'", 7, "<Agentname>Citroën \"C4\" 'X'</Agentname>\r\r\n",
       "<standtageMin>7</standtageMin>\r\r\n"},
  };
  for (const Case& c : cases) {
    auto a = Agent("A", "AutoScout24");
    a->Agentname = c.agentname;
    a->standtageMin = c.standtageMin;
    const std::string text = WriteAgentFileText({a}, 0, "");
    EXPECT_NE(text.find("\n" + c.nameLine), std::string::npos) << c.nameLine;
    EXPECT_NE(text.find("\n" + c.numberLine), std::string::npos) << c.numberLine;
  }
}

// Agents far longer than usual (every text 20,000 bytes, most of them
// written as references) come back whole, and each agent's lines stay
// between its own "Fahrzeug" tags.
TEST(AgentFileWriter, VeryLongEscapedTextsComeBackWhole) {
  AgentArray agents;
  for (int i = 0; i < 3; ++i) {
    auto a = Agent("L" + std::to_string(i), "AutoScout24");
    for (const AgentFileElement& e : AgentFileElements())
      if (e.kind == AgentValueKind::Text && e.text && e.name != "ID")
        (*a).*e.text = std::string(i == 1 ? 20000 : 5, '&') + std::string(i == 1 ? 20000 : 5, '\r') + "ä";
    agents.push_back(a);
  }
  const std::string text = WriteAgentFileText(agents, 0, "");
  const std::vector<ReadAgent> read = ReadAll(text);
  ASSERT_EQ(read.size(), agents.size());
  for (std::size_t i = 0; i < agents.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSameFileFields(*agents[i], *read[i].agent, read[i].active);
  }
  EXPECT_TRUE(CheckAgentFileWhole(text).complete);
}

// The values of one element kind and the line each is written as, by the
// format's rules ("N" stands for the element's name).
struct ValueCase {
  std::string text;
  int number = 0;
  unsigned char flag = 0;
  COLORREF colour = 0;
  std::string line;
};

std::vector<ValueCase> CasesOf(AgentValueKind kind) {
  switch (kind) {
    case AgentValueKind::Text:
      return {{"Wert & <Süd>\t€", 0, 0, 0, "<N>Wert &amp; &lt;Süd&gt;&#9;€</N>"}, {"", 0, 0, 0, "<N/>"}};
    case AgentValueKind::Number:
    case AgentValueKind::LicensedWeight:
      return {{"", 4711, 0, 0, "<N>4711</N>"}, {"", 0, 0, 0, "<N>0</N>"}, {"", -1, 0, 0, "<N>-1</N>"}};
    case AgentValueKind::Flag:
    case AgentValueKind::Active:
      return {{"", 0, 1, 0, "<N>Ja</N>"}, {"", 0, 0, 0, "<N>Nein</N>"}, {"", 0, 2, 0, "<N>Nein</N>"}};
    case AgentValueKind::Colour:
      return {{"", 0, 0, MakeRgb(1, 20, 255), "<N>#001#020#255</N>"}, {"", 0, 0, MakeRgb(0, 0, 0), "<N>#000#000#000</N>"}};
  }
  return {};
}

void SetValue(suchparameter& a, const AgentFileElement& e, const ValueCase& c) {
  switch (e.kind) {
    case AgentValueKind::Text: a.*e.text = c.text; break;
    case AgentValueKind::Number:
    case AgentValueKind::LicensedWeight: a.*e.number = c.number; break;
    case AgentValueKind::Flag: a.*e.flag = c.flag; break;
    case AgentValueKind::Active: a.Agentaktiv = c.flag; break;
    case AgentValueKind::Colour: a.Agentenfarbe = c.colour; break;
  }
}

std::string LineOf(const ValueCase& c, std::string_view name) {
  std::string line = c.line;
  for (const std::string_view tag : {"<N>", "</N>", "<N/>"})
    if (const std::size_t at = line.find(tag); at != std::string::npos)
      line.replace(at + tag.find('N'), 1, name);
  return line;
}

// The file of three new agents with the middle agent's lines of the given
// elements replaced.
std::string ExpectedWithMiddleLines(const std::vector<std::pair<std::string_view, std::string>>& replaced) {
  const std::string fresh = WriteAgentFileText(
      {std::make_shared<suchparameter>(), std::make_shared<suchparameter>(), std::make_shared<suchparameter>()}, 0, "");
  std::vector<std::string> lines = SplitCrLf(fresh);
  int block = 0;
  bool inMiddle = false;
  for (std::string& line : lines) {
    if (line == "<Fahrzeug>\r") inMiddle = ++block == 2;
    if (!inMiddle) continue;
    for (const auto& [name, text] : replaced)
      if (line.rfind("<" + std::string(name) + ">", 0) == 0 || line.rfind("<" + std::string(name) + "/>", 0) == 0)
        line = text + "\r";
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// "" when both texts are equal, else the first line where they part.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
  if (actual == expected) return "";
  const std::vector<std::string> a = SplitCrLf(actual), e = SplitCrLf(expected);
  for (std::size_t i = 0; i < std::max(a.size(), e.size()); ++i) {
    const std::string al = i < a.size() ? a[i] : "(none)", el = i < e.size() ? e[i] : "(none)";
    if (al != el) return "line " + std::to_string(i) + ": " + al + " expected " + el;
  }
  return "same lines, different line ends";
}

// The lines of the middle agent after the given elements were set to the
// given values: theirs, and those of elements naming the same field (the
// cubic capacity is written under two names; the value set last holds).
std::vector<std::pair<std::string_view, std::string>> LinesAfterSetting(
    suchparameter& agent, const std::vector<std::pair<const AgentFileElement*, ValueCase>>& set) {
  std::vector<std::pair<std::string_view, std::string>> replaced;
  for (const auto& [element, value] : set) SetValue(agent, *element, value);
  for (const AgentFileElement& e : AgentFileElements()) {
    const ValueCase* last = nullptr;
    for (const auto& [element, value] : set)
      if (element == &e || (e.text && element->text == e.text)) last = &value;
    if (last) replaced.emplace_back(e.name, LineOf(*last, e.name));
  }
  return replaced;
}

std::string MiddleAgentFile(const std::shared_ptr<suchparameter>& middle) {
  return WriteAgentFileText({std::make_shared<suchparameter>(), middle, std::make_shared<suchparameter>()}, 0, "");
}

// Most of an agent's lines are those of a new agent; whichever elements
// differ, and wherever they stand (first or last of the file, of a group,
// next to each other), exactly their lines change.
TEST(AgentFileWriter, OnlyTheLinesOfChangedElementsDifferFromANewAgent) {
  const std::vector<AgentFileElement>& elements = AgentFileElements();
  ASSERT_EQ(SplitCrLf(ExpectedWithMiddleLines({})).size(), 3u + 3 * (2 + 268 + 4));
  EXPECT_EQ(MiddleAgentFile(std::make_shared<suchparameter>()), ExpectedWithMiddleLines({}));
  for (std::size_t i = 0; i < elements.size(); ++i) {
    // The element alone, and together with the next one.
    for (std::size_t span : {1, 2}) {
      if (i + span > elements.size()) continue;
      for (std::size_t variant = 0; variant < 3; ++variant) {
        std::vector<std::pair<const AgentFileElement*, ValueCase>> set;
        for (std::size_t j = i; j < i + span; ++j) {
          const std::vector<ValueCase> cases = CasesOf(elements[j].kind);
          set.emplace_back(&elements[j], cases[variant % cases.size()]);
        }
        auto middle = std::make_shared<suchparameter>();
        const auto replaced = LinesAfterSetting(*middle, set);
        ASSERT_EQ(FirstDifference(MiddleAgentFile(middle), ExpectedWithMiddleLines(replaced)), "")
            << "from " << elements[i].name << ", " << span << " element(s), value " << variant;
      }
    }
  }
  // Every element changed at once.
  std::vector<std::pair<const AgentFileElement*, ValueCase>> set;
  for (const AgentFileElement& e : elements) set.emplace_back(&e, CasesOf(e.kind).front());
  auto middle = std::make_shared<suchparameter>();
  const auto replaced = LinesAfterSetting(*middle, set);
  EXPECT_EQ(FirstDifference(MiddleAgentFile(middle), ExpectedWithMiddleLines(replaced)), "");
}

// Values are escaped byte by byte; Windows-1252 letters and every other byte
// pass as they are.
TEST(AgentFileWriter, EscapesTheMarkupBytesAndLineBreaksOnly) {
  struct Case {
    std::string value;
    std::string text;    // as an element value
    std::string attrib;  // as an attribute value
  } cases[] = {
      {"", "", ""},
      {"Golf GTI", "Golf GTI", "Golf GTI"},
      {"&", "&amp;", "&amp;"},
      {"<>", "&lt;&gt;", "&lt;&gt;"},
      {"\r\n\t", "&#13;&#10;&#9;", "&#13;&#10;&#9;"},
      {"\"C4\" 'X'", "\"C4\" 'X'", "&quot;C4&quot; &apos;X&apos;"},
      {"&a&&b&", "&amp;a&amp;&amp;b&amp;", "&amp;a&amp;&amp;b&amp;"},
      {"Müller € ß \x81\xFF", "Müller € ß \x81\xFF", "Müller € ß \x81\xFF"},
      {std::string("a\0b;#", 5), std::string("a\0b;#", 5), std::string("a\0b;#", 5)},
      {"&amp;", "&amp;amp;", "&amp;amp;"},
  };
  for (const Case& c : cases) {
    std::string text = "vorher|";
    AppendAgentFileEscaped(text, c.value, false);
    EXPECT_EQ(text, "vorher|" + c.text) << c.value;
    std::string attrib = "vorher|";
    AppendAgentFileEscaped(attrib, c.value, true);
    EXPECT_EQ(attrib, "vorher|" + c.attrib) << c.value;
  }
}

// Random agents with every written field set come back equal field by field.
TEST(AgentFileRoundTrip, RandomAgentsComeBackUnchanged) {
  std::mt19937 rng(20261215);
  const std::string alphabet = "abcXYZ 09&<>\"'\r\n\t/=;#äöüß€(beliebig)";
  auto text = [&] {
    std::string t;
    const int n = static_cast<int>(rng() % 24);
    for (int i = 0; i < n; ++i) t += alphabet[rng() % alphabet.size()];
    return t;
  };
  AgentArray agents;
  for (int i = 0; i < 60; ++i) {
    auto a = std::make_shared<suchparameter>();
    for (const AgentFileElement& e : AgentFileElements()) {
      switch (e.kind) {
        case AgentValueKind::Text: (*a).*e.text = text(); break;
        case AgentValueKind::Flag: (*a).*e.flag = rng() % 2; break;
        case AgentValueKind::Number:
        case AgentValueKind::LicensedWeight:
          (*a).*e.number = static_cast<int>(rng() % 20000000) - 10000000;
          break;
        case AgentValueKind::Colour: a->Agentenfarbe = rng() & 0xFFFFFF; break;
        case AgentValueKind::Active: a->Agentaktiv = rng() % 2; break;
      }
    }
    agents.push_back(a);
  }
  const std::vector<ReadAgent> read = ReadAll(WriteAgentFileText(agents, 0, ""));
  ASSERT_EQ(read.size(), agents.size());
  for (std::size_t i = 0; i < agents.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSameFileFields(*agents[i], *read[i].agent, read[i].active);
  }
}

}  // namespace
