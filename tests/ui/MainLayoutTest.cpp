// Placement arithmetic of the main window, without widgets.
#include <gtest/gtest.h>

#include "MainLayoutTable.h"
#include "app/MainLayout.h"

namespace {

// Checks the window's placement arithmetic on plain numbers: Client fills a MainLayoutInput,
// ComputeMainLayout turns it into rectangles, and the tests compare these with worked values. The
// splitter range, the reset view, the status text and the column widths have functions of their
// own and are called with literal input. The table height defaults to 300 because the expected
// rectangles of the 1000 x 700 window assume it.
MainLayoutInput Client(int w, int h, int t = 300) {
  MainLayoutInput in;
  in.width = w;
  in.height = h;
  in.tableHeight = t;
  return in;
}

}  // namespace

TEST(MainLayout, ClientOf1000By700) {
  const MainLayout l = ComputeMainLayout(Client(1000, 700));
  for (const ExpectedControlRect& c : kClient1000By700Rects) {
    const LayoutRect r = l.ForControl(c.id);
    EXPECT_EQ(r, c.expected) << "control " << c.id << ": " << r.left << "," << r.top << "," << r.right << ","
                             << r.bottom;
  }
  // An id that has no place in the layout gives a default rectangle, not an error.
  EXPECT_EQ(l.ForControl(4711), LayoutRect{});
}

TEST(MainLayout, BannerAndFullScreenMoveTheAgentList) {
  struct Case {
    bool fullScreen;
    bool banner;
    int agentTop;
    // The banner pushes the agent list down by 45: 42 becomes 87, and 2 becomes 47 in full screen.
    // The banner itself starts at 4 in full screen, not at the list's top of 2.
    int bannerTop;
  } cases[] = {{false, false, 42, 42}, {false, true, 87, 42}, {true, false, 2, 4}, {true, true, 47, 4}};
  for (const Case& c : cases) {
    MainLayoutInput in = Client(1000, 700);
    in.fullScreen = c.fullScreen;
    // The list top is an input of its own, so it has to be set to match the full-screen flag.
    in.listTop = c.fullScreen ? 2 : 42;
    in.updateLines = c.banner;
    const MainLayout l = ComputeMainLayout(in);
    EXPECT_EQ(l.agentList.top, c.agentTop) << c.fullScreen << c.banner;
    // The list ends one pixel above the table height of 300; the banner shortens it from the top
    // only.
    EXPECT_EQ(l.agentList.bottom, 299);
    EXPECT_EQ(l.updateLine1.top, c.bannerTop);
    // The second line starts 23 below the first and is 20 high, so it ends at 43 below the
    // banner's top.
    EXPECT_EQ(l.updateLine2.top, c.bannerTop + 23);
    EXPECT_EQ(l.updateLine2.bottom, c.bannerTop + 43);
    // Nothing below the agent list moves.
    EXPECT_EQ(l.hitList, (LayoutRect{4, 307, 996, 679}));
  }
}

TEST(MainLayout, OddWidthHalvesDownwards) {
  // Half of 1001 counts as 500, so the two texts meet at the same place as at width 1000, while
  // the right edge follows the full width: 1001 - 4 = 997.
  const MainLayout l = ComputeMainLayout(Client(1001, 600, 250));
  EXPECT_EQ(l.startupText, (LayoutRect{22, 581, 497, 597}));
  EXPECT_EQ(l.statusLine, (LayoutRect{500, 581, 997, 597}));
  EXPECT_EQ(l.agentList.bottom, 249);
  EXPECT_EQ(l.hitList.top, 257);
}

TEST(MainLayout, SplitterRangeKeepsTheListsUsable) {
  // With the splitter at the table height it moves between 115 below the
  // top and 100 above the bottom (counted from its centre line).
  const SplitterRange r = ComputeSplitterRange(301, 300, 700);
  // The centre line lies 301 - 300 = 1 below the table height, and both limits carry that offset:
  // 115 + 1 = 116 and 700 - 100 + 1 = 601.
  EXPECT_EQ(r.minimum, 116);
  EXPECT_EQ(r.maximum, 601);
}

