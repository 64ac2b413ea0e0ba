// Agents from the filter files of the sibling products: the fixture file, the
// values of single elements, the roots that are accepted, reading the file,
// and the import with a chooser standing in for the file dialog.
#include "feeds/FilterImport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "core/Product.h"
#include "core/UserMessage.h"
#include "feeds/AgentSnapshot.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/XmlResources.h"
#include "support/TempDir.h"

namespace {

// The test data folder comes from a macro set by the build, so the tests do not depend on the
// working directory.
const std::string kFixture = std::string(TAMARO_TEST_DATA) + "/feeds/falvor-filter.xml";

class FilterImportTest : public ::testing::Test {
 protected:
  // Loaded once for the whole suite, since the tests only read it. Each import gets it by
  // reference and looks up makes and models in it.
  static void SetUpTestSuite() {
    // The Mobile reference data the program ships.
    std::string xml;
    ASSERT_TRUE(LoadXmlResource(kMobileLookupResource, xml));
    lookup_ = new MESALookUpManager();
    ASSERT_TRUE(lookup_->LoadFromXml(xml));
  }
  static void TearDownTestSuite() {
    // The suite owns the object through a plain pointer, so it is freed here, after the last test
    // has run.
    delete lookup_;
    lookup_ = nullptr;
  }
  void SetUp() override {
    // Replaces the message box, so a refusal can be checked and no test waits for a click. Each
    // message is kept as caption, bar and text in one string. The handler holds this fixture's
    // address, so it must not outlive the test.
    SetUserMessageHandler([this](const std::string& text, const std::string& caption, int) {
      std::lock_guard<std::mutex> guard(lock_);
      messages_.push_back(caption + "|" + text);
    });
  }
  // An empty handler takes the fixture's own one out again before the members it writes to are
  // destroyed.
  void TearDown() override { SetUserMessageHandler({}); }

  // Returns a copy made under the lock, so the caller can compare it without holding the lock.
  std::vector<std::string> Messages() {
    std::lock_guard<std::mutex> guard(lock_);
    return messages_;
  }
  // An import whose file dialog answers with the path (empty: cancelled).
  FalvorFilterImport ImportOf(std::string path) {
    // The path is captured by value because the import keeps the chooser after this function has
    // returned. The chooser also notes what it was asked, the file types and the suggested name,
    // for the check on the dialog.
    return FalvorFilterImport(
        [this, path](const std::string& filter, const std::string& initial) {
          asked_.push_back(filter + "|" + initial);
          return path;
        },
        *lookup_);
  }
  // One filter with the given elements.
  std::shared_ptr<suchparameter> OneAgent(const std::string& elements) {
    // The text goes straight into ParseFilters, so no file and no dialog take part. Anything but
    // exactly one agent gives null, and the callers check for that before they read a field.
    auto agents = ImportOf("").ParseFilters("<KolibraTrondelFilter><filter>" + elements +
                                            "</filter></KolibraTrondelFilter>");
    if (agents->size() != 1) return nullptr;
    return agents->front();
  }

