/*
 * Checks how window sizes and column widths pass between viewconfig.xml, the global theViewLayout
 * and two list controls. Dialog and list view values live in theViewLayout, while agent list and
 * result grid widths are read from and written to the controls handed to ViewConfig. Two kinds of
 * default must be kept apart: the Set...Defaults functions fill the layout before a file is read,
 * and Load() uses load defaults of its own for elements that are missing or out of range in a
 * group that is present.
 */
#include "config/ViewConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigFileFixture.h"
#include "platform/AtomicFile.h"

namespace {

// Element names in the order of the agent list's columns: entry i holds the width of column i.
// There are 17, one fewer than AgentList() has columns.
const char* const kAgentColumns[] = {"Name",       "Make",       "Model",    "MinPrice",    "MaxPrice",    "FirstRegMin",
                                     "FirstRegMax", "PowerMin",  "PowerMax", "MileageMin",  "MileageMax",  "Zipcode",
                                     "AmbitRadius", "Count",     "Status",   "Market",      "IsAktiv"};

// An agent list with one column more than the file keeps.
FakeColumnList AgentList(int firstWidth = 10) {
  // Each column gets a width of its own, 10 to 27 by default, so a width stored under the wrong
  // element is noticed.
  std::vector<FakeColumnList::Column> cols;
  for (int i = 0; i < 18; ++i) cols.push_back({"Spalte", firstWidth + i});
  return FakeColumnList(cols);
}

// The order matches the stored elements: the first column is written as Picture and the second is
// read back from Data.
FakeColumnList ResultGrid() { return FakeColumnList({{"Bild", 160}, {"Daten", 850}, {"Telefon", 170}, {"Portal", 130}, {"Einpreiser", 130}}); }

std::string ViewXml(const std::string& groups) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\n"
         "<ViewConfig Version=\"1.0\" Erstellt=\"Montag, März 04, 2024 10:00:00\">\n" +
         groups + "</ViewConfig>\n";
}

// theViewLayout is global, so each test starts from freshly initialised values and the previous
// state is restored afterwards. Without this the outcome would depend on the order of the tests.
class ViewConfigTest : public ConfigFileTest {
 protected:
  void SetUp() override {
    ConfigFileTest::SetUp();
    saved_ = theViewLayout;
    theViewLayout = ViewLayoutValues{};
  }
  void TearDown() override {
    theViewLayout = saved_;
    ConfigFileTest::TearDown();
  }
  ViewLayoutValues saved_;
};

TEST_F(ViewConfigTest, FirstStartWithoutAFileKeepsEveryWidth) {
  // Two values are spoiled first, to show that the functions below overwrite them and do not
  // merely find the initial values.
  theViewLayout.AuctionListView.AuctionPrice = 1;
  theViewLayout.SortDialog.ListSelection = 1;
  ViewConfig::SetAuctionDialogDefaults();
  ViewConfig::SetAuctionListViewDefaults();
  ViewConfig::SetParkdeckDialogDefaults();
  ViewConfig::SetParkdeckListViewDefaults();
  ViewConfig::SetSortDialogDefaults();
  ViewConfig::SetSortListViewDefaults();
  ViewConfig::SetZRSortListViewDefaults();
  EXPECT_EQ(theViewLayout.AuctionListView.AuctionCategory, 100);
  EXPECT_EQ(theViewLayout.AuctionListView.AuctionColor, 70);
  EXPECT_EQ(theViewLayout.AuctionListView.AuctionPrice, 80);
  EXPECT_EQ(theViewLayout.SortDialog.ListSelection, 0);
  EXPECT_EQ(theViewLayout.ParkdeckListView.Status, 80);
  EXPECT_EQ(theViewLayout.ZRSortListView.Data, 850);
  EXPECT_EQ(theViewLayout.AuctionDialog.WindowHeight, 500);
  EXPECT_EQ(theViewLayout.AuctionDialog.WindowWidth, 800);

  ViewConfig view;
  FakeColumnList agents = AgentList();
  view.SetAgentList(&agents);
  EXPECT_EQ(view.Path(), GetConfigFolder() + "/viewconfig.xml");
  EXPECT_FALSE(view.Exists());
  // With no file Load() only logs; the width 10 and the defaults set above stay as they are.
  view.Load();
  EXPECT_EQ(agents.ColumnWidth(0), 10);
  EXPECT_EQ(theViewLayout.AuctionListView.AuctionColor, 70);
  EXPECT_NE(RunLog().find("ViewConfig nicht gefunden"), std::string::npos);
}

