#include "config/ItemComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ConfigFileFixture.h"
#include "platform/AtomicFile.h"

namespace {

CItemComponent ListOf(CItemComponent::TermKind kind, const std::vector<std::string>& terms) {
  CItemComponent list(kind);
  for (const std::string& t : terms) list.Add(t);
  return list;
}

std::vector<std::string> Terms(const CItemComponent& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i));
  return out;
}

TEST(SparePartTermsRule, Matches) {
  struct Case {
    std::vector<std::string> terms;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {{"  Motor  "}, "Kombi mit AUSTAUSCHMOTOR", true},
      {{"Motor"}, "Motorrad", true},
      {{"Motor"}, "Golf 1.4 TSI", false},
      {{"Ersatz teil"}, "Ersatzteil-Paket", true},
      {{"Ersatz teil"}, "Ersatz-Teil", false},
      {{"ersatzteil"}, "  ERSATZ TEIL  ", true},
      {{"Türverkleidung"}, "TÜRVERKLEIDUNG links", true},   // umlauts upper-cased by the code page
      {{"öltank"}, "Heizöl-ÖLTANK", true},
      {{"Stoßstange"}, "STOßSTANGE vorn", true},            // ß has no capital and stays
      {{"Stoßstange"}, "Stossstange vorn", false},
      {{"Ersatz\tteil"}, "Ersatzteil", false},                // only the blank is removed
      {{"Ersatz\tteil"}, "Ersatz\tTeil", true},
      {{"Bastler", "Teile"}, "Ersatzteile", true},
      {{}, "Ersatzteil", false},
      {{"", "   "}, "Golf", false},                           // empty terms are never taken
      {{"Golf"}, "", false},
  };
  for (const Case& c : cases) {
    const CItemComponent list = ListOf(CItemComponent::TermKind::Text, c.terms);
    std::string name = c.name;
    EXPECT_EQ(list.Matches(name), c.match) << c.name;
    EXPECT_EQ(name, c.name);
  }
}

TEST(ZipCodeTermsRule, MatchesZipPrefix) {
  struct Case {
    std::vector<std::string> terms;
    const char* location;
    bool match;
  };
  const Case cases[] = {
      {{"803"}, "D-80331 München", true},
      {{"803"}, "80 331 München", true},
      {{"80-3"}, "80331", true},                          // separators in the term play no part
      {{"803"}, "18033 Düsseldorf", false},
      {{"123"}, "12345 Berlin oder 80331 München", true},
      {{"803"}, "12345 Berlin oder 80331 München", true},
      {{"803"}, "12345 Berlin ODER 80331", false},        // not split: one run beginning with 12345
      {{"803"}, "12345 Berlin Oder 80331", false},
      {{"803"}, "Bodersee 80331", true},                  // "oder" splits inside a word as well
      {{"803"}, "München", false},                        // a location without digits
      {{"803"}, "", false},
      {{"0"}, "01067 Dresden", true},
      {{"99", "01"}, "01067 Dresden", true},
      {{}, "80331 München", false},
      {{"Berlin", "", "  "}, "Berlin", false},             // terms without a digit are never taken
      {{"Berlin", "803"}, "10115 Berlin", false},
  };
  for (const Case& c : cases) {
    const CItemComponent list = ListOf(CItemComponent::TermKind::ZipCode, c.terms);
    std::string location = c.location;
    EXPECT_EQ(list.MatchesZipPrefix(location), c.match) << c.location;
    EXPECT_EQ(location, c.location);
  }
}

TEST(PhoneTermsRule, DigitsOnly) {
  EXPECT_EQ(CItemComponent::DigitsOnly("+49 (0)89 / 123-45 67"), "4908912345" "67");
  EXPECT_EQ(CItemComponent::DigitsOnly("Tel. ²³ ½"), "");  // Windows-1252 superscripts are not digits
  EXPECT_EQ(CItemComponent::DigitsOnly(""), "");
}

