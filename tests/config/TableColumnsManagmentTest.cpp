/*
 * Checks how the column layouts of the hit list and the sort list travel between memory and
 * tablesconfig.xml. Small helpers build the XML text from Col records, so a test can bend a single
 * part of an otherwise valid file; Load() then reads it, and the getters show what was accepted.
 * Tests that call Save() usually load the result into a second object, because only that proves
 * what reached the disk. The fixture's messages and RunLog() show what was reported on the way.
 */
#include "config/TableColumnsManagment.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ConfigFileFixture.h"
#include "platform/AtomicFile.h"

namespace {

constexpr int kHits = TableColumnsManagment::kHitList;
constexpr int kSort = TableColumnsManagment::kSortList;

// Orientation and width are texts, not numbers, so that a test can put any content into the file.
// The XML helpers insert all three unescaped.
struct Col {
  std::string name;
  std::string orientation;
  std::string width;
};

// Gives 16 columns, or 17 with "Quelle" at index 16. The tests rely on the positions, for example
// "Preis" at 2, "Standtage" at 14 and "Autobörse" at 15.
std::vector<Col> DefaultCols(bool withSource) {
  std::vector<Col> cols = {
      {"Datum - Uhrzeit", "0", "110"}, {"Fahrzeugname", "0", "200"}, {"Preis", "1", "80"},
      {"EZ", "1", "80"},               {"kW", "1", "80"},            {"km", "1", "80"},
      {"Aufbau", "0", "70"},           {"Farbe", "0", "100"},        {"Getriebeart", "0", "100"},
      {"Kraftstoff", "0", "100"},      {"Ort", "0", "70"},           {"Entfernung", "1", "100"},
      {"Telefon", "1", "100"},         {"HU", "1", "100"},           {"Standtage", "1", "100"},
      {"Autobörse", "0", "100"},
  };
  if (withSource) cols.push_back({"Quelle", "0", "100"});
  return cols;
}

// A column as a hand-written file might hold it; `order` gives the children
// ("NOW": Name, Orientation, Width) and leaves out any letter not in it.
std::string ColumnXml(const Col& c, const std::string& order = "NOW") {
  std::string out = "<Column>\n";
  // The letters are handled in the order given: "WNO" writes Width, Name, Orientation, while "NO"
  // leaves the Width element out altogether.
  for (char k : order) {
    if (k == 'N') out += "<Name>" + c.name + "</Name>\n";
    if (k == 'O') out += "<Orientation>" + c.orientation + "</Orientation>\n";
    if (k == 'W') out += "<Width>" + c.width + "</Width>\n";
  }
  return out + "</Column>\n";
}

std::string GroupXml(const char* name, const std::vector<Col>& cols, const std::string& order = "NOW") {
  std::string out = std::string("<") + name + ">\n";
  for (const Col& c : cols) out += ColumnXml(c, order);
  return out + "</" + name + ">\n";
}

std::string TablesXml(const std::string& groups) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\n"
         "<TablesConfig Version=\"1.1\" Erstellt=\"Montag, März 04, 2024 10:00:00\">\n" +
         groups + "</TablesConfig>\n";
}

// Reads through the public getters, so a comparison covers the number of columns as well as their
// order.
std::vector<std::string> Captions(const TableColumnsManagment& t, int list) {
  std::vector<std::string> out;
  for (int i = 0; i < t.GetColumnCount(list); ++i) out.push_back(t.GetColumnName(list, i));
  return out;
}

std::vector<std::string> DefaultCaptions(bool withSource) {
  std::vector<std::string> out;
  for (const Col& c : DefaultCols(withSource)) out.push_back(c.name);
  return out;
}

class TableColumnsTest : public ConfigFileTest {};