TEST_F(ViewConfigTest, SaveAndLoadRoundTrip) {
  FakeColumnList agents = AgentList();
  agents.SetColumnWidth(3, 0);  // a column dragged shut
  FakeColumnList grid = ResultGrid();
  // Height comes first, then width, as the checks after the reload show.
  theViewLayout.AuctionDialog = {720, 1280};
  theViewLayout.ParkdeckListView.PricingPriceWidth = 0;
  theViewLayout.SortDialog.ListSelection = 1;
  theViewLayout.ZRSortListView.Data = 4000;

  ViewConfig view;
  view.SetAgentList(&agents);
  view.SetResultGrid(&grid);
  ASSERT_TRUE(view.Save());
  const std::string bytes = ReadConfig("viewconfig.xml");
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n<ViewConfig Version=\"1.0\" Erstellt=\"", 0), 0u);
  EXPECT_NE(bytes.find("<AgentListView>\r\n<Name>10</Name>\r\n<Make>11</Make>\r\n<Model>12</Model>\r\n<MinPrice>0</MinPrice>\r\n"),
            std::string::npos);
  EXPECT_NE(bytes.find("<IsAktiv>26</IsAktiv>\r\n</AgentListView>\r\n<ZRListView>\r\n<Picture>160</Picture>"), std::string::npos);
  EXPECT_NE(bytes.find("</ZRListView>\r\n<SortListView/>\r\n<ZRSortListView>\r\n"), std::string::npos);
  // 27 is 10 + 17, the width of the column at index 17.
  EXPECT_EQ(bytes.find(">27<"), std::string::npos);  // the 18th agent column is not kept
  for (int i = 0; i < 17; ++i) {
    // Column 3 was set to 0 above, the others keep 10 + i; for i = 2 the text searched for is
    // "<Model>12</".
    const std::string element = std::string("<") + kAgentColumns[i] + ">" + std::to_string(i == 3 ? 0 : 10 + i) + "</";
    EXPECT_NE(bytes.find(element), std::string::npos) << element;
  }
  // Group order of the file.
  size_t last = 0;
  // Every position must lie behind the previous one. The order matters to readers that search
  // forward only. SortListView is written without content.
  for (const char* g : {"<AgentListView>", "<ZRListView>", "<SortListView/>", "<ZRSortListView>", "<AuctionListView>",
                        "<SortDialog>", "<AuctionDialog>", "<ParkdeckListView>", "<ParkdeckDialog>"}) {
    const size_t at = bytes.find(g);
    ASSERT_NE(at, std::string::npos) << g;
    EXPECT_GT(at, last) << g;
    last = at;
  }
  EXPECT_NE(bytes.find("</ParkdeckDialog>\r\n</ViewConfig>\r\n"), std::string::npos);
  EXPECT_NE(RunLog().find("ViewConfig gespeichert"), std::string::npos);

  // Next start: the windows begin with the defaults, the lists with the main window's widths.
  theViewLayout = ViewLayoutValues{};
  // Starts at 99, so that each width that comes back as 10 to 26 must have been read from the
  // file.
  FakeColumnList agents2 = AgentList(99);
  // Five widths are stored but only three columns exist; the surplus ones must not disturb
  // loading.
  FakeColumnList grid2({{"Bild", 1}, {"Daten", 1}, {"Telefon", 1}});  // fewer columns than stored
  ViewConfig next;
  next.SetAgentList(&agents2);
  next.SetResultGrid(&grid2);
  ASSERT_TRUE(next.Exists());
  next.Load();
  EXPECT_EQ(agents2.ColumnWidth(0), 10);
  EXPECT_EQ(agents2.ColumnWidth(3), 0);  // stays hidden
  EXPECT_EQ(agents2.ColumnWidth(16), 26);
  // 116, the width it was created with, because the file has no element for this column.
  EXPECT_EQ(agents2.ColumnWidth(17), 99 + 17);  // not stored, keeps its width
  EXPECT_EQ(grid2.ColumnWidth(1), 850);
  EXPECT_EQ(theViewLayout.AuctionDialog.WindowHeight, 720);
  EXPECT_EQ(theViewLayout.AuctionDialog.WindowWidth, 1280);
  EXPECT_EQ(theViewLayout.ParkdeckListView.PricingPriceWidth, 0);
  EXPECT_EQ(theViewLayout.SortDialog.ListSelection, 1);
  // Allowed here, whereas the agent list takes nothing above 2000.
  EXPECT_EQ(theViewLayout.ZRSortListView.Data, 4000);
  EXPECT_EQ(theViewLayout.ParkdeckListView.Status, 80);
  const std::string log = RunLog();
  EXPECT_NE(log.find("ViewConfig laden"), std::string::npos);
  EXPECT_NE(log.find("ViewConfig geladen"), std::string::npos);
}

