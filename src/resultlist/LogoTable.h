#pragma once
// LogoTable: the marketplace and make logos of the multi-line result list,
// found by name (a make, a vehicle name or a market key).
//
// The pictures are our own artwork, each drawn once, when it is first asked
// for (LoadAll draws them all), in the sizes the rows expect: marketplace
// logos up to 97 x 37, make logos 45 x 45. The table lives until the program ends; rows and records
// keep plain pointers to its pixmaps. UI thread only.
#include <QPixmap>
#include <string>
#include <vector>

class CarContainer;

class LogoTable {
 public:
  // Draws every logo not drawn yet.
  static void LoadAll();
  // The logo for a name, or null. Case is ignored (Windows-1252 rules).
  static const QPixmap* ForName(const std::string& name);
  // ForName of the make, or of the vehicle's own name when the make is empty.
  static const QPixmap* ForVehicle(const CarContainer& vehicle);
  // The key of the table entry a name finds ("" for none): "vw" and
  // "volkswagen" both give "volkswagen".
  static std::string KeyFor(const std::string& name);
  static std::size_t Count();
};