TEST(MainLayout, ResetViewHalvesTheHeight) {
  const ResetViewLayout r = ComputeResetViewLayout(1000, 700, 42);
  // Half the height less 7: 350 - 7 = 343. A height of 701 gives the same, as the half is rounded
  // down.
  EXPECT_EQ(r.tableHeight, 343);
  EXPECT_EQ(r.hitList, (LayoutRect{5, 347, 992, 675}));
  EXPECT_EQ(r.agentList, (LayoutRect{5, 42, 992, 341}));
  EXPECT_EQ(r.splitter, (LayoutRect{5, 343, 995, 345}));
  EXPECT_EQ(ComputeResetViewLayout(1000, 701, 2).tableHeight, 343);
  EXPECT_EQ(ComputeResetViewLayout(1000, 701, 2).agentList.top, 2);
}

TEST(MainLayout, TableHeightText) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {{"300", 300},  {" 250", 250},    {"343px", 343}, {"", 300},
               {"abc", 300},  {"-5", 0},        {"0", 0},       {"99999999999999999999999", 100000},
               {"+120", 120}, {"100001", 100000}};
  // Leading digits count and the rest is dropped, so "343px" is 343. Text without a number gives
  // 300, and numbers are held between 0 and 100000, even one too long for an integer.
  for (const Case& c : cases) EXPECT_EQ(TableHeightFromText(c.text), c.expected) << '"' << c.text << '"';
}

TEST(MainLayout, FilterStatusText) {
  struct Case {
    FilterStatus status;
    const char* expected;
  } cases[] = {
      {{}, ""},
      {{false, true, false, 0, 3, 0}, "    Ersatzteilfilter: 3"},
      {{false, true, false, 0, 0, 0}, "    Ersatzteilfilter"},
      {{true, false, false, 12, 0, 0}, "Postleitzahlfilter: 12"},
      {{true, true, true, 0, 1, 7}, "Postleitzahlfilter    Ersatzteilfilter: 1    Duplikatefilter: 7"},
      // A counter of a filter that is off is not shown.
      {{false, false, true, 5, 5, 0}, "    Duplikatefilter"},
  };
  // The four spaces before the later parts stay even when the first filter is off, and a count of
  // 0 drops the colon and the number.
  for (const Case& c : cases) EXPECT_EQ(FilterStatusText(c.status), c.expected);
}

TEST(MainLayout, ResetColumnWidths) {
  struct Case {
    ResetList list;
    int column;
    int expected;
  } cases[] = {
      // The agent name column keeps its start width instead of vanishing.
      {ResetList::Agents, 0, 120},     {ResetList::Agents, 1, 100},     {ResetList::Agents, 3, 100},
      {ResetList::Agents, 4, 56},      {ResetList::Agents, 14, 56},     {ResetList::Agents, 15, 66},
      {ResetList::Agents, 16, 80},     {ResetList::Agents, 17, 61},     {ResetList::Agents, 18, -1},
      {ResetList::Agents, 19, 100},    {ResetList::Hits, 0, 0},         {ResetList::Hits, 15, 0},
      {ResetList::Agents, -1, -1},
      // The multi-line list: the widths at which its rows show whole (the
      // data column as wide as its grid of facts).
      {ResetList::ResultGrid, 0, 160}, {ResetList::ResultGrid, 1, 815}, {ResetList::ResultGrid, 2, 170},
      {ResetList::ResultGrid, 3, 130}, {ResetList::ResultGrid, 4, 130}, {ResetList::ResultGrid, 5, 100},
  };
  for (const Case& c : cases) EXPECT_EQ(ResetColumnWidth(c.list, c.column), c.expected) << c.column;
  // The larger width wins, except that -1 passes through unchanged; a plain maximum would turn it
  // into 80.
  EXPECT_EQ(FitColumnWidth(56, 71), 71);
  EXPECT_EQ(FitColumnWidth(100, 40), 100);
  EXPECT_EQ(FitColumnWidth(-1, 80), -1);  // a column the reset leaves alone
  EXPECT_STREQ(TypicalCellText("Datum - Uhrzeit"), "16.12.26 - 08:13:22");
  EXPECT_STREQ(TypicalCellText("E-Mail"), "");
}
