#pragma once
// ParkdeckView: what the Parkdeck window shows, without widgets - its 22
// columns (title, alignment, width setting), each row's cell texts and text
// colours, the counter line, and the order of a header click. The pieces
// both vehicle list windows share are in actions/VehicleListModel.h.
//
// The window (dialogs/actions/dlg_parkplatz) builds its rows from these; the
// tests and the sort benchmark use them directly. Stateless functions and
// constant tables; any thread.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "actions/ParkdeckCarContainer.h"
#include "actions/VehicleListModel.h"
#include "config/ViewConfig.h"

namespace parkdeck_view {

// How a column's text colour is chosen.
enum class CellColour {
  kFont,          // the entry's font colour
  kStatus,        // by the status text
  kPriceChange,   // current price against the old one
  kPowerChange,   // current power against the old one
  kMileageChange  // current mileage against the old one
};

struct Column {
  const char* title;
  bool rightAligned;
  int ParkdeckListViewValues::*width;  // the stored width (ViewConfig)
  CellColour colour;
  const char* typical;  // a usual long cell text: a column never resized shows it whole
};

inline constexpr int kColumnCount = 22;
extern const std::array<Column, kColumnCount> kColumns;

// The colours of the status and change texts.
inline constexpr COLORREF kGoneColour = 0x0000FF;
inline constexpr COLORREF kUnknownColour = 0x0045FF;
inline constexpr COLORREF kOtherStatusColour = 0x00FF00;
inline constexpr COLORREF kRoseColour = 0x0000FF;
inline constexpr COLORREF kFellColour = 0x00B400;
// An opened row's text colour.
inline constexpr COLORREF kOpenedColour = 0xFF0000;

inline constexpr const char* kEmptyText = "\nSie haben keine Fahrzeuge im Parkplatz";

// The text of column `column` for the entry.
std::string CellText(const ParkdeckCarContainer& e, int column);
// Its text colour.
COLORREF CellTextColour(const ParkdeckCarContainer& e, int column);
COLORREF StatusColour(const std::string& status);
// A row's cells: the texts in their text colours on the entry's background.
vehicle_list::RowLook RowCells(const ParkdeckCarContainer& e);
// An opened row keeps these text colours (a price, power or mileage change).
inline bool KeepsItsColour(COLORREF colour) { return colour == kRoseColour || colour == kFellColour; }
// current above old: red, below: green; either not a number (0): `font`.
COLORREF ChangeColour(const std::string& current, const std::string& old, COLORREF font);

// The counter line for `count` active entries, of them `mobile` Mobile and
// `autoscout` AutoScout24 entries.
std::string CounterText(int count, int mobile, int autoscout);

// The sort key of one cell text, read once per row. Kinds in the order a
// mixed column puts them: power, mileage, month/year, number, text.
struct SortKey {
  enum Kind : std::uint8_t { kPower, kMileage, kMonthYear, kNumber, kText };
  Kind kind = kText;
  long long value = 0;    // the number, or year * 100 + month
  std::string_view text;  // the cell's text (kText); points into the row
};
SortKey MakeSortKey(std::string_view text);
// <0, 0, >0 as a comes before, with or after b in ascending order. Keys of
// one kind compare by value (text byte-wise); keys of different kinds by
// kind, so that the order stays strict in a column of mixed texts.
int CompareSortKeys(const SortKey& a, const SortKey& b);
// The order of a header click: the row indexes of `texts` (one column's
// texts, row by row) sorted ascending or descending; rows that compare equal
// keep their order.
std::vector<std::size_t> SortOrder(const std::vector<std::string>& texts, bool descending);
// The same in two steps: the rows' keys (they point into `texts`, which must
// outlive them), and the order over keys read before.
std::vector<SortKey> SortKeys(const std::vector<std::string>& texts);
std::vector<std::size_t> SortOrder(const std::vector<SortKey>& keys, bool descending);
// The whole sort of a header click on the window's rows: each row's cell text
// of `column` (CellText), then the order over them (none of the rows null).
std::vector<std::size_t> ColumnSortOrder(const std::vector<ParkdeckCarContainerPtr>& rows, int column,
                                         bool descending);

}  // namespace parkdeck_view