TEST_F(TableColumnsTest, WithoutAFileTheDefaultsAreUsedAndSavedWithTheWidthsLeft) {
  TableColumnsManagment t;
  t.Load();
  EXPECT_TRUE(t.DefaultLayout());
  EXPECT_EQ(Captions(t, kHits), DefaultCaptions(false));
  EXPECT_EQ(Captions(t, kSort), DefaultCaptions(true));
  EXPECT_EQ(t.GetColumnWidth(kHits, 0), 110);
  EXPECT_EQ(t.GetColumnOrientation(kHits, 2), 1);
  EXPECT_EQ(t.GetColumnWidth(kSort, 16), 100);

  // The main window stores the widths the dealer left as it closes.
  t.SetColumnWidth(kHits, 1, 333);
  // Width 0 is a legal value and must come back as 0, not as the default 100.
  t.SetColumnWidth(kSort, 15, 0);
  ASSERT_TRUE(t.Save());
  const std::string bytes = ReadConfig("tablesconfig.xml");
  // rfind with position 0 tests for a prefix. The expected text stops at the opening quote of
  // Erstellt because the time stamp after it differs from run to run.
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n<TablesConfig Version=\"1.1\" Erstellt=\"", 0), 0u);
  EXPECT_NE(bytes.find("<Name>Autobörse</Name>\r\n"), std::string::npos);  // Windows-1252 byte 0xF6
  // Pins the single byte 0xF6; the search above only compares with whatever bytes the literal has
  // in this source.
  EXPECT_NE(bytes.find("\xF6"), std::string::npos);
  EXPECT_NE(bytes.find("<Column>\r\n<Name>Preis</Name>\r\n<Orientation>1</Orientation>\r\n<Width>80</Width>\r\n</Column>"),
            std::string::npos);
  EXPECT_LT(bytes.find("<Hits>"), bytes.find("<Sort>"));

  TableColumnsManagment again;
  again.Load();
  EXPECT_FALSE(again.LoadFailed());
  // The captions equal the defaults, yet this is no default layout: the flag tells where the
  // columns came from, not what they contain.
  EXPECT_FALSE(again.DefaultLayout());  // the dealer's widths from here on
  EXPECT_EQ(Captions(again, kHits), DefaultCaptions(false));
  EXPECT_EQ(Captions(again, kSort), DefaultCaptions(true));
  EXPECT_EQ(again.GetColumnWidth(kHits, 1), 333);
  EXPECT_EQ(again.GetColumnWidth(kSort, 15), 0);
  EXPECT_EQ(again.GetColumnName(kSort, 15), "Autobörse");
  EXPECT_NE(RunLog().find("tablesconfig.xml gespeichert"), std::string::npos);
}

TEST_F(TableColumnsTest, AnyOrderOfGroupsAndChildrenAndCrCrLfLoadTheSame) {
  std::vector<Col> hits = DefaultCols(false);
  std::vector<Col> sort = DefaultCols(true);
  // After the swap index 0 is "Fahrzeugname", whose width changes from 200 to 250. Sort index 16
  // is "Quelle" and index 3 was "EZ". The ampersand is written as an entity here because the
  // helpers do not escape.
  std::swap(hits[0], hits[1]);
  hits[0].width = "250";
  sort[16].orientation = "2";
  sort[3].name = "Preis &amp; Rabatt";
  // Sort before Hits, the children in the order Width, Name, Orientation, and
  // an element the reader does not know.
  WriteConfig("tablesconfig.xml",
              WithCrCrLf(TablesXml(GroupXml("Sort", sort, "WNO") + "<Fremd>x</Fremd>\n" + GroupXml("Hits", hits, "WNO"))));
  TableColumnsManagment t;
  t.Load();
  ASSERT_EQ(t.GetColumnCount(kHits), 16);
  ASSERT_EQ(t.GetColumnCount(kSort), 17);
  EXPECT_EQ(t.GetColumnName(kHits, 0), "Fahrzeugname");
  EXPECT_EQ(t.GetColumnWidth(kHits, 0), 250);
  EXPECT_EQ(t.GetColumnName(kSort, 3), "Preis & Rabatt");
  EXPECT_EQ(t.GetColumnOrientation(kSort, 16), 2);
  EXPECT_EQ(t.GetColumnName(kSort, 15), "Autobörse");

  // Written back it reads the same again (escaped caption included).
  ASSERT_TRUE(t.Save());
  // Load() turned the entity into a plain "&"; Save() has to escape it again, or the file could
  // not be parsed at the next start.
  EXPECT_NE(ReadConfig("tablesconfig.xml").find("<Name>Preis &amp; Rabatt</Name>"), std::string::npos);
  TableColumnsManagment again;
  again.Load();
  EXPECT_EQ(Captions(again, kHits), Captions(t, kHits));
  EXPECT_EQ(Captions(again, kSort), Captions(t, kSort));
}