TEST(TermList, AddRemoveGetAt) {
  CItemComponent list;
  EXPECT_TRUE(list.Add("  Motor\t"));
  EXPECT_TRUE(list.Add("Motor"));  // twice is allowed
  EXPECT_TRUE(list.Add("Getriebe"));
  EXPECT_FALSE(list.Add(""));
  EXPECT_FALSE(list.Add(" \t\r\n"));
  EXPECT_EQ(Terms(list), (std::vector<std::string>{"Motor", "Motor", "Getriebe"}));
  EXPECT_EQ(list.GetAt(3), "");
  EXPECT_EQ(list.GetAt(-1), "");
  EXPECT_FALSE(list.Remove("motor"));  // case-sensitive
  EXPECT_TRUE(list.Remove("Motor"));
  EXPECT_EQ(Terms(list), (std::vector<std::string>{"Motor", "Getriebe"}));
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);

  CItemComponent zip(CItemComponent::TermKind::ZipCode);
  EXPECT_FALSE(zip.Add("Berlin"));
  EXPECT_TRUE(zip.Add(" D-803 "));
  EXPECT_EQ(Terms(zip), (std::vector<std::string>{"D-803"}));

  CItemComponent phone;  // phone numbers: only empty ones are passed over
  EXPECT_TRUE(phone.Add("Zentrale"));
}

class TermFileTest : public ConfigFileTest {
 protected:
  void SetUp() override {
    ConfigFileTest::SetUp();
    for (const FilterFile& f : kFilterFiles) f.terms->RemoveAll();
  }
  void TearDown() override {
    for (const FilterFile& f : kFilterFiles) f.terms->RemoveAll();
    ConfigFileTest::TearDown();
  }
};

TEST_F(TermFileTest, RoundTripWithUmlautsAndEscapes) {
  CItemComponent list = ListOf(CItemComponent::TermKind::Text, {"Türverkleidung", "Motor & Getriebe", "<Öl>", "Motor & Getriebe"});
  const std::string path = ConfigFile("content.xml");
  ASSERT_TRUE(list.Save(path));
  const std::string bytes = ReadConfig("content.xml");
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n<Teileliste Version=\"1.0\" Erstellt=\"", 0), 0u);
  EXPECT_NE(bytes.find("\" Teile=\"4\">\r\n<Teil>\r\n<Bezeichnung>Türverkleidung</Bezeichnung>\r\n</Teil>\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\xFC"), std::string::npos);  // the umlaut as one Windows-1252 byte
  EXPECT_NE(bytes.find("<Bezeichnung>Motor &amp; Getriebe</Bezeichnung>"), std::string::npos);
  EXPECT_NE(bytes.find("<Bezeichnung>&lt;Öl&gt;</Bezeichnung>"), std::string::npos);
  const std::string end = "</Teileliste>\r\n";
  EXPECT_EQ(bytes.substr(bytes.size() - end.size()), end);

  CItemComponent loaded;
  EXPECT_TRUE(loaded.Load(path));
  EXPECT_EQ(Terms(loaded), Terms(list));
  // Loading the same file again appends: the terms double.
  EXPECT_TRUE(loaded.Load(path));
  EXPECT_EQ(loaded.GetCount(), 8);
}

TEST_F(TermFileTest, AnEmptyListIsASelfClosingRoot) {
  CItemComponent list;
  const std::string path = ConfigFile("telefon.xml");
  ASSERT_TRUE(list.Save(path));
  const std::string bytes = ReadConfig("telefon.xml");
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n<Teileliste Version=\"1.0\" Erstellt=\"", 0), 0u);
  const std::string end = "\" Teile=\"0\"/>\r\n";
  EXPECT_EQ(bytes.substr(bytes.size() - end.size()), end);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2);
  CItemComponent loaded;
  loaded.Add("bleibt");
  EXPECT_TRUE(loaded.Load(path));
  EXPECT_EQ(Terms(loaded), (std::vector<std::string>{"bleibt"}));
}