  static MESALookUpManager* lookup_;
  std::mutex lock_;
  std::vector<std::string> messages_;
  std::vector<std::string> asked_;
};

// The definition that the static member needs; SetUpTestSuite fills it.
MESALookUpManager* FilterImportTest::lookup_ = nullptr;

// The equipment flags that are switched on.
std::vector<std::string> FlagsOn(const suchparameter& a) {
  // A flag counts as on when it differs from that of a new agent, so no value for "on" is written
  // down here. The names come out in the order of FlagFields, not in that of the file, and the
  // expected lists have to follow it.
  const suchparameter fresh;
  std::vector<std::string> on;
  for (const auto& f : suchparameter::FlagFields())
    if (a.*f.member != fresh.*f.member) on.push_back(f.name);
  return on;
}

TEST_F(FilterImportTest, FixtureGivesTwoBcaAgentsInFileOrder) {
  const std::string text = FalvorFilterImport::ReadFile(kFixture);
  // The steps are called one by one here, so a failure shows whether reading, the check of the
  // root or the parsing went wrong.
  ASSERT_TRUE(FalvorFilterImport::IsKnownFormat(text));
  const auto agents = ImportOf("").ParseFilters(text);
  ASSERT_EQ(agents->size(), 2u);

  const suchparameter& golf = *(*agents)[0];
  EXPECT_EQ(golf.Boerse, "BCA");
  EXPECT_EQ(golf.Agentname, "Golf Diesel für Hans");
  EXPECT_EQ(golf.Agentaktiv.load(), 1);
  EXPECT_EQ(golf.Marke, "Volkswagen");
  EXPECT_EQ(golf.Model, "Golf");
  EXPECT_EQ(golf.EZvon, "2010");
  EXPECT_EQ(golf.EZbis, "2014");
  // Months are stored without a leading zero, beside the year in a field of its own.
  EXPECT_EQ(golf.ezVonMonth, "6");
  EXPECT_EQ(golf.ezBisMonth, "12");
  // -1 stands for no bound. The exact bounds are numbers; the text field beside this one stays at
  // "(beliebig)".
  EXPECT_EQ(golf.genaukwvon, -1);
  EXPECT_EQ(golf.kwvon, "(beliebig)");
  EXPECT_EQ(golf.genaukwbis, 110);
  EXPECT_EQ(golf.genaukmvon, -1);
  EXPECT_EQ(golf.genaukmbis, 150000);
  EXPECT_EQ(golf.Getriebe, "Schaltgetriebe");
  EXPECT_EQ(golf.Kraftstoff, "Diesel");
  // The agent keeps the text of the selection list, digit and colour. The criteria prepared from
  // it below hold just the colour word in small letters, and both forms must fit together for the
  // sticker filter to work.
  EXPECT_EQ(golf.Feinstaubplakette, "4 (Grün)");
  // The feed filters read the sticker wish as its colour word.
  EXPECT_EQ(PrepareAgentCriteria((*agents)[0], IgnoreConfig{}).sticker, "grün");
  EXPECT_EQ(golf.Schadstoffklasse, "Euro 5");
  EXPECT_EQ(golf.Tuerenvon, "4/5");
  EXPECT_EQ(golf.Farbe, "Schwarz");
  EXPECT_EQ(golf.Fahrzeugart, "Limousine");
  // The term on the joined second line counts too; "Schiebedach" is the electric one.
  EXPECT_EQ(FlagsOn(golf), (std::vector<std::string>{"Sitzheizung", "ABS", "ESP", "ElekSchiebedach"}));

  const suchparameter& unknown = *(*agents)[1];
  EXPECT_EQ(unknown.Boerse, "BCA");
  // A make that the reference data does not know falls back to "(beliebig)", which would let the
  // agent match far more vehicles than intended. The prefix on the name tells the user to look it
  // over.
  EXPECT_EQ(unknown.Agentname, "_Überarbeiten_ Trabi-Sammlung");
  EXPECT_EQ(unknown.Agentaktiv.load(), 0);
  EXPECT_EQ(unknown.Marke, "(beliebig)");  // the first "Marke" counts, not the known second one
  EXPECT_EQ(unknown.Model, "(beliebig)");
  EXPECT_EQ(unknown.Farbe, "(beliebig)");  // "Weiss" with a capital is no listed colour
  EXPECT_EQ(unknown.genaukwvon, -1);
  EXPECT_EQ(unknown.Kraftstoff, "Wasserstoff");
  EXPECT_EQ(unknown.Fahrzeugart, "Sportwagen/Coupe");
  EXPECT_EQ(unknown.ezVonMonth, "1");
  // No equipment term of this filter may switch on a flag, so the agent must equal a new one in
  // this respect.
  EXPECT_TRUE(FlagsOn(unknown).empty());
}

struct TextCase {
  const char* elements;
  // A pointer to the member, so a single table can check different text fields of the agent.
  std::string suchparameter::*field;
  const char* expected;
};

// Covers the name's prefix too. It is set for an unknown make and for a model given while the make
// means any; a filter that names no particular make and no model keeps its name as it is.
TEST_F(FilterImportTest, ElementValuesBecomeAgentTexts) {
  // Values are matched whole and with regard to case, after spaces at the ends are cut: " Gas " is
  // taken, "automatik" is not. What matches nothing becomes "(beliebig)". Months lose leading
  // zeros and 0 is raised to 1, so "010" gives "10" and "00" gives "1". The spelling must be the
  // file's own: "Euro6" becomes "Euro 6", while "Euro 6" itself is refused.
  const TextCase cases[] = {
      {"<EzMonatVon>06</EzMonatVon>", &suchparameter::ezVonMonth, "6"},
      {"<EzMonatVon>00</EzMonatVon>", &suchparameter::ezVonMonth, "1"},
      {"<EzMonatBis>010</EzMonatBis>", &suchparameter::ezBisMonth, "10"},
      {"<EzJahrVon>  </EzJahrVon>", &suchparameter::EZvon, "(beliebig)"},
      {"<Getriebeart>Halbautomatik</Getriebeart>", &suchparameter::Getriebe, "Halbautomatik"},
      {"<Getriebeart>automatik</Getriebeart>", &suchparameter::Getriebe, "(beliebig)"},
      {"<Kraftstoffart> Gas </Kraftstoffart>", &suchparameter::Kraftstoff, "Gas"},
      {"<Kraftstoffart>Autogas</Kraftstoffart>", &suchparameter::Kraftstoff, "(beliebig)"},
      {"<Kraftstoffart>Benzin/Wasserstoff</Kraftstoffart>", &suchparameter::Kraftstoff, "Wasserstoff"},
      {"<Umweltplakette>gelbe Umweltplakette</Umweltplakette>", &suchparameter::Feinstaubplakette, "3 (Gelb)"},
      {"<Umweltplakette>rote Umweltplakette</Umweltplakette>", &suchparameter::Feinstaubplakette, "2 (Rot)"},
      {"<Umweltplakette>keine Umweltplakette</Umweltplakette>", &suchparameter::Feinstaubplakette, "1 (Keine)"},
      {"<Umweltplakette>Grüne Umweltplakette</Umweltplakette>", &suchparameter::Feinstaubplakette, "(beliebig)"},
      {"<Schadstoffklasse>Euro6</Schadstoffklasse>", &suchparameter::Schadstoffklasse, "Euro 6"},
      {"<Schadstoffklasse>Euro 6</Schadstoffklasse>", &suchparameter::Schadstoffklasse, "(beliebig)"},
      {"<Tueren>2 bis 3 Türen</Tueren>", &suchparameter::Tuerenvon, "2/3"},
      {"<Tueren>6 bis 7 Türen</Tueren>", &suchparameter::Tuerenvon, "6/7"},
      {"<Tueren>4 Türen</Tueren>", &suchparameter::Tuerenvon, "(beliebig)"},
      {"<Farbe>weiss</Farbe>", &suchparameter::Farbe, "Weiß"},
      {"<Farbe>grün</Farbe>", &suchparameter::Farbe, "Grün"},
      {"<Farbe>Weiss</Farbe>", &suchparameter::Farbe, "(beliebig)"},
      {"<Kategorien>Cabrio</Kategorien>", &suchparameter::Fahrzeugart, "Cabrio/Roadster"},
      {"<Kategorien>Gel&#228;ndewagen/Pickup/SUV</Kategorien>", &suchparameter::Fahrzeugart, "Geländewagen/Pickup"},
      {"<Kategorien>Van / (Klein-)Bus</Kategorien>", &suchparameter::Fahrzeugart, "Van/Kleinbus"},
      {"<Kategorien>Pickup</Kategorien>", &suchparameter::Fahrzeugart, "(beliebig)"},
      // Make and model as the reference data writes them.
      {"<Marke>Rolls Royce</Marke>", &suchparameter::Marke, "Rolls-Royce"},
      {"<Marke>Porsche</Marke><Modelle>911</Modelle>", &suchparameter::Model, "911"},
      {"<Marke>VW</Marke><Modelle>Golf-Spezial</Modelle>", &suchparameter::Marke, "Volkswagen"},
      {"<Marke>VW</Marke><Modelle>Golf-Spezial</Modelle>", &suchparameter::Model, "(beliebig)"},
      {"<Marke>Alle Marken</Marke>", &suchparameter::Marke, "(beliebig)"},
      {"<FilterName>Alle</FilterName><Marke>Alle Marken</Marke>", &suchparameter::Agentname, "Alle"},
      // Entities the sibling wrote into the text itself are decoded as well.
      {"<FilterName>Golf &amp;amp; Polo</FilterName>", &suchparameter::Agentname, "Golf & Polo"},
      {"<FilterName>Golf</FilterName><Marke>Alle Marken</Marke><Modelle>Golf</Modelle>",
       &suchparameter::Agentname, "_Überarbeiten_ Golf"},
      {"<FilterName>Neu</FilterName><Marke>Sachsenring Werke</Marke>", &suchparameter::Agentname,
       "_Überarbeiten_ Neu"},
  };
  for (const TextCase& c : cases) {
    const auto agent = OneAgent(c.elements);
    // Stops the test here, because the next line would read through a null pointer.
    ASSERT_NE(agent, nullptr) << c.elements;
    EXPECT_EQ((*agent).*c.field, c.expected) << c.elements;
  }
}

TEST_F(FilterImportTest, BoundsNeedAWholeNumberOfAtLeastOne) {
  // The text must be a number from end to end once outer spaces are cut, so "75kW" is refused and
  // not read as 75. 99999999999 is too large for an int and gives -1 as well, not a wrapped value.
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"75", 75}, {" 75 ", 75}, {"0", -1}, {"-5", -1}, {"viel", -1}, {"75kW", -1}, {"", -1},
               {"99999999999", -1}};
  for (const auto& c : cases) {
    // The same text goes into a lower and an upper bound of two different elements, so both are
    // held to one rule.
    const auto agent = OneAgent(std::string("<KwVon>") + c.text + "</KwVon><KilometerBis>" + c.text +
                                "</KilometerBis>");
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->genaukwvon, c.expected) << c.text;
    EXPECT_EQ(agent->genaukmbis, c.expected) << c.text;
    // Even a valid 75 leaves the text field alone; only the number carries the bound.
    EXPECT_EQ(agent->kwvon, "(beliebig)");
  }
}