TEST_F(TableColumnsTest, WrongColumnCountsGiveTheDefaultsForBothLists) {
  struct Case {
    const char* what;
    size_t hits;
    size_t sort;
  };
  // A layout is accepted only with exactly 16 hit columns and 17 sort columns. One wrong count
  // rejects both lists, even when the other list is complete.
  for (const Case& c : {Case{"15 hit columns", 15, 17}, Case{"17 hit columns", 17, 17},
                        Case{"16 sort columns", 16, 16}, Case{"no sort group", 16, 0}}) {
    // Both lists start from the 17 columns, so resize only cuts: 16 drops "Quelle", 15 drops
    // "Autobörse" as well. The filler column is required by the call but is not used by these
    // cases.
    std::vector<Col> hits = DefaultCols(true);
    hits.resize(c.hits, Col{"Extra", "0", "5"});
    std::vector<Col> sort = DefaultCols(true);
    sort.resize(c.sort, Col{"Extra", "0", "5"});
    for (Col& col : sort) col.width = "7";  // a valid-looking sort list is still dropped
    WriteConfig("tablesconfig.xml", TablesXml(GroupXml("Hits", hits) + (c.sort ? GroupXml("Sort", sort) : "")));
    TableColumnsManagment t;
    t.Load();
    EXPECT_EQ(Captions(t, kHits), DefaultCaptions(false)) << c.what;
    EXPECT_EQ(Captions(t, kSort), DefaultCaptions(true)) << c.what;
    // 110 is the default; a 7 here would mean that the sort list of the file had been kept.
    EXPECT_EQ(t.GetColumnWidth(kSort, 0), 110) << c.what;
    // The file is well-formed XML, so a rejected layout does not count as a failed load.
    EXPECT_FALSE(t.LoadFailed()) << c.what;
    EXPECT_TRUE(t.DefaultLayout()) << c.what;
  }
}

TEST_F(TableColumnsTest, EmptyRootAndMalformedFilesGiveTheDefaults) {
  // An empty root, an empty file and a file that breaks off inside a column all have to end in a
  // usable layout with the full column counts.
  for (const char* text : {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n<TablesConfig Version=\"1.1\"/>\r\n",
                           "", "<TablesConfig><Hits><Column>"}) {
    WriteConfig("tablesconfig.xml", text);
    TableColumnsManagment t;
    t.Load();
    EXPECT_EQ(t.GetColumnCount(kHits), 16) << text;
    EXPECT_EQ(t.GetColumnCount(kSort), 17) << text;
    EXPECT_TRUE(t.DefaultLayout()) << text;
  }
}

TEST_F(TableColumnsTest, WidthAndOrientationRules) {
  struct Case {
    const char* text;
    int width;
    int orientation;
  };
  // Both parsers read the leading digits and then check the range. Widths allow 0 to 1000 and fall
  // back to 100: "1001" and "-1" give 100, "80px" gives 80. Text without digits counts as 0, which
  // is in range, so "abc" gives width 0 and not 100. Orientations allow 0 to 2 and fall back to 0,
  // so "3" gives width 3 but orientation 0.
  for (const Case& c : {Case{"1000", 1000, 0}, Case{"0", 0, 0}, Case{"1001", 100, 0}, Case{"-1", 100, 0},
                        Case{"abc", 0, 0}, Case{"", 0, 0}, Case{"2", 2, 2}, Case{"1", 1, 1}, Case{"3", 3, 0},
                        Case{"80px", 80, 0}, Case{"99999999999999999999", 100, 0}}) {
    EXPECT_EQ(TableColumnsManagment::ParseColumnWidth(c.text), c.width) << c.text;
    EXPECT_EQ(TableColumnsManagment::ParseColumnOrientation(c.text), c.orientation) << c.text;
  }
}

TEST_F(TableColumnsTest, MissingChildrenReadAsEmptyTexts) {
  std::vector<Col> hits = DefaultCols(false);
  // The first three columns each lack one child. They still count as columns, so the group has its
  // 16 entries and is not replaced by the defaults.
  std::string groups = "<Hits>\n" + ColumnXml(hits[0], "NO") + ColumnXml(hits[1], "NW") + ColumnXml(hits[2], "OW");
  for (size_t i = 3; i < hits.size(); ++i) groups += ColumnXml(hits[i]);
  groups += "</Hits>\n" + GroupXml("Sort", DefaultCols(true));
  WriteConfig("tablesconfig.xml", TablesXml(groups));
  TableColumnsManagment t;
  t.Load();
  ASSERT_EQ(t.GetColumnCount(kHits), 16);
  // A missing Width behaves like an empty text and gives 0; the fallback 100 is only for numbers
  // out of range.
  EXPECT_EQ(t.GetColumnWidth(kHits, 0), 0);        // no Width
  EXPECT_EQ(t.GetColumnOrientation(kHits, 1), 0);  // no Orientation
  EXPECT_EQ(t.GetColumnName(kHits, 2), "");        // no Name
  EXPECT_EQ(t.GetColumnWidth(kHits, 2), 80);
}