TEST_F(ViewConfigTest, RangesAndLoadDefaults) {
  struct Case {
    const char* text;
    int agentColumn;   // range 0..2000, load default 200
    int windowWidth;   // range 200..4000, load default 500
    int listSelection; // range 0..1, load default 0
  };
  // One text goes into three elements with different ranges. "100" fits a column but is below the
  // 200 a window needs, so that becomes 500. "abc" reads as 0, which a column accepts. An empty
  // text instead gives the load default 200, and blanks around a number are ignored, so " 300 "
  // gives 300.
  for (const Case& c : {Case{"5000", 200, 500, 0}, Case{"abc", 0, 500, 0}, Case{"100", 100, 500, 0},
                        Case{"2000", 2000, 2000, 0}, Case{"2", 2, 500, 0}, Case{"1", 1, 500, 1},
                        Case{" 300 ", 300, 300, 0}, Case{"", 200, 500, 0}, Case{"-5", 200, 500, 0},
                        Case{"99999999999", 200, 500, 0}}) {
    const std::string v = c.text;
    WriteConfig("viewconfig.xml", ViewXml("<AgentListView>\n<Name>" + v + "</Name>\n</AgentListView>\n"
                                          "<SortDialog>\n<WindowHeight>600</WindowHeight>\n<WindowWidth>" + v +
                                          "</WindowWidth>\n<ListSelection>" + v + "</ListSelection>\n</SortDialog>\n"));
    FakeColumnList agents = AgentList();
    ViewConfig view;
    view.SetAgentList(&agents);
    view.Load();
    EXPECT_EQ(agents.ColumnWidth(0), c.agentColumn) << c.text;
    // Only Name is in the group. Make does not keep its old width 11, because a group that is
    // present sets all its columns.
    EXPECT_EQ(agents.ColumnWidth(1), 200) << c.text;  // missing element: load default
    EXPECT_EQ(theViewLayout.SortDialog.WindowWidth, c.windowWidth) << c.text;
    EXPECT_EQ(theViewLayout.SortDialog.ListSelection, c.listSelection) << c.text;
  }
}

TEST_F(ViewConfigTest, ElementsAreSearchedAfterTheOneFoundLast) {
  // Status stands last: it is read, and every other element of the group was
  // passed by the search and reads as the load default.
  std::string park = "<ParkdeckListView>\n";
  for (const char* e : {"Found", "Refresh", "Vehicle", "Category"}) park += std::string("<") + e + ">33</" + e + ">\n";
  park += "<Status>44</Status>\n</ParkdeckListView>\n";
  WriteConfig("viewconfig.xml", ViewXml(park));
  // No list control is set in this test; Load() has to cope with that.
  ViewConfig view;
  view.Load();
  EXPECT_EQ(theViewLayout.ParkdeckListView.Status, 44);
  // Found and Category are in the file with 33, but stand before Status and are no longer reached.
  // PricingPriceWidth is not in the file at all; both cases end in the same load default, 100.
  EXPECT_EQ(theViewLayout.ParkdeckListView.Found, 100);
  EXPECT_EQ(theViewLayout.ParkdeckListView.Category, 100);
  EXPECT_EQ(theViewLayout.ParkdeckListView.PricingPriceWidth, 100);
}