TEST_F(FilterImportTest, OnlyTheTwoRootsAtTheVeryStart) {
  // Only the first characters are compared, so a root cut off in its name passes while the shorter
  // "<Kolibra" does not. Case counts, and a space, a byte-order mark or a declaration in front is
  // enough to refuse the text. Whether the XML is complete is for ParseFilters to find out.
  const struct {
    const char* text;
    bool known;
  } cases[] = {{"<KolibraFalvorFilter><filter/></KolibraFalvorFilter>", true},
               {"<KolibraTrondelFilter version=\"1\">", true},
               {"<KolibraFalvor", true},
               {"<?xml version=\"1.0\"?><KolibraFalvorFilter>", false},
               {" <KolibraFalvorFilter>", false},
               {"\xEF\xBB\xBF<KolibraFalvorFilter>", false},
               {"<kolibrafalvorfilter>", false},
               {"<Kolibra", false},
               {"", false}};
  for (const auto& c : cases) EXPECT_EQ(FalvorFilterImport::IsKnownFormat(c.text), c.known) << c.text;
}

TEST_F(FilterImportTest, KnownRootWithoutReadableFiltersGivesNoAgents) {
  // Element names are matched with their case, so "Filter" is not a filter, and the other element
  // is passed over.
  const auto agents =
      ImportOf("").ParseFilters("<KolibraFalvorFilter><Filter/><einstellungen/></KolibraFalvorFilter>");
  // An empty list means a readable document without filters, null means a broken one. Callers rely
  // on the difference.
  ASSERT_NE(agents, nullptr);
  EXPECT_TRUE(agents->empty());
}

