#pragma once
// The value lists of the Mobile car, motorbike and motorhome agent dialogs
// and their colour boxes: constant tables in the order of adding (a sorted
// list sorts them when it is built); the dialogs' binding tables point at
// them. Any thread.
#include <span>
#include <string>
#include <vector>

#include "dialogs/mobile/MobileAgentRules.h"

class AgentDialogHost;

namespace mobile_passenger {

// ---- shared by the three dialogs ----
std::span<const char* const> CountryList();     // 54 entries, shown sorted
std::span<const char* const> PriceList();       // car and motorbike: 48 entries
std::span<const char* const> DamageList();      // no "(beliebig)"
std::span<const char* const> SellerList();      // "(beliebig)", "Händler", "Privatanbieter", "Firmenfahrzeuge"
std::span<const char* const> AdAgeList();
std::span<const char* const> ConditionList();   // "(beliebig)", "neu", "gebraucht"
std::span<const char* const> FuelList();        // car and motorhome
std::span<const char* const> RadiusList();      // motorbike and motorhome: "kein" ... "alle"
std::span<const char* const> GearboxList();     // motorbike and motorhome
// "(beliebig)", then the years from the host's current year down to 1900.
std::vector<std::string> RegistrationYears(const AgentDialogHost& host);

// ---- the car dialog ----
std::span<const char* const> CarMonthList();    // "1" ... "12"
std::span<const char* const> CarMileageList();
std::span<const char* const> CarPowerList();
std::span<const char* const> StockDaysList();
std::span<const char* const> CarGearboxList();
std::span<const char* const> InspectionList();
std::span<const char* const> CarDoorList();
std::span<const char* const> SeatList();
std::span<const char* const> CarStickerList();
std::span<const char* const> CarEuroClassList();
std::span<const char* const> CarClimateList();
std::span<const char* const> CarRadiusList();   // "10 km" ... "alle"
// The body-type boxes after "Alle Fahrzeugtypen" and the colour boxes, in
// the order their words are written.
std::span<const WordBox> CarBodyTypes();
std::span<const WordBox> CarColours();
// The equipment grid: 101 boxes in grid order (column by column).
struct FeatureBox {
  int id;
  const char* label;
  const char* flag;   // element name of the agent flag
};
std::span<const FeatureBox> CarFeatureBoxes();

// ---- the motorbike dialog ----
std::span<const char* const> MotorbikeCategoryList();
std::span<const char* const> MotorbikeMileageFromList();
std::span<const char* const> MotorbikeMileageToList();   // also "200.000"
std::span<const char* const> MotorbikePowerFromList();   // ends "96 kW (131 PS)"
std::span<const char* const> MotorbikePowerToList();     // ends "97 kW (132 PS)"
std::span<const char* const> DisplacementList();
std::span<const char* const> DriveList();
std::span<const char* const> MotorbikeFuelList();

// ---- the motorhome dialog ----
std::span<const char* const> MotorhomeCategoryList();
std::span<const char* const> MotorhomeMileageFromList();
std::span<const char* const> MotorhomeMileageToList();   // also "200000"
std::span<const char* const> MotorhomePowerList();
std::span<const char* const> MotorhomePriceFromList();
std::span<const char* const> MotorhomePriceToList();     // also "60.000"
std::span<const char* const> MotorhomeClimateList();     // shown sorted
std::span<const char* const> MotorhomeDoorList();
std::span<const char* const> MotorhomeEuroClassList();   // shown sorted
std::span<const char* const> MotorhomeStickerList();     // shown sorted

// The colour boxes of the motorbike and motorhome dialogs, in the order
// each dialog reads the one ticked box (the boxes exclude each other).
std::span<const WordBox> MotorbikeColourOrder();
std::span<const WordBox> MotorhomeColourOrder();

}  // namespace mobile_passenger