TEST_F(TableColumnsTest, PendingListsAreSavedAndShownOnlyAfterTheNextStart) {
  TableColumnsManagment t;
  t.Load();
  // The options dialog reordered the sort list; it fills both pending lists
  // with the widths of that moment.
  for (int list : {kHits, kSort}) {
    // Clearing the pending list leaves the current one alone, which is why the count and the
    // captions can still be read from it below.
    t.ClearPendingColumns(list);
    const int n = t.GetColumnCount(list);
    for (int i = n - 1; i >= 0; --i) {
      // i runs downwards. The sort list takes i itself and is stored reversed, from 16 to 0; the
      // hit list takes n - 1 - i and keeps its order, from 0 to 15. Each width is 50 plus the old
      // index, so it shows which column an entry came from.
      const int index = list == kSort ? i : n - 1 - i;
      t.AddPendingColumn(list, t.GetColumnName(list, index), t.GetColumnOrientation(list, index), 50 + index);
    }
  }
  // Widths stored at shut-down go into the current lists, not into the file.
  t.SetColumnWidth(kSort, 0, 999);
  ASSERT_TRUE(t.Save());
  EXPECT_EQ(t.GetColumnName(kSort, 0), "Datum - Uhrzeit");  // the running program keeps its layout

  TableColumnsManagment next;
  next.Load();
  EXPECT_EQ(Captions(next, kHits), DefaultCaptions(false));
  EXPECT_EQ(next.GetColumnName(kSort, 0), "Quelle");
  EXPECT_EQ(next.GetColumnName(kSort, 16), "Datum - Uhrzeit");
  // Old index 0 gives 50 + 0. The 999 set before saving is not in the file, because pending lists
  // take precedence over the current ones.
  EXPECT_EQ(next.GetColumnWidth(kSort, 16), 50);
  EXPECT_EQ(next.GetColumnWidth(kHits, 2), 52);
  EXPECT_EQ(next.GetColumnOrientation(kSort, 1), 0);   // "Autobörse"
  EXPECT_EQ(next.GetColumnOrientation(kSort, 2), 1);   // "Standtage"
}