TEST_F(TermFileTest, ReaderRules) {
  // CR CR LF line ends, a root of another name with a wrong count, other
  // elements, a Teil without Bezeichnung, an empty one, one of blanks, one with
  // two Bezeichnung children and post-code terms without digits.
  const std::string text = WithCrCrLf(
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\n"
      "<Liste Teile=\"99\">\n"
      "<Teil>\n<Bezeichnung>803</Bezeichnung>\n</Teil>\n"
      "<Anderes>\n<Bezeichnung>999</Bezeichnung>\n</Anderes>\n"
      "<Teil>\n<Name>111</Name>\n</Teil>\n"
      "<Teil>\n<Bezeichnung></Bezeichnung>\n</Teil>\n"
      "<Teil>\n<Bezeichnung>   </Bezeichnung>\n</Teil>\n"
      "<Teil/>\n"
      "<Teil>\n<Bezeichnung>Berlin</Bezeichnung>\n</Teil>\n"
      "<Teil>\n<Bezeichnung> 01 Dresden </Bezeichnung>\n<Bezeichnung>02</Bezeichnung>\n</Teil>\n"
      "</Liste>\n");
  WriteConfig("plz.xml", text);
  CItemComponent zip(CItemComponent::TermKind::ZipCode);
  EXPECT_TRUE(zip.Load(ConfigFile("plz.xml")));
  EXPECT_EQ(Terms(zip), (std::vector<std::string>{"803", "01 Dresden"}));
  EXPECT_FALSE(zip.MatchesZipPrefix("München"));  // nothing in the file matches everything
  EXPECT_TRUE(zip.MatchesZipPrefix("01067 Dresden"));

  CItemComponent text1;
  EXPECT_TRUE(text1.Load(ConfigFile("plz.xml")));
  EXPECT_EQ(Terms(text1), (std::vector<std::string>{"803", "Berlin", "01 Dresden"}));
  EXPECT_FALSE(text1.Matches("Golf Variant"));
}

TEST_F(TermFileTest, MissingAndMalformedFiles) {
  CItemComponent list;
  list.Add("alt");
  EXPECT_TRUE(list.Load(ConfigFile("content.xml")));  // missing: nothing, no message
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(list.Matches("Ersatzteil"));

  const std::string broken = "<Teileliste><Teil><Bezeichnung>Motor</Bezeichnung>";
  WriteConfig("content.xml", broken);
  EXPECT_FALSE(list.Load(ConfigFile("content.xml")));
  EXPECT_EQ(Terms(list), (std::vector<std::string>{"alt"}));  // nothing of that file taken

  // At exit the broken file is kept aside, not written over.
  ASSERT_TRUE(list.Save(ConfigFile("content.xml")));
  std::vector<std::string> kept = ConfigFilesStartingWith("content.xml.defekt-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadConfig(kept[0]), broken);
  CItemComponent again;
  EXPECT_TRUE(again.Load(ConfigFile("content.xml")));
  EXPECT_EQ(Terms(again), (std::vector<std::string>{"alt"}));
}

TEST_F(TermFileTest, AnUnreadableFileIsReported) {
  std::filesystem::create_directory(ConfigPath("plz.xml"));  // exists, but cannot be read as a file
  CItemComponent zip(CItemComponent::TermKind::ZipCode);
  EXPECT_FALSE(zip.Load(ConfigFile("plz.xml")));
  EXPECT_EQ(zip.GetCount(), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("plz.xml"), std::string::npos) << messages[0];
}

TEST_F(TermFileTest, AFailingWriteLeavesTheOldFileIntact) {
  CItemComponent list = ListOf(CItemComponent::TermKind::Text, {"Motor"});
  const std::string path = ConfigFile("content.xml");
  ASSERT_TRUE(list.Save(path));
  const std::string old = ReadConfig("content.xml");
  list.RemoveAll();  // an emptied list must not wipe the file when the write fails
  {
    ScopedAtomicFileFault fault({AtomicFileFault::Step::Write, 10});
    EXPECT_FALSE(list.Save(path));
  }
  EXPECT_EQ(ReadConfig("content.xml"), old);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("content.xml"), std::string::npos) << messages[0];
  EXPECT_EQ(ConfigFilesStartingWith("content").size(), 1u);
}

