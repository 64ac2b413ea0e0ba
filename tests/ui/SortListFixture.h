#pragma once
// Helpers of the sort list tests: the program's hit container emptied between
// the tests that fill it, and the names of the rows a sort list shows.
#include <string>
#include <vector>

#include "app/dlg_sortlist.h"
#include "core/CarContainerList.h"

inline void ClearHitContainer() {
  std::vector<const CarContainer*> all;
  for (const auto& v : theHitContainer.GetArray()) all.push_back(v.get());
  theHitContainer.RemoveSelection(all);
}

// The vehicle names of the visible list's rows, top first.
inline std::vector<std::string> SortListRows(const dlg_sortlist& w) {
  std::vector<std::string> names;
  for (int r = 0; r < w.GetRowCount(); ++r) names.push_back(w.GetVehicleAtRow(r)->Autoname);
  return names;
}
