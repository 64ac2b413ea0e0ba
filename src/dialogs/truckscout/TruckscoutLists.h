#pragma once
// The value lists the TruckScout24 agent dialogs share, the makes of a
// category from the main window's TruckScout24 make lists, the registration
// years, and the family's radius check. Constant tables in the order of
// adding; the dialogs' binding tables point at them. Nothing is converted:
// each dialog stores the entry's text as shown. Any thread.
#include <span>
#include <string>
#include <vector>

class AgentDialogHost;
class AgentForm;

namespace truckscout {

std::span<const char* const> PriceList();      // "(beliebig)", "1.000" ... "100.000" (15 entries)
std::span<const char* const> AdAgeList();      // "(beliebig)", "1 Tag" ... "2 Wochen" (9 entries)
std::span<const char* const> CountryList();    // 48 entries, shown sorted; "(ganz Europa)" on top
std::span<const char* const> RadiusList();     // "(beliebig)", "10 km" ... "200 km", "alle"
std::span<const char* const> SellerList();     // "(beliebig)", "Gewerblicher Anbieter", "Privater Anbieter"
std::span<const char* const> ColourList();     // 21 entries, "Sonstige" last
std::span<const char* const> MileageList();    // "(beliebig)", "10.000" ... "400.000" (9 entries)
std::span<const char* const> AxleList();       // "(beliebig)", "2 Achsen", "3 Achsen", "über 3 Achsen"
std::span<const char* const> PowerList();      // "(beliebig)", "50" ... "400"
std::span<const char* const> EmissionList();   // "(beliebig)", "Euro1" ... "Euro5", "keine"
std::span<const char* const> TrailerWeightList();  // "(beliebig)", "0", "2.800" ... "39.000" (10 entries)

// "(beliebig)", the years from the host's current year down to 1990, then
// "1985", "1980", "1970", "1940".
std::vector<std::string> RegistrationYears(const AgentDialogHost& host);

// "(beliebig)", then the display names of the host's make list of the
// category of that market key, in the list's order.
std::vector<std::string> MakesOf(const AgentDialogHost& host, const char* marketKey);

// The radius check: a radius other than "(beliebig)" with the country
// "Deutschland" needs a five-digit post code; the message text, or empty.
std::string RadiusCheck(const AgentForm& form, int radiusId, int postCodeId, int countryId);

}  // namespace truckscout