// A document that is cut off or broken gives nothing, not even the filters
// that stand complete before the break.
TEST_F(FilterImportTest, ABrokenDocumentGivesNoAgentsAtAll) {
  // The root is left open here on purpose. The texts below break off inside an element, at the
  // missing end of the root, at an end tag that does not fit, and within the root's own name.
  const std::string complete = "<KolibraFalvorFilter><filter><Marke>VW</Marke><Modelle>Golf</Modelle></filter>";
  for (const std::string& text : {complete + "<filter><Marke>Au", complete, complete + "<filter></KolibraFalvorFilter>",
                                  std::string("<KolibraFalvorFilter><filter><Marke>VW</filter>"),
                                  std::string("<KolibraFalvor")}) {
    EXPECT_EQ(ImportOf("").ParseFilters(text), nullptr) << text;
  }
}

TEST_F(FilterImportTest, ReadFileJoinsLinesAndRefusesWhatItCannotTake) {
  TempDir dir;
  // Both kinds of line end are dropped and nothing is put in their place, so the last word of a
  // line and the first of the next become one piece of text.
  WriteFileBytes(dir.path() / "a.xml", "<KolibraFalvorFilter>\r\n<filter>\n</filter></KolibraFalvorFilter>\r\n");
  EXPECT_EQ(FalvorFilterImport::ReadFile((dir.path() / "a.xml").string()),
            "<KolibraFalvorFilter><filter></filter></KolibraFalvorFilter>");
  // The root comes on top of the limit, so the file is 21 bytes too large. It starts like a valid
  // one, which leaves its size as the only ground for refusal.
  WriteFileBytes(dir.path() / "big.xml", "<KolibraFalvorFilter>" + std::string(FalvorFilterImport::kMaxFileBytes, ' '));
  EXPECT_EQ(FalvorFilterImport::ReadFile((dir.path() / "big.xml").string()), "");
  EXPECT_EQ(FalvorFilterImport::ReadFile((dir.path() / "fehlt.xml").string()), "");
  // A directory, a missing file and one that is too large give the same empty text, which the
  // check of the root then refuses.
  EXPECT_EQ(FalvorFilterImport::ReadFile(dir.str()), "");
}

