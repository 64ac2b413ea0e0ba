/*
 * Translates a search agent's settings into the criteria object that the Mobile filter compares
 * vehicles with. Integer flags become booleans or bitsets, and the category text becomes a vehicle
 * class with the reason to report. The agent itself is only read.
 */
#include "feeds/MobileAgentCriteria.h"

#include <string_view>

#include "feeds/FeedText.h"
#include "feeds/VehicleDetails.h"
#include "lookup/MESALookUpManager.h"

namespace {

// The categories of the all-trucks agent, compared exactly.
constexpr struct {
  std::string_view category;
  int vehicleClass;
  const char* reason;
} kCategories[] = {
    {"alle LKW über 7,5t", VehicleClass::TruckOver7500, "Nicht Lkw über 7,5t"},
    {"alle Agrarfahrzeuge", VehicleClass::AgriculturalVehicle, "Nicht Agrarfahrzeuge"},
    {"alle LKW bis 7,5t u. Transporter", VehicleClass::VanUpTo7500, "Nicht Transporter und Lkw bis 7,5t"},
    {"alle Sattelzugmaschinen", VehicleClass::SemiTrailerTruck, "Nicht Sattelzugmaschinen (SZM)"},
    {"alle Busse", VehicleClass::Bus, "Nicht Busse"},
    {"alle Auflieger", VehicleClass::SemiTrailer, "Nicht Auflieger"},
    {"alle Baumaschinen", VehicleClass::ConstructionMachine, "Nicht Baumaschinen"},
    {"alle Stapler", VehicleClass::ForkliftTruck, "Nicht Stapler"},
    {"alle Anhänger", VehicleClass::Trailer, "Nicht Anhänger"},
};

// Bit i stands for rows[i], so whoever reads the bits must walk the same table in the same order.
// Only the value 1 sets a bit; 0 or any other number clears it.
template <std::size_t N>
void ReadFlags(const suchparameter& agent, const std::array<MobileEquipmentRow, N>& rows, std::bitset<N>& bits) {
  for (std::size_t i = 0; i < N; ++i) bits[i] = agent.*(rows[i].flag) == 1;
}

}  // namespace

MobileAgentCriteria PrepareMobileAgentCriteria(const suchparameter& a) {
  MobileAgentCriteria m;
  m.daysMin = a.standtageMin;
  m.daysMax = a.standtageMax;
  m.modelEntry = a.modelEntry;
  m.body = a.Aufbau;
  m.bodyUpper = feed_text::Upper(a.Aufbau);
  m.interior[0] = a.HasFabricInterior == 1;
  m.interior[1] = a.HasPartLeatherInterior == 1;
  m.interior[2] = a.HasFullLeatherInterior == 1;
  m.interior[3] = a.HasAlcantaraInterior == 1;
  m.interior[4] = a.HasVeloursInterior == 1;
  m.interior[5] = a.HasOtherInterior == 1;
  ReadFlags(a, MobileCarEquipmentRows(), m.carEquipment);
  ReadFlags(a, MobileBusEquipmentRows(), m.busEquipment);
  ReadFlags(a, MobilePatternRows(), m.patterns);
  // The category must match byte for byte: "alle Busse" gives VehicleClass::Bus with "Nicht
  // Busse", while "Alle Busse" matches no row and leaves both fields at their defaults. The names
  // in the table are distinct, so at most one row applies.
  for (const auto& row : kCategories) {
    if (row.category == a.Kategorie) {
      m.requiredClass = row.vehicleClass;
      m.categoryReason = row.reason;
    }
  }
  m.onlyNew = a.Neufahrzeug == 1;
  m.onlyUsed = a.Gebrauchtanzeigen == 1;
  return m;
}
