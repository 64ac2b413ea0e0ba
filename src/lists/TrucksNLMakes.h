#pragma once
// The make lists of the TrucksNL categories, one filler per category. Each
// appends its category's makes, "(beliebig)" (code "ALLTRUCKS") first, to the
// list it is given; all but the vans close with "DIV." (code "DIV"). Between
// them the rows stand in the order of their codes (case ignored) in the
// trailer, bus, container, spare-parts, machine, motorbike, van and truck
// lists, and of their display names in the car, car-parts and caravan lists.
// A row's display name and code are separate texts, kept exactly as the
// marketplace spells them, misspellings included ("Renualt", "Kobota"). The
// list's owner owns the new items; a second call appends a second copy. Any
// thread; the caller keeps others away from the list while it is filled. The
// fillers hold no state.
#include "lookup/LookupItems.h"

// "Anhänger/Auflieger", 154 entries; "Mv Lubtheen" stands twice, with the
// codes "LUBTHEEN" and "Mv Lubtheen".
class ArrayFueller_TruckNL_Anhaenger_Auflieger {
 public:
  ArrayFueller_TruckNL_Anhaenger_Auflieger() = default;
  virtual ~ArrayFueller_TruckNL_Anhaenger_Auflieger() = default;
  void FillMakes(MakeList* target) const;
};

// "Anhänger bis 7t", 37 entries.
class ArrayFueller_TruckNL_Anhaenger_bis_7t {
 public:
  ArrayFueller_TruckNL_Anhaenger_bis_7t() = default;
  virtual ~ArrayFueller_TruckNL_Anhaenger_bis_7t() = default;
  void FillMakes(MakeList* target) const;
};

// "Busse", 41 entries.
class ArrayFueller_TruckNL_Busse {
 public:
  ArrayFueller_TruckNL_Busse() = default;
  virtual ~ArrayFueller_TruckNL_Busse() = default;
  void FillMakes(MakeList* target) const;
};

// "Container", 2 entries: "(beliebig)" and "DIV.".
class ArrayFueller_TruckNL_Container {
 public:
  ArrayFueller_TruckNL_Container() = default;
  virtual ~ArrayFueller_TruckNL_Container() = default;
  void FillMakes(MakeList* target) const;
};

// "Ersatzteile", 19 entries.
class ArrayFueller_TruckNL_Ersatzteile {
 public:
  ArrayFueller_TruckNL_Ersatzteile() = default;
  virtual ~ArrayFueller_TruckNL_Ersatzteile() = default;
  void FillMakes(MakeList* target) const;
};

// "Land/Baumaschinen", 277 entries.
class ArrayFueller_TruckNL_Land_Baumaschinen {
 public:
  ArrayFueller_TruckNL_Land_Baumaschinen() = default;
  virtual ~ArrayFueller_TruckNL_Land_Baumaschinen() = default;
  void FillMakes(MakeList* target) const;
};

// "Motorräder/Quads", 36 entries.
class ArrayFueller_TruckNL_Motorraeder_Quads {
 public:
  ArrayFueller_TruckNL_Motorraeder_Quads() = default;
  virtual ~ArrayFueller_TruckNL_Motorraeder_Quads() = default;
  void FillMakes(MakeList* target) const;
};

// "Transporter", 37 entries, ending with "Volkswagen" (no "DIV.").
class ArrayFueller_TruckNL_Transporter {
 public:
  ArrayFueller_TruckNL_Transporter() = default;
  virtual ~ArrayFueller_TruckNL_Transporter() = default;
  void FillMakes(MakeList* target) const;
};

// "LKW", 49 entries.
class ArrayFueller_TruckNL_Trucks {
 public:
  ArrayFueller_TruckNL_Trucks() = default;
  virtual ~ArrayFueller_TruckNL_Trucks() = default;
  void FillMakes(MakeList* target) const;
};

// "Pkw", 81 entries; Mercedes reads "Mercedes- Benz" (code "Mercedes Benz").
class ArrayFueller_TruckNL_Pkw {
 public:
  ArrayFueller_TruckNL_Pkw() = default;
  virtual ~ArrayFueller_TruckNL_Pkw() = default;
  void FillMakes(MakeList* target) const;
};

// "Pkw Ersatzteile", 79 entries; "Mercedes-Benz" is sent as "Mercedes  Benz"
// with two blanks.
class ArrayFueller_TruckNL_Pkw_Ersatzteile {
 public:
  ArrayFueller_TruckNL_Pkw_Ersatzteile() = default;
  virtual ~ArrayFueller_TruckNL_Pkw_Ersatzteile() = default;
  void FillMakes(MakeList* target) const;
};

// "Wohnwagen/Wohnmobile", 60 entries.
class ArrayFueller_TruckNL_Wohnwagen_Wohnmobile {
 public:
  ArrayFueller_TruckNL_Wohnwagen_Wohnmobile() = default;
  virtual ~ArrayFueller_TruckNL_Wohnwagen_Wohnmobile() = default;
  void FillMakes(MakeList* target) const;
};
