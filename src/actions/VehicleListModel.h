#pragma once
// VehicleListModel: what the vehicle list windows share apart from their
// widgets - the archive window ("Trefferarchiv") and the Parkdeck window
// ("Parkplatz") show one record per row in a table whose cells each carry a
// text and two colour roles, sort on a header click with one direction
// switch for every column, and ask the same question before deleting.
//
// Each window's view (actions/HitArchiveView.h, actions/ParkdeckView.h) makes
// its rows' cells and its sort orders; the list control beside the dialogs
// (dialogs/actions/VehicleListCtrl.h) shows them. Values and pure functions;
// the switch belongs to whoever holds it (UI thread).
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "core/Convert.h"

namespace vehicle_list {

// One cell as shown: its text, text colour and background.
struct Cell {
  std::string text;
  COLORREF textColour = 0x000000;
  COLORREF background = 0xFFFFFF;
};
using RowLook = std::vector<Cell>;

// One column's heading.
struct Heading {
  const char* title;
  bool rightAligned;
};
// The headings of a column table whose rows have `title` and `rightAligned`.
template <class Columns>
std::vector<Heading> HeadingsOf(const Columns& columns) {
  std::vector<Heading> headings;
  for (const auto& c : columns) headings.push_back({c.title, c.rightAligned});
  return headings;
}

// The direction switch shared by every column: each header click reads it
// and flips it, whichever column was clicked.
class SortSwitch {
 public:
  explicit SortSwitch(bool on = false) : on_(on) {}
  // The switch as this click finds it; flipped for the next click.
  bool Click() {
    const bool was = on_;
    on_ = !on_;
    return was;
  }
  bool On() const { return on_; }

 private:
  bool on_;
};

// The row indexes 0..count-1 ordered by `less` (on row indexes); rows that
// compare equal keep their order.
template <class Less>
std::vector<std::size_t> StableOrder(std::size_t count, Less less) {
  std::vector<std::size_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), less);
  return order;
}

// The question before deleting `marked` rows ("Ja" and "Nein").
struct Question {
  const char* caption;
  const char* text;
};
inline Question DeleteQuestion(std::size_t marked) {
  if (marked == 1) return {"Fahrzeug löschen", "Soll das markierte Fahrzeug gelöscht werden?"};
  return {"Fahrzeuge löschen", "Sollen die markierten Fahrzeuge gelöscht werden?"};
}

}  // namespace vehicle_list
