#pragma once
// Where the controls of the main window go. Pure arithmetic on the client
// size and the view state, so it is checked without a screen; the window
// applies the rectangles to its widgets.
//
// Rectangles are left, top, right, bottom in client coordinates, as the
// dealer's old window kept them (a control of width w spans left .. left + w).
#include <string>

struct LayoutRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const LayoutRect&) const = default;
};

// Control ids of the main window.
enum MainControlId {
  IDC_HITLIST = 1001,
  IDC_FILTERSTATUS = 1002,
  IDC_AGENTLIST = 1004,
  IDC_STARTUPTEXT = 1005,
  IDC_UPDATELINE1 = 1006,
  IDC_UPDATELINE2 = 1007,
  IDC_BALLOONBUTTON = 1137,
  IDC_SOUNDBUTTON = 1138,
  IDC_DISPLAYBUTTON = 1139,
  IDC_SPLITTER = 1309,
  IDC_QUICKFILTER = 1470,
  IDC_LAMP_PUSHFEED = 1484,
  IDC_LAMP_AUTOSCOUT = 1485,
  IDC_LAMP_MOBILE = 1486,
  IDC_RESULTGRID = 1517,
  IDC_AUCTIONSBUTTON = 1617,
  IDC_FILTERLABEL = 1744,
  IDC_FILTERBUTTON = 1745,
};

struct MainLayoutInput {
  int width = 0;            // client width W
  int height = 0;           // client height H
  int tableHeight = 300;    // setting tableheight as a number: client y of the splitter
  int listTop = 42;         // top of the agent list: 42, or 2 in full-screen mode
  bool fullScreen = false;  // full-screen mode (moves the update banner up)
  bool updateLines = false; // the update banner is shown
};

struct MainLayout {
  LayoutRect soundButton, balloonButton, displayButton, auctionsButton;
  LayoutRect agentList;
  LayoutRect hitList;     // the single-line list and the result grid share it
  LayoutRect startupText;
  LayoutRect lampAutoscout, lampPushFeed, lampMobile;
  LayoutRect statusLine;  // filter status text
  LayoutRect splitter;
  LayoutRect updateLine1, updateLine2;
  LayoutRect filterButton, quickFilter, filterLabel;

  // The rectangle of a control id; an empty rectangle for an id without one.
  LayoutRect ForControl(int id) const;
};

MainLayout ComputeMainLayout(const MainLayoutInput& in);

// The range the splitter may be dragged in, as client y of its centre: from
// about 115 below the top to 100 above the bottom when the splitter stands at
// the table height.
struct SplitterRange {
  int minimum = 0;
  int maximum = 0;
};
SplitterRange ComputeSplitterRange(int splitterCentre, int tableHeight, int clientHeight);

// "Ansicht zurücksetzen": the splitter goes to half the height. Until the
// next resize the controls stand slightly inset.
struct ResetViewLayout {
  int tableHeight = 0;  // new value of tableheight
  LayoutRect agentList, hitList, splitter;
};
ResetViewLayout ComputeResetViewLayout(int width, int height, int listTop);

// Column widths of "Ansicht zurücksetzen". The reset widths were pixel values
// for the old window's font; the window widens each to what the column needs in
// ours (its caption and its typical content), so the order stays and no column
// ends up narrower than the reset asks.
enum class ResetList { Agents, Hits, ResultGrid };
// The reset width of a column; -1 for a column the reset leaves as it is. The
// agent name column gets the width it starts with (the old reset hid it with 0);
// the single-line hit list's columns 0: each as wide as it needs.
int ResetColumnWidth(ResetList list, int column);
// A text as wide as a column's usual cells, by the column's caption; empty for
// a column whose caption is its widest text.
const char* TypicalCellText(const std::string& caption);
// The reset width, widened to `neededWidth` when that is more.
int FitColumnWidth(int resetWidth, int neededWidth);

// The setting tableheight as a number: its leading decimal digits (an
// optional sign first), clamped to 0 .. 100000; 300 when it holds no number.
int TableHeightFromText(const std::string& text);

// The red text of the status line naming the result filters that are on,
// with the number of vehicles each suppressed so far.
struct FilterStatus {
  bool zipFilter = false;        // Postleitzahlfilter
  bool sparePartFilter = false;  // Ersatzteilfilter
  bool duplicateFilter = false;  // duplicate suppression (IsActive)
  int zipCount = 0;
  int sparePartCount = 0;
  int duplicateCount = 0;
};
std::string FilterStatusText(const FilterStatus& status);