TEST_F(ViewConfigTest, GroupsInAnyOrderMissingGroupsAndCrCrLf) {
  // Values that differ from the defaults, so that the 500 and 800 expected below can only come
  // from the call that follows.
  theViewLayout.AuctionDialog = {321, 654};
  ViewConfig::SetAuctionDialogDefaults();
  // ParkdeckDialog before ZRSortListView, no AuctionDialog, a group the reader
  // does not know; lines ending in CR CR LF.
  WriteConfig("viewconfig.xml",
              WithCrCrLf(ViewXml("<ParkdeckDialog>\n<WindowHeight>900</WindowHeight>\n</ParkdeckDialog>\n"
                                 "<Unbekannt>\n<Picture>1</Picture>\n</Unbekannt>\n"
                                 "<ZRSortListView>\n<Picture>150</Picture>\n<Data>700</Data>\n</ZRSortListView>\n")));
  ViewConfig view;
  view.Load();
  // Compare the two dialogs: a missing group leaves the width at 800 from the defaults function,
  // while a present group without the element sets it to the load default 500.
  EXPECT_EQ(theViewLayout.AuctionDialog.WindowHeight, 500);  // group missing: as the defaults set it
  EXPECT_EQ(theViewLayout.AuctionDialog.WindowWidth, 800);
  EXPECT_EQ(theViewLayout.ParkdeckDialog.WindowHeight, 900);
  EXPECT_EQ(theViewLayout.ParkdeckDialog.WindowWidth, 500);  // group there, element missing
  // 150 and not 1: the Picture inside the unknown group must not be taken for this one.
  EXPECT_EQ(theViewLayout.ZRSortListView.Picture, 150);
  EXPECT_EQ(theViewLayout.ZRSortListView.Data, 700);
  EXPECT_EQ(theViewLayout.ZRSortListView.Phone, 200);
}

TEST_F(ViewConfigTest, EmptyRootAndMalformedFilesChangeNothing) {
  theViewLayout.SortDialog.WindowWidth = 1234;
  // The second text holds a complete WindowWidth of 700 but breaks off afterwards. Nothing of it
  // may be applied, so the file has to be parsed as a whole before any value is taken over.
  for (const char* text : {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n<ViewConfig/>\r\n",
                           "<ViewConfig><SortDialog><WindowWidth>700</WindowWidth>"}) {
    WriteConfig("viewconfig.xml", text);
    FakeColumnList agents = AgentList();
    ViewConfig view;
    view.SetAgentList(&agents);
    view.Load();
    EXPECT_EQ(theViewLayout.SortDialog.WindowWidth, 1234) << text;
    EXPECT_EQ(agents.ColumnWidth(0), 10) << text;
  }
}

TEST_F(ViewConfigTest, AFailingWriteLeavesTheOldFileIntact) {
  FakeColumnList agents = AgentList();
  FakeColumnList grid = ResultGrid();
  ViewConfig view;
  view.SetAgentList(&agents);
  view.SetResultGrid(&grid);
  ASSERT_TRUE(view.Save());
  const std::string old = ReadConfig("viewconfig.xml");
  // Makes the new content differ from the old file, so that the comparison below would notice a
  // replacement.
  theViewLayout.SortDialog.WindowWidth = 1500;
  std::string error;
  {
    ScopedAtomicFileFault fault({AtomicFileFault::Step::Write, 100});
    EXPECT_FALSE(view.Save(&error));
  }
  EXPECT_NE(error.find("viewconfig.xml"), std::string::npos) << error;
  EXPECT_EQ(ReadConfig("viewconfig.xml"), old);
  ASSERT_EQ(messages.size(), 1u);
  // The caller's error text and the reported message are the same, and the failure is reported
  // just once.
  EXPECT_EQ(messages[0], error);
  EXPECT_EQ(ConfigFilesStartingWith("viewconfig").size(), 1u);
}

TEST_F(ViewConfigTest, AnUnparsableFileIsKeptAsideBeforeItIsReplaced) {
  // The elements are never closed, so the load fails although a width can be seen in the text.
  const std::string broken = "<ViewConfig><SortDialog><WindowWidth>700";
  WriteConfig("viewconfig.xml", broken);
  ViewConfig view;
  view.Load();
  EXPECT_TRUE(view.LoadFailed());
  ASSERT_TRUE(view.Save());
  std::vector<std::string> kept = ConfigFilesStartingWith("viewconfig.xml.defekt-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadConfig(kept[0]), broken);
  // The failed load left the layout at its initial values, so 800 is written and not the 700 from
  // the broken file.
  EXPECT_NE(ReadConfig("viewconfig.xml").find("<WindowWidth>800</WindowWidth>"), std::string::npos);
}

}  // namespace