TEST_F(FilterImportTest, ImportRefusesWithTheMessageOrGivesTheAgents) {
  TempDir dir;
  // Well-formed XML with a known root, but the declaration in front keeps the root from standing
  // at the very start.
  WriteFileBytes(dir.path() / "deklaration.xml", "<?xml version=\"1.0\"?>\r\n<KolibraFalvorFilter><filter/></KolibraFalvorFilter>");
  const std::string failed = GetProductName() + "|" + FalvorFilterImport::kFailedMessage;
  // The empty path is a cancelled dialog. It gives the same message as a file of the wrong format
  // and one that does not exist.
  for (const std::string& path : {std::string(), (dir.path() / "deklaration.xml").string(),
                                 (dir.path() / "fehlt.xml").string()}) {
    // The fixture collects messages over the whole test, so they are cleared before each import to
    // count only its own.
    messages_.clear();
    EXPECT_EQ(ImportOf(path).Import(), nullptr) << path;
    EXPECT_EQ(Messages(), std::vector<std::string>{failed}) << path;
  }
  // A known root, cut off after its first complete filter: the damage is
  // named, nothing imported.
  WriteFileBytes(dir.path() / "abgeschnitten.xml",
                 "<KolibraFalvorFilter><filter><Marke>VW</Marke></filter><filter><Mar");
  messages_.clear();
  EXPECT_EQ(ImportOf((dir.path() / "abgeschnitten.xml").string()).Import(), nullptr);
  // This file passes the check of the root and fails in the parser. It gets the other message,
  // with the path on a line of its own.
  EXPECT_EQ(Messages(), std::vector<std::string>{GetProductName() + "|" + FalvorFilterImport::kDamagedMessage + "\n" +
                                                 (dir.path() / "abgeschnitten.xml").string()});
  // The dialog offers "filter.xml" with the two filters.
  ASSERT_FALSE(asked_.empty());
  // The list of questions is never cleared, so its first entry belongs to the cancelled dialog at
  // the top. Only the end of the suggested name is checked, which leaves open whether a folder
  // stands before it.
  EXPECT_TRUE(asked_[0].starts_with(std::string(FalvorFilterImport::kFilterText) + "|")) << asked_[0];
  EXPECT_TRUE(asked_[0].ends_with("filter.xml")) << asked_[0];

  messages_.clear();
  const auto agents = ImportOf(kFixture).Import();
  ASSERT_NE(agents, nullptr);
  ASSERT_EQ(agents->size(), 2u);
  EXPECT_EQ((*agents)[0]->Agentname, "Golf Diesel für Hans");
  EXPECT_EQ((*agents)[1]->Agentname, "_Überarbeiten_ Trabi-Sammlung");
  // A successful import is silent.
  EXPECT_TRUE(Messages().empty());
}