TEST_F(TableColumnsTest, FindColumnReportsAMissingCaptionAndGivesMinusOne) {
  TableColumnsManagment t;
  t.Load();
  EXPECT_EQ(t.FindColumn(kHits, "Standtage"), 14);
  EXPECT_EQ(t.FindColumn(kSort, "Quelle"), 16);
  EXPECT_TRUE(messages.empty());

  EXPECT_EQ(t.FindColumn(kHits, "Quelle"), -1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Spaltenbezeichnung Quelle nicht in Auflistung");
  // Upper and lower case count, and a list number other than the two known ones finds nothing,
  // although GetColumnName accepts such a number.
  EXPECT_EQ(t.FindColumn(kHits, "standtage"), -1);  // exact comparison
  EXPECT_EQ(t.FindColumn(2, "Preis"), -1);
  // A caption that is not found yields orientation 0, so callers cannot tell it from a column
  // whose orientation is 0.
  EXPECT_EQ(t.GetColumnOrientationByName(kHits, "Quelle"), 0);
  EXPECT_EQ(t.GetColumnOrientationByName(kHits, "Preis"), 1);

  // Without Load() an object has no columns at all; the defaults come from Load(), not from the
  // constructor.
  TableColumnsManagment empty;
  EXPECT_EQ(empty.FindColumn(kHits, "Standtage"), -1);
  EXPECT_EQ(messages.back(), "Spaltenbezeichnung Standtage nicht in Auflistung");
}

TEST_F(TableColumnsTest, IndexRulesOfTheColumnOperations) {
  TableColumnsManagment t;
  t.Load();
  EXPECT_EQ(t.GetColumnCount(7), 17);  // any other number is the sort list
  EXPECT_EQ(t.GetColumnName(7, 16), "Quelle");
  // The hit list has indexes 0 to 15, so 16 is the first invalid one, though it is valid for the
  // sort list.
  EXPECT_THROW(t.GetColumnName(kHits, 16), std::invalid_argument);
  EXPECT_THROW(t.GetColumnWidth(kSort, -1), std::invalid_argument);
  EXPECT_THROW(t.GetColumnOrientation(kHits, 99), std::invalid_argument);
  EXPECT_THROW(t.SetColumnWidth(kHits, 16, 5), std::invalid_argument);
  EXPECT_NO_THROW(t.SetColumnWidth(2, 0, 5));  // list 2 changes nothing
  // No exception even for index 99: for an unknown list the setter returns before the index
  // matters, unlike the getters, which fall back to the sort list.
  EXPECT_NO_THROW(t.SetColumnWidth(2, 99, 5));
  EXPECT_EQ(t.GetColumnWidth(kSort, 0), 110);
  EXPECT_EQ(t.GetColumnWidth(kHits, 0), 110);
}

TEST_F(TableColumnsTest, WidthByCaptionReadsTheListControlCaseSensitively) {
  // "Preis" appears twice to show that the first match wins, 85 and not 10. A stored width of 0 is
  // returned as it is; 100 is the answer for a caption that is not there.
  FakeColumnList list({{"Datum - Uhrzeit", 120}, {"Preis", 85}, {"Preis", 10}, {"Autobörse", 0}});
  EXPECT_EQ(TableColumnsManagment::GetColumnWidthByCaption(list, "Preis"), 85);
  EXPECT_EQ(TableColumnsManagment::GetColumnWidthByCaption(list, "Autobörse"), 0);
  EXPECT_EQ(TableColumnsManagment::GetColumnWidthByCaption(list, "preis"), 100);
  EXPECT_EQ(TableColumnsManagment::GetColumnWidthByCaption(list, "AUTOBÖRSE"), 100);
}

TEST_F(TableColumnsTest, AFailingWriteLeavesTheOldFileIntact) {
  TableColumnsManagment t;
  t.Load();
  ASSERT_TRUE(t.Save());
  const std::string old = ReadConfig("tablesconfig.xml");
  t.SetColumnWidth(kHits, 0, 444);
  // Each step fails at a different point of the replacement, and after each one the old file must
  // still be there byte for byte.
  for (AtomicFileFault::Step step : {AtomicFileFault::Step::Write, AtomicFileFault::Step::Sync, AtomicFileFault::Step::Rename}) {
    // Emptied in each round, so that the count below belongs to this one failed save.
    messages.clear();
    {
      // The fault lasts only for this block; the successful save after the loop depends on that.
      ScopedAtomicFileFault fault({step, 40});
      EXPECT_FALSE(t.Save());
    }
    EXPECT_EQ(ReadConfig("tablesconfig.xml"), old);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("tablesconfig.xml"), std::string::npos) << messages[0];
  }
  // A leftover temporary file sharing the name's beginning would make this 2.
  EXPECT_EQ(ConfigFilesStartingWith("tablesconfig").size(), 1u);  // no temporary file left
  ASSERT_TRUE(t.Save());
  TableColumnsManagment again;
  again.Load();
  // The failed saves did not lose the change in memory, so the next successful one writes 444.
  EXPECT_EQ(again.GetColumnWidth(kHits, 0), 444);
}

TEST_F(TableColumnsTest, AnUnparsableFileIsKeptAsideBeforeItIsReplaced) {
  // 400 characters end inside the Hits group, so neither the group nor the root is closed and the
  // parser has to reject the text.
  const std::string broken = TablesXml(GroupXml("Hits", DefaultCols(false))).substr(0, 400);
  WriteConfig("tablesconfig.xml", broken);
  TableColumnsManagment t;
  t.Load();
  EXPECT_TRUE(t.LoadFailed());
  EXPECT_EQ(t.GetColumnCount(kHits), 16);
  ASSERT_TRUE(t.Save());
  // Save() moves the unreadable content to a file of its own before writing, so the dealer's old
  // settings can still be recovered.
  std::vector<std::string> kept = ConfigFilesStartingWith("tablesconfig.xml.defekt-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadConfig(kept[0]), broken);
  TableColumnsManagment again;
  again.Load();
  EXPECT_FALSE(again.LoadFailed());
  // A later save replaces the good file as usual.
  ASSERT_TRUE(again.Save());
  // Still one: only an object whose own load failed keeps a copy, and this one loaded a good file.
  EXPECT_EQ(ConfigFilesStartingWith("tablesconfig.xml.defekt-").size(), 1u);
}

}  // namespace
