#pragma once
// Built-in make lists of the Mobile marketplace: the trucks, and the cars with
// their models. The Mobile dialogs take their makes and models from the Mobile
// reference data (lookup/MESALookUpManager.h); these lists are a smaller,
// separate selection kept for callers that want a fixed list. Each fill
// operation appends its whole list to the list it is given, behind what it
// already holds; the list's owner owns the new items, and a second call
// appends a second copy. Any thread; the caller keeps others away from the
// list while it is filled. The fillers hold no state.
#include "lookup/LookupItems.h"

// Trucks, 38 entries: "(beliebig)" (code "0"), then the makes by name with
// their make numbers.
class ArrayFueller_LKW_MOB_LKW {
 public:
  ArrayFueller_LKW_MOB_LKW() = default;
  virtual ~ArrayFueller_LKW_MOB_LKW() = default;
  void FillMakes(MakeList* target) const;
};

// Cars. The make list (92 entries, no "(beliebig)") runs from "Acura" to
// "Wiesmann" with the marketplace's make ids and closes with "Empty" (code
// "0"); "Škoda" and "Skoda" share one id. The model list (1,548 entries)
// holds each make's models as one group, in make order, each group closed by
// "Andere"; a model's make code is its make's code in the make list. The two
// operations are independent of each other.
class ArrayFueller_MOB_PKW {
 public:
  ArrayFueller_MOB_PKW() = default;
  virtual ~ArrayFueller_MOB_PKW() = default;
  void FillMakes(MakeList* target) const;
  void FillModels(ModelList* target) const;
};
