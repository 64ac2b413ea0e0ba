#pragma once
// The make lists of the eight TruckScout24 categories. Each filler appends its
// category's makes, "(beliebig)" (code "0") first, to the list it is given;
// the list's owner owns the new items. A second call appends a second copy.
//
// The makes share one numbering across the categories; only the caravan and
// motorhome codes are ever sent to the marketplace.
#include "lookup/LookupItems.h"

// Trucks ("AutoScout24 (LKW)"), 46 entries.
class ArrayFueller_TR_LKW {
 public:
  virtual ~ArrayFueller_TR_LKW() = default;
  void FillMakes(MakeList* target);
};

// Vans ("AutoScout24 (Transporter)"), 35 entries.
class ArrayFueller_TR_TRANS {
 public:
  virtual ~ArrayFueller_TR_TRANS() = default;
  void FillMakes(MakeList* target);
};

// Tractor units ("AutoScout24 (SZM)"), 13 entries.
class ArrayFueller_TR_SZM {
 public:
  virtual ~ArrayFueller_TR_SZM() = default;
  void FillMakes(MakeList* target);
};

// Construction machines ("AutoScout24 (Baumaschinen)"), 209 entries:
// "Sonstige/Other" stands at its place and again at the end.
class ArrayFueller_TR_BAU {
 public:
  virtual ~ArrayFueller_TR_BAU() = default;
  void FillMakes(MakeList* target);
};

// Trailers ("AutoScout24 (Anhänger)"), 135 entries.
class ArrayFueller_TR_ANH {
 public:
  virtual ~ArrayFueller_TR_ANH() = default;
  void FillMakes(MakeList* target);
};

// Semi-trailers ("AutoScout24 (Auflieger)"), 100 entries.
class ArrayFueller_TR_AUF {
 public:
  virtual ~ArrayFueller_TR_AUF() = default;
  void FillMakes(MakeList* target);
};

// Buses ("AutoScout24 (Busse)"), 43 entries.
class ArrayFueller_TR_BUS {
 public:
  virtual ~ArrayFueller_TR_BUS() = default;
  void FillMakes(MakeList* target);
};

// Caravans and motorhomes ("AutoScout24 (Wohn)"), 109 entries; the caravan
// search turns the agent's make back into its code through this list.
class ArrayFueller_TR_WOHN {
 public:
  void FillMakes(MakeList* target);
};

// A make item of the caravan and motorhome category that no list holds.
class truckscoutwohn_marken {
 public:
  virtual ~truckscoutwohn_marken() = default;
  std::string code;
  std::string name;
};
