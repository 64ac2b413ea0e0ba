/*
 * Computes the main window's rectangles, the reset view with its column widths, and the status
 * text as plain values. ComputeMainLayout derives the rectangles from the client size and the
 * splitter position T, and ForControl looks them up by control id. For a reset column,
 * ResetColumnWidth gives the starting width and FitColumnWidth widens it to a measured need, for
 * which TypicalCellText supplies the sample text. No function keeps state between calls.
 */
#include "app/MainLayout.h"

#include <QAbstractItemView>

#include "resultlist/CZRListModel.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <cstdlib>

namespace {

LayoutRect SizeAt(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

}  // namespace

LayoutRect MainLayout::ForControl(int id) const {
  switch (id) {
    case IDC_SOUNDBUTTON: return soundButton;
    case IDC_BALLOONBUTTON: return balloonButton;
    case IDC_DISPLAYBUTTON: return displayButton;
    case IDC_AUCTIONSBUTTON: return auctionsButton;
    case IDC_AGENTLIST: return agentList;
    case IDC_HITLIST:
    case IDC_RESULTGRID: return hitList;
    case IDC_STARTUPTEXT: return startupText;
    case IDC_LAMP_AUTOSCOUT: return lampAutoscout;
    case IDC_LAMP_PUSHFEED: return lampPushFeed;
    case IDC_LAMP_MOBILE: return lampMobile;
    case IDC_FILTERSTATUS: return statusLine;
    case IDC_SPLITTER: return splitter;
    case IDC_UPDATELINE1: return updateLine1;
    case IDC_UPDATELINE2: return updateLine2;
    case IDC_FILTERBUTTON: return filterButton;
    case IDC_QUICKFILTER: return quickFilter;
    case IDC_FILTERLABEL: return filterLabel;
    default: return {};
  }
}

MainLayout ComputeMainLayout(const MainLayoutInput& in) {
  const int W = in.width, H = in.height, T = in.tableHeight;
  MainLayout l;
  // The three toggles in a row, 48 pixels apart, then the auctions button.
  l.soundButton = SizeAt(5, 3, 36, 36);
  l.balloonButton = SizeAt(53, 3, 36, 36);
  l.displayButton = SizeAt(101, 3, 36, 36);
  l.auctionsButton = SizeAt(149, 4, 97, 33);
  // The banner pushes the agent list down by 45 pixels.
  const int top = in.listTop + (in.updateLines ? 45 : 0);
  l.agentList = {4, top, W - 4, T - 1};
  // Around the splitter at T .. T + 2 the agent list ends at T - 1 and the hit list starts at T +
  // 7. Nothing is clamped here: the hit list's height is H - T - 28, so it turns negative when T
  // is larger than H - 28.
  l.hitList = {4, T + 7, W - 4, H - 21};
  l.startupText = {22, H - 19, W / 2 - 3, H - 3};
  l.lampAutoscout = SizeAt(6, H - 11, 6, 6);
  l.lampPushFeed = SizeAt(6, H - 18, 6, 6);
  l.lampMobile = SizeAt(14, H - 18, 6, 6);
  l.statusLine = {W / 2, H - 19, W - 4, H - 3};
  l.splitter = {5, T, W - 5, T + 2};
  const int y0 = in.fullScreen ? 4 : 42;
  // The second line ends at y0 + 43, within the 45 pixels the list moves down: 85 against a list
  // top of 87 normally, 47 against 47 in full screen.
  l.updateLine1 = {10, y0, W - 10, y0 + 20};
  l.updateLine2 = {10, y0 + 23, W - 10, y0 + 43};
  l.filterButton = SizeAt(W - 24, 19, 21, 18);
  l.quickFilter = {W - 178, 19, W - 28, 39};
  l.filterLabel = {W - 178, 3, W - 28, 19};
  return l;
}

SplitterRange ComputeSplitterRange(int splitterCentre, int tableHeight, int clientHeight) {
  // Both ends are offsets from the centre, so it need not equal the table height. Centre 300,
  // table height 300 and client height 800 give 115 .. 700; a centre of 301 gives 116 .. 701.
  return {splitterCentre - (tableHeight - 115), splitterCentre + (clientHeight - 100 - tableHeight)};
}

ResetViewLayout ComputeResetViewLayout(int width, int height, int listTop) {
  ResetViewLayout r;
  // For a height of 800: t = 393, agent list down to 391, splitter 393 .. 395, hit list 397 ..
  // 775.
  const int t = height / 2 - 7;
  r.tableHeight = t;
  r.agentList = {5, listTop, width - 8, t - 2};
  r.hitList = {5, t + 4, width - 8, height - 25};
  r.splitter = {5, t, width - 5, t + 2};
  return r;
}

namespace {

// Usual cell texts of the agent list and the single-line hit list, by caption:
// the widest of the common ones ("beliebig" where a criterion is open).
const std::pair<const char*, const char*> kTypicalCells[] = {
    {"Agentenname", "BMW 3er Touring"}, {"Marke", "Mercedes-Benz"},
    {"Modell", "3er (alle)"},           {"Preis von", "125.000"},
    {"Preis bis", "125.000"},           {"EZ von", "beliebig"},
    {"EZ bis", "beliebig"},              {"kW von", "beliebig"},
    {"kW bis", "beliebig"},               {"km von", "beliebig"},
    {"km bis", "beliebig"},              {"Ort", "D-41061 Mönchengladbach"},
    {"Umkreis", "kein Umkreis"},              {"Treffer", "12345"},
    {"Status", "überarbeiten"},         {"Autobörse", "AutoScout24 (LKW)"},
    {"Datum - Uhrzeit", "16.12.26 - 08:13:22"}, {"Fahrzeugname", "Mercedes-Benz Actros 1845 LS"},
    {"Preis", "125.990 €"},             {"EZ", "12/2019"},
    {"kW", "150 kW"},                   {"km", "150.000 km"},
    {"Aufbau", "Sattelzugmaschine"},    {"Farbe", "Schwarz Metallic"},
    {"Getriebeart", "Halbautomatik"},   {"Kraftstoff", "Elektro/Benzin"},
    {"Entfernung", "1.234 km"},         {"Telefon", "+49 (0)40 1234567"},
    {"HU", "05/2026"},                  {"Standtage", "120"},
};

constexpr int kAgentNameStartWidth = 120;

}  // namespace

int ResetColumnWidth(ResetList list, int column) {
  if (column < 0) return -1;
  switch (list) {
    case ResetList::Agents:
      if (column == 0) return kAgentNameStartWidth;
      if (column <= 3) return 100;
      if (column <= 14) return 56;
      if (column == 15) return 66;
      if (column == 16) return 80;
      if (column == 17) return 61;
      if (column == 19) return 100;
      // Column 18 and those past 19 keep their width.
      return -1;
    case ResetList::Hits:
      // As wide as caption and usual cells need: the short numbers give the
      // room the names, bodies and places take.
      return 0;
    case ResetList::ResultGrid:
      // The multi-line rows' own widths: every field of a row shows.
      return column < static_cast<int>(std::size(CZRListModel::kColumnWidths)) ? CZRListModel::kColumnWidths[column]
                                                                               : 100;
  }
  return -1;
}

const char* TypicalCellText(const std::string& caption) {
  // The match is exact, so "Preis" does not find "Preis von".
  for (const auto& [name, text] : kTypicalCells)
    if (caption == name) return text;
  return "";
}

int FitColumnWidth(int resetWidth, int neededWidth) {
  // A negative width has to pass through, or a column the reset leaves alone would be resized.
  // Otherwise 56 with a need of 80 gives 80, and 0 gives the need itself.
  if (resetWidth < 0) return resetWidth;
  return std::max(resetWidth, neededWidth);
}

int TableHeightFromText(const std::string& text) {
  const char* begin = text.c_str();
  while (*begin == ' ' || *begin == '\t') ++begin;
  char* end = nullptr;
  // strtoll stops at the first non-digit and saturates on overflow, so "12px" gives 12 and a
  // number too long for the type still ends at 100000. The clamping comes before the narrowing to
  // int.
  const long long value = std::strtoll(begin, &end, 10);
  if (end == begin) return 300;
  if (value < 0) return 0;
  if (value > 100000) return 100000;
  return static_cast<int>(value);
}

std::string FilterStatusText(const FilterStatus& s) {
  std::string text;
  auto append = [&text](const char* name, int count) {
    text += name;
    if (count > 0) text += ": " + std::to_string(count);
  };
  if (s.zipFilter) append("Postleitzahlfilter", s.zipCount);
  // The gap is part of the later names, so the text starts with four spaces when the zip filter is
  // off. A count of 0 shows the name alone.
  if (s.sparePartFilter) append("    Ersatzteilfilter", s.sparePartCount);
  if (s.duplicateFilter) append("    Duplikatefilter", s.duplicateCount);
  return text;
}
