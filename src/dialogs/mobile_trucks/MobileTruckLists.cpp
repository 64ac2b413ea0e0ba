/*
 * Holds the choices offered by the commercial-vehicle dialogs as constant text tables and hands
 * them out as spans, so the binding rows can point at them without copying. Two lists are not
 * plain tables: the lower price list is cut from the upper one, and the registration years are
 * built from the host's current year. The colour table is turned into placed check boxes by a grid
 * function. The checks at the end read the form's current texts and return a message for a fault
 * or an empty string, which lets them be chained.
 */
#include "dialogs/mobile_trucks/MobileTruckLists.h"

#include "core/AgentFieldRules.h"
#include "dialogs/common/AgentDialogHost.h"

namespace mobile_trucks {

namespace {

// "Deutschland" is compared literally in PostCodeCountryCheck and preset by CountryRow, so its
// spelling must stay the same in all three places.
constexpr const char* kCountries[] = {
    "(alle Länder)", "Ägypten", "Albanien", "Andorra", "Belgien", "Bosnien-Herzegowina", "Brasilien", "Bulgarien",
    "Dänemark", "Deutschland", "Estland", "Finnland", "Frankreich", "Griechenland", "Großbritannien", "Irland",
    "Island", "Israel", "Italien", "Jordanien", "Jugoslawien", "Kanada", "Kroatien", "Lettland", "Litauen",
    "Luxemburg", "Mazedonien", "Moldavien", "Niederlande", "Norwegen", "Oman", "Österreich", "Polen", "Portugal",
    "Rumänien", "Rußland", "San Marino", "Saudi Arabien", "Schweden", "Schweiz", "Slowakei", "Slowenien", "Spanien",
    "Südkorea", "Taiwan", "Tschechische Republik", "Tunesien", "Türkei", "USA", "Ukrainev", "Ungarn",
    "Vereinigte Arabische Emirate", "Weißrußland", "Zypern"};
// AdAgeRow presets "1 Woche", so that entry must remain.
constexpr const char* kAdAges[] = {"(beliebig)", "1 Tag", "3 Tage", "1 Woche", "2 Wochen"};
constexpr const char* kRadii[] = {"kein",   "10 km",  "20 km",  "50 km",  "75 km", "100 km",
                                  "150 km", "200 km", "250 km", "300 km", "alle"};
// PriceFromList drops the last entry of this table. Appending a higher price would therefore also
// make "90.000" appear as a lower limit.
constexpr const char* kPricesTo[] = {
    "(beliebig)", "500",    "1.000",  "2.000",  "3.000",  "4.000",  "5.000",  "6.000",  "7.000",  "8.000",  "9.000",
    "10.000",     "11.000", "12.000", "13.000", "14.000", "15.000", "17.500", "20.000", "22.500", "25.000", "27.500",
    "30.000",     "35.000", "40.000", "45.000", "50.000", "55.000", "60.000", "70.000", "80.000", "90.000"};
constexpr const char* kSellers[] = {"(beliebig)", "Nur Händleranzeigen", "Nur Privatanzeigen", "Firmenfahrzeuge"};
// The first entry is the neutral choice here, taking the place "(beliebig)" has in other lists.
constexpr const char* kDamage[] = {"Auch anzeigen", "Nicht anzeigen", "Nur anzeigen"};
constexpr const char* kPower[] = {"(beliebig)",      "44 kW (60 PS)",   "55 kW (75 PS)",   "66 kW (90 PS)",
                                  "74 kW (101 PS)",  "96 kW (131 PS)",  "118 kW (160 PS)", "162 kW (220 PS)",
                                  "235 kW (320 PS)", "279 kW (379 PS)", "309 kW (420 PS)"};
// The two entries with a leading dash narrow "Gas" and only make sense directly below it, so this
// list should not be shown sorted.
constexpr const char* kFuels[] = {"(beliebig)",         "Benzin",  "Diesel",  "Gas",    "- nur Autogas (LPG)",
                                  "- nur Erdgas (CNG)", "Hybrid (Benzin/Elektro)", "Wasserstoff", "Elektro", "andere"};
constexpr const char* kEuroClasses[] = {"(beliebig)", "EURO 1", "EURO 2", "EURO 3", "EURO 4", "EURO 5", "EURO 6"};
constexpr const char* kGearboxes[] = {"(beliebig)", "Schaltgetriebe", "Automatik", "Halbautomatik"};
// Mileages are written without thousands dots, unlike the prices and weights.
constexpr const char* kMileageFrom[] = {"(beliebig)", "10000",  "20000",  "30000",  "40000",  "50000",
                                        "60000",      "70000",  "80000",  "90000",  "100000", "125000",
                                        "150000",     "300000", "400000", "500000", "600000"};
constexpr const char* kMileageTo[] = {"(beliebig)", "20000",  "30000",  "40000",  "50000",  "60000",
                                      "70000",      "80000",  "90000",  "100000", "125000", "150000",
                                      "300000",     "400000", "500000", "600000"};
constexpr const char* kClimate[] = {"(beliebig)", "ohne", "Klimaautomatik", "Klimatisierung"};
constexpr const char* kStickers[] = {"(beliebig)", "grün", "gelb", "rot", "keine"};

// The classes do not overlap: 2,5 t belongs to the second class, and the third begins at 2,501 t.
constexpr const char* kPayloads[] = {"(beliebig)",      "bis 1,5 t",       "1,501 bis 2,5 t", "2,501 bis 4,5 t",
                                    "4,501 bis 10 t", "10,001 bis 20 t", "über 20 t"};
constexpr const char* kAxles[] = {"(beliebig)", "2", "3", "über 3"};
constexpr const char* kWeightsFrom[] = {"(beliebig)", "1.000",  "1.500",  "3.000",  "3.500",
                                        "7.500",      "12.000", "20.000", "35.000", "45.000"};
constexpr const char* kWeightsTo[] = {"(beliebig)", "1.000",  "1.500",  "3.000",  "3.500",
                                      "7.500",      "12.000", "20.000", "35.000", "40.000"};

// The label is shown, the name is stored. The order sets the position in the grid and does not
// follow the ids: Blau has the highest id but comes second.
constexpr ColourBoxIds kColours[] = {
    {1334, "Beige", "beige"}, {1347, "Blau", "blau"},       {1336, "Braun", "braun"},
    {1337, "Gelb", "gelb"},   {1338, "Gold", "gold"},       {1339, "Grau", "grau"},
    {1340, "Grün", "grün"},   {1341, "Orange", "orange"},   {1342, "Rot", "rot"},
    {1343, "Schwarz", "schwarz"}, {1344, "Silber", "silber"}, {1345, "Violett", "violett"},
    {1346, "Weiß", "weiß"}};

constexpr int kFirstYear = 1900;

}  // namespace

// The spans refer to constant arrays that last for the whole run, so rows may keep them, and each
// length follows its table automatically.
std::span<const char* const> CountryList() { return kCountries; }
std::span<const char* const> AdAgeList() { return kAdAges; }
std::span<const char* const> RadiusList() { return kRadii; }
// Leaves out the highest price, since nothing in the upper list would lie above it: 32 entries
// become 31.
std::span<const char* const> PriceFromList() { return std::span(kPricesTo).first(std::size(kPricesTo) - 1); }
std::span<const char* const> PriceToList() { return kPricesTo; }
std::span<const char* const> SellerList() { return kSellers; }
std::span<const char* const> DamageList() { return kDamage; }
std::span<const char* const> PowerList() { return kPower; }
std::span<const char* const> FuelList() { return kFuels; }
std::span<const char* const> EuroClassList() { return kEuroClasses; }
std::span<const char* const> GearboxList() { return kGearboxes; }
std::span<const char* const> MileageFromList() { return kMileageFrom; }
std::span<const char* const> MileageToList() { return kMileageTo; }
std::span<const char* const> ClimateList() { return kClimate; }
std::span<const char* const> EmissionStickerList() { return kStickers; }
std::span<const char* const> PayloadList() { return kPayloads; }
std::span<const char* const> AxleList() { return kAxles; }
std::span<const char* const> WeightFromList() { return kWeightsFrom; }
std::span<const char* const> WeightToList() { return kWeightsTo; }
std::span<const ColourBoxIds> ColourTable() { return kColours; }

std::vector<ColourBox> ColourBoxGrid(Place first, int columnStep, int rowStep, int rows) {
  std::vector<ColourBox> boxes;
  int n = 0;
  // The running number n alone decides the place. With five rows per column, Grau (n = 5) opens
  // the second column and Weiß (n = 12) is third in the third column, two column steps and two row
  // steps from the first box.
  for (const ColourBoxIds& c : ColourTable())
    boxes.push_back({c.id, c.label, c.name, GridPlace(first, columnStep, rowStep, rows, n++)});
  return boxes;
}

std::vector<std::string> RegistrationYears(const AgentDialogHost& host) {
  std::vector<std::string> years{"(beliebig)"};
  // Both ends are included: for 2020 this gives 121 years, 122 entries with "(beliebig)". A
  // current year before 1900 would leave just "(beliebig)".
  for (int y = host.CurrentYear(); y >= kFirstYear; --y) years.push_back(std::to_string(y));
  return years;
}

// The post code is trimmed before it is judged. "50 km" with "8033" yields the message, while
// "kein" passes with an empty post code.
std::string RadiusCheck(const AgentForm& form, int radiusId, int postCodeId) {
  return MobileRadiusCheckFails(form.Text(radiusId), TrimPostCode(form.Text(postCodeId))) ? kMobileRadiusMessage
                                                                                          : std::string();
}

// Unlike RadiusCheck this takes the post code untrimmed, so a single blank already counts as one.
// "(alle Länder)" is refused as well once a post code is entered.
std::string PostCodeCountryCheck(const AgentForm& form, int countryId, int postCodeId) {
  return !form.Text(postCodeId).empty() && form.Text(countryId) != "Deutschland" ? kPostCodeCountryMessage
                                                                                 : std::string();
}

// Only an entirely empty text fails; nothing is trimmed or compared with the make list.
std::string MakeCheck(const AgentForm& form, int makeId) {
  return form.Text(makeId).empty() ? kMakeMessage : std::string();
}

// The radius is examined only when the make is in order, so the user sees one message at a time.
// The country check is not included; a dialog that needs it has to call PostCodeCountryCheck
// itself.
std::string MakeAndRadiusCheck(const AgentForm& form, int makeId, int radiusId, int postCodeId) {
  std::string fault = MakeCheck(form, makeId);
  return fault.empty() ? RadiusCheck(form, radiusId, postCodeId) : fault;
}

}  // namespace mobile_trucks