// A filter file another program wrote in UTF-8: with the byte-order mark it
// is read converted, its texts as in a Windows-1252 file; a character that
// Windows-1252 lacks refuses it whole with the reason. The file is never
// touched. (Without the mark only a declaration could tell UTF-8, and a
// declaration before the root is not this format.)
TEST_F(FilterImportTest, Utf8FilesAreReadConvertedOrRefusedWithTheReason) {
  TempDir dir;
  const std::string bom = "\xEF\xBB\xBF";
  // Builds the same document around a name and a sticker text, so the files differ in their
  // encoding and in nothing else.
  const auto file = [](const std::string& name, const std::string& sticker) {
    return "<KolibraFalvorFilter version=\"3.1\">\r\n<filter>\r\n<FilterName>" + name +
           "</FilterName>\r\n<Umweltplakette>" + sticker + "</Umweltplakette>\r\n</filter>\r\n</KolibraFalvorFilter>\r\n";
  };
  // The same letter in both encodings: the single byte FC in Windows-1252, the pair C3 BC in
  // UTF-8.
  const std::string name1252 = "Golf f\xFCr Hans";
  const std::string nameUtf8 = "Golf f\xC3\xBCr Hans";
  const std::string sticker1252 = "gr\xFCne Umweltplakette";
  const std::string stickerUtf8 = "gr\xC3\xBCne Umweltplakette";
  // The Windows-1252 file as the sibling product writes it: what every
  // converted file must give.
  WriteFileBytes(dir.path() / "ansi.xml", file(name1252, sticker1252));
  const auto reference = ImportOf((dir.path() / "ansi.xml").string()).Import();
  ASSERT_NE(reference, nullptr);
  ASSERT_EQ(reference->size(), 1u);
  // Shows that the sticker was recognised at all. Without this the comparison below would also
  // hold if both imports had fallen back to the default.
  ASSERT_NE((*reference)[0]->Feinstaubplakette, suchparameter().Feinstaubplakette);

  const std::string failed = GetProductName() + "|" + FalvorFilterImport::kFailedMessage;
  const std::string unreadable = GetProductName() + "|" + FalvorFilterImport::kUnreadableMessage;
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;  // its start; empty: imported
    const char* reason;
  };
  // The third name is written as two literals because a hex escape takes in as many hex digits as
  // follow, and "ada" starts with some. In the last case the mark promises UTF-8, but the byte FC
  // cannot occur in it, so the file is refused instead of being read as Windows-1252.
  const Case cases[] = {
      {"mark.xml", bom + file(nameUtf8, stickerUtf8), "", nullptr},
      {"deklaration.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + file(nameUtf8, stickerUtf8), failed, nullptr},
      {"fremdes-zeichen.xml", bom + file("\xC5\x81" "ada", stickerUtf8), unreadable, "U+0141"},
      {"mark-ueber-ansi.xml", bom + file(name1252, sticker1252), unreadable, "kein gültiges UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir.path() / c.name).string();
    WriteFileBytes(path, c.bytes);
    // Drops the messages of the case before, so the count below is for this file alone.
    messages_.clear();
    const auto agents = ImportOf(path).Import();
    if (c.message.empty()) {
      ASSERT_NE(agents, nullptr);
      ASSERT_EQ(agents->size(), 1u);
      EXPECT_EQ((*agents)[0]->Agentname, (*reference)[0]->Agentname);
      // Compares with the bytes written above as well, since equality with the reference alone
      // would not show which encoding the agent's name is in.
      EXPECT_NE((*agents)[0]->Agentname.find(name1252), std::string::npos) << (*agents)[0]->Agentname;
      EXPECT_EQ((*agents)[0]->Feinstaubplakette, (*reference)[0]->Feinstaubplakette);
      EXPECT_TRUE(Messages().empty());
    } else {
      EXPECT_EQ(agents, nullptr);
      const auto told = Messages();
      // A refused file gives exactly one message; the reason is part of it and not a second one.
      ASSERT_EQ(told.size(), 1u);
      EXPECT_TRUE(told[0].starts_with(c.message)) << told[0];
      // Only the unreadable files have a reason to name, and their message must also say which
      // file it was. The general refusal carries neither.
      if (c.reason) {
        EXPECT_NE(told[0].find(c.reason), std::string::npos) << told[0];
        EXPECT_NE(told[0].find(path), std::string::npos) << told[0];
      }
    }
    // Holds for imported and refused files alike: the conversion works on the text in memory and
    // is not written back.
    EXPECT_EQ(ReadFileBytes(path), c.bytes);
  }
}

}  // namespace
