#pragma once
// The make lists of the Autoanzeigen motorbike and motorhome searches. Each
// filler appends its category's makes, "(beliebig)" (code "Alle") first and
// "andere" last, to the list it is given; the list's owner owns the new items.
// A second call appends a second copy. Any thread; the caller keeps others
// away from the list while it is filled. The fillers hold no state.
#include "lookup/LookupItems.h"

// Motorbikes, 57 entries. "Bimota" stands before "Benelli" and "Beta";
// "Zündapp" is sent as "Zuendapp".
class ArrayFueller_ANZ_MOTO {
 public:
  ArrayFueller_ANZ_MOTO() = default;
  virtual ~ArrayFueller_ANZ_MOTO() = default;
  void FillMakes(MakeList* target) const;
};

// Motorhomes, 104 entries. "Elnagh", "Weippert" and "andere" stand twice;
// the dealer sees "Buerstner" (sent as "Bürstner") and "Pössl" (sent as
// "Poessl").
class ArrayFueller_ANZ_WOMO {
 public:
  ArrayFueller_ANZ_WOMO() = default;
  virtual ~ArrayFueller_ANZ_WOMO() = default;
  void FillMakes(MakeList* target) const;
};
