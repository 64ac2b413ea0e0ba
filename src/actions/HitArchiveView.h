#pragma once
// HitArchiveView: what the archive window ("Trefferarchiv") shows, without
// widgets - its 14 columns, each row's cells (black on white), the order of a
// header click, and the removal of a deleted row's vehicle from the archive
// list. The pieces both vehicle list windows share are in
// actions/VehicleListModel.h.
//
// The window (dialogs/actions/dlg_archivliste) builds its rows from these;
// tests use them directly. Stateless functions and constant tables; UI thread
// for the archive list, any thread otherwise.
#include <array>
#include <string>
#include <vector>

#include "actions/VehicleListModel.h"
#include "core/CarContainerList.h"

namespace hit_archive_view {

struct Column {
  const char* title;
  bool rightAligned;
  int width;  // pixels
};

inline constexpr int kColumnCount = 14;
extern const std::array<Column, kColumnCount> kColumns;

inline constexpr const char* kTitle = "Trefferarchiv";
inline constexpr const char* kEmptyText =
    "\nKlicken Die auf die Tabellen Überschriften\num die Fahrzeuge nach den verschiedenen Kriterien zu sortieren.";
// An opened row's text colour (blue).
inline constexpr COLORREF kOpenedColour = 0xFF0000;

// The text of column `column` for the vehicle.
std::string CellText(const CarContainer& v, int column);
// A row's cells: the texts in black on white.
vehicle_list::RowLook RowCells(const CarContainer& v);

// The natural order of two cell texts of a column: <0 when a comes first.
// Column 0 falls by text, price, first registration, km and kW rise by
// their numbers, the other text columns rise by text, columns 10 to 13 are
// all equal.
int CompareCells(const std::string& a, const std::string& b, int column);
// The comparison of a header click: `parameter` is the column, or the column
// plus kColumnCount for the reverse order (the natural result negated).
int CompareForSort(const CarContainer& a, const CarContainer& b, int parameter);
// The parameter of a click on `column` while the direction switch is `on`.
inline int SortParameter(int column, bool on) { return on ? column : column + kColumnCount; }
// The row order of a click on `column` while the switch is `on`: the rows'
// vehicles (none null) sorted by CompareForSort; equal rows keep their order.
std::vector<std::size_t> SortOrder(const CarContainerArray& rows, int column, bool on);

// Removes exactly this vehicle (by identity) from the archive list; false
// when it is not there.
bool RemoveFromArchive(CarContainerArray& archive, const CarContainer& vehicle);

}  // namespace hit_archive_view