TEST_F(TermFileTest, StartUpAndExitHandleTheThreeFilesInOrder) {
  LoadFilterFiles();  // no files yet: three empty lists
  SparePartTerms.Add("Motor");
  ZipCodeTerms.Add("803");
  PhoneTerms.Add("089 123456");
  std::vector<std::string> status;
  ASSERT_TRUE(SaveFilterFiles([&](const std::string& s) { status.push_back(s); }));
  EXPECT_EQ(status, (std::vector<std::string>{"Ersatzteilfilter speichern", "Postleitzahlenfilter speichern",
                                              "Telefonfilter speichern"}));
  for (const FilterFile& f : kFilterFiles) f.terms->RemoveAll();

  status.clear();
  LoadFilterFiles([&](const std::string& s) { status.push_back(s); });
  EXPECT_EQ(status, (std::vector<std::string>{"Ersatzteilfilter laden", "Postleitzahlenfilter laden", "Telefonfilter laden"}));
  EXPECT_EQ(Terms(SparePartTerms), (std::vector<std::string>{"Motor"}));
  EXPECT_EQ(Terms(ZipCodeTerms), (std::vector<std::string>{"803"}));
  EXPECT_EQ(Terms(PhoneTerms), (std::vector<std::string>{"089 123456"}));
  EXPECT_FALSE(ZipCodeTerms.Add("Berlin"));  // the post-code list takes only terms with digits
  const std::string log = RunLog();
  EXPECT_LT(log.find("Ersatzteilfilter laden"), log.find("Postleitzahlenfilter laden"));
  EXPECT_LT(log.find("Postleitzahlenfilter laden"), log.find("Telefonfilter laden"));
}

TEST_F(TermFileTest, OneFileThatCannotBeWrittenDoesNotStopTheOthers) {
  LoadFilterFiles();
  SparePartTerms.Add("Motor");
  ZipCodeTerms.Add("803");
  PhoneTerms.Add("089 123456");
  std::filesystem::create_directory(ConfigPath("plz.xml"));  // the post-code file cannot be replaced
  EXPECT_FALSE(SaveFilterFiles());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("plz.xml"), std::string::npos) << messages[0];
  EXPECT_NE(ReadConfig("content.xml").find("<Bezeichnung>Motor</Bezeichnung>"), std::string::npos);
  EXPECT_NE(ReadConfig("telefon.xml").find("<Bezeichnung>089 123456</Bezeichnung>"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(ConfigPath("plz.xml")));
}

// A list that start-up never loaded is empty only because nobody read its
// file: saving it would wipe the dealer's terms.
TEST_F(TermFileTest, AListThatWasNeverLoadedIsNotSaved) {
  const std::string file = "<Teileliste><Teil><Bezeichnung>Motor</Bezeichnung></Teil></Teileliste>";
  WriteFileBytes(ConfigPath("content.xml"), file);
  CItemComponent fresh;
  const FilterFile entry{&fresh, "content.xml", "laden", "speichern"};
  EXPECT_FALSE(fresh.WasLoaded());
  EXPECT_FALSE(SaveFilterFile(entry));
  EXPECT_EQ(ReadConfig("content.xml"), file);
  EXPECT_NE(RunLog().find("content.xml wurde nicht geladen und wird nicht gespeichert"), std::string::npos);

  // Start-up empties the lists before it loads them, so loading twice never doubles them.
  LoadFilterFiles();
  LoadFilterFiles();
  EXPECT_EQ(Terms(SparePartTerms), (std::vector<std::string>{"Motor"}));
  EXPECT_TRUE(SparePartTerms.WasLoaded());
}

}  // namespace
