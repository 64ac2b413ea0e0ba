#pragma once
// The orders of the main window's two upper lists, apart from the widgets:
//  - the cell order of the single-line hit list (CompareHitCells): a cell is
//    read once into a key (its kind and value) and keys are compared, so the
//    order is a strict weak ordering that std::sort may use;
//  - the agent order of a column click (SortAgentArray): a stable sort of the
//    agent array by the column's text or number.
// Pure functions; the main window calls them on the UI thread.
#include <string>
#include <string_view>

#include "core/Suchparameter.h"

// What a hit-list cell holds, judged by its form. The order of the kinds is
// also the order of cells of different kinds in rising order (found times
// first, plain texts last).
enum class HitCellKind : int { FoundTime = 0, Power, Mileage, MonthYear, Number, Text };

struct HitCellKey {
  HitCellKind kind = HitCellKind::Text;
  long long number = 0;  // every kind but Text
  std::string text;      // Text only
};

// Reads a cell:
//  - "(MwSt.)" and "CHF" are removed first;
//  - 20 characters with "-" as the 10th: the found time "dd.mm.yy - hh:mm:ss ";
//  - otherwise every "." is removed; " kW" (" km") with a whole number before
//    it is a power (mileage); "mm/yy" a registration month (two-digit years by
//    ExpandTwoDigitYear); a whole number a number; anything else plain text.
// A whole number is a text that, trimmed and without "." and ",", equals the
// decimal text of its leading number (so "007" and "12 Euro" are none).
HitCellKey ReadHitCell(std::string_view cell);
// -1, 0 or 1. Keys of one kind compare by value (texts byte by byte, case
// counts); keys of different kinds by the order of their kinds.
int CompareHitCellKeys(const HitCellKey& a, const HitCellKey& b);
inline int CompareHitCells(std::string_view a, std::string_view b) {
  return CompareHitCellKeys(ReadHitCell(a), ReadHitCell(b));
}

// A header click's sort parameter: the column, plus the column count for the
// falling order.
struct HitSortParameter {
  int column = 0;
  bool falling = false;
};
HitSortParameter ReadHitSortParameter(int parameter, int columnCount);

// The agent columns read as numbers (prices, powers, mileages, state).
bool IsNumericAgentColumn(int column);
// Sorts the agents by the column, rising or falling, keeping the order of
// equal keys. Text keys are upper-cased, with "_" in front for home agents
// (so they come after the others in rising order); number keys have ".",
// " km" and " kW" removed and "beliebig" read as 0. Nothing is sorted (false)
// with fewer than two agents or when the column has no text ("zero").
bool SortAgentArray(AgentArray& agents, int column, bool falling, bool useDoubleCounting);
