#pragma once
// The sub-categories of the TrucksNL marketplace. Each becomes an OD_Modelle:
// make code = the German main category, model name = the name shown to the
// dealer, model code = the marketplace's key of the sub-category (empty for
// "(beliebig)", at most 15 characters).
#include "lookup/LookupItems.h"

class TrucksNLExtraFueller {
 public:
  virtual ~TrucksNLExtraFueller() = default;
  // Appends all 263 entries, main category by main category, behind what the
  // list already holds; the list's owner owns the new items.
  void FillCategories(ModelList* target);
};
