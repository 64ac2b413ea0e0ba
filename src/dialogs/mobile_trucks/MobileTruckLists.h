#pragma once
// The value lists the Mobile commercial-vehicle dialogs share, the thirteen
// colour check boxes with the colour names they store, and the radius check
// of the family. Constant tables in the order of adding; the dialogs' binding
// tables point at them. Any thread.
#include <span>
#include <string>
#include <vector>

#include "dialogs/common/AgentDialog.h"

class AgentDialogHost;

namespace mobile_trucks {

std::span<const char* const> CountryList();       // 54 entries, shown sorted
std::span<const char* const> AdAgeList();
std::span<const char* const> RadiusList();        // "kein" ... "alle", no "(beliebig)"
std::span<const char* const> PriceFromList();     // 31 entries
std::span<const char* const> PriceToList();       // the price-from list and "90.000"
std::span<const char* const> SellerList();        // shown sorted
std::span<const char* const> DamageList();        // no "(beliebig)"
std::span<const char* const> PowerList();
std::span<const char* const> FuelList();
std::span<const char* const> EuroClassList();
std::span<const char* const> GearboxList();
std::span<const char* const> MileageFromList();   // 17 entries
std::span<const char* const> MileageToList();     // the mileage-from list without "10000"
std::span<const char* const> ClimateList();
std::span<const char* const> EmissionStickerList();
std::span<const char* const> PayloadList();       // 7 entries
std::span<const char* const> AxleList();          // "(beliebig)", "2", "3", "über 3"
std::span<const char* const> WeightFromList();    // 10 entries, up to "45.000"
std::span<const char* const> WeightToList();      // the weight-from list ending in "40.000"
// "(beliebig)", then the years from the host's current year down to 1900.
std::vector<std::string> RegistrationYears(const AgentDialogHost& host);

// The colour boxes at three columns from (x, y), five rows 10 units apart:
// Beige ... Gold, Grau ... Schwarz, Silber, Violett, Weiß.
struct ColourBoxIds {
  int id;
  const char* label;
  const char* name;
};
std::span<const ColourBoxIds> ColourTable();
// The thirteen boxes in table order, placed column by column: `rows` boxes
// per column from `first`, columns `columnStep` and rows `rowStep` apart.
std::vector<ColourBox> ColourBoxGrid(Place first, int columnStep, int rowStep, int rows);

// The radius check: a radius other than "kein" needs a five-digit post code.
std::string RadiusCheck(const AgentForm& form, int radiusId, int postCodeId);
// The country check: a post code (any text, blanks included) searches in
// "Deutschland" only.
inline constexpr const char* kPostCodeCountryMessage = "Eine Postleitzahl-Suche ist nur in Deutschland möglich.";
std::string PostCodeCountryCheck(const AgentForm& form, int countryId, int postCodeId);
// The make check: the selected make entry must have a name.
inline constexpr const char* kMakeMessage = "Sie müssen eine Marke auswählen.";
std::string MakeCheck(const AgentForm& form, int makeId);
// The make check, then the radius check: the first fault.
std::string MakeAndRadiusCheck(const AgentForm& form, int makeId, int radiusId, int postCodeId);

}  // namespace mobile_trucks
