#pragma once
// The program's hit container emptied between the tests that fill it.
#include <vector>

#include "core/CarContainerList.h"

inline void ClearHitContainer() {
  std::vector<const CarContainer*> all;
  for (const auto& v : theHitContainer.GetArray()) all.push_back(v.get());
  theHitContainer.RemoveSelection(all);
}
