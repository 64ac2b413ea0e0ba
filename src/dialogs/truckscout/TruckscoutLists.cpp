/*
 * Supplies the fixed choice texts, the registration years, the makes of a category and the radius
 * check. The tables are static arrays handed out as spans, so a caller may keep the view, whereas
 * RegistrationYears and MakesOf build a fresh vector from the host on each call. An entry's text
 * is both what is shown and what an agent is matched by later, so rewording one can leave stored
 * agents without a matching entry.
 */
#include "dialogs/truckscout/TruckscoutLists.h"

#include "core/AgentFieldRules.h"
#include "dialogs/common/AgentDialogHost.h"
#include "dialogs/common/AgentForm.h"
#include "dialogs/common/MakeModelLists.h"

namespace truckscout {

namespace {

// The dots are German thousands separators and part of the text; nothing here turns "1.000" into a
// number.
constexpr const char* kPrices[] = {"(beliebig)", "1.000",  "2.500",  "5.000",  "7.500",
                                   "10.000",     "15.000", "20.000", "25.000", "30.000",
                                   "40.000",     "50.000", "60.000", "80.000", "100.000"};
// TruckscoutSuchmaske::SetDefaults picks "1 Tag" by its text, so that entry must keep its wording.
constexpr const char* kAdAges[] = {"(beliebig)", "1 Tag",  "2 Tage",  "3 Tage",  "4 Tage",
                                   "5 Tage",     "6 Tage", "1 Woche", "2 Wochen"};
// In the order of adding; the combo sorts them.
constexpr const char* kCountries[] = {
    "(ganz Europa)", "Albanien", "Andorra", "Armenien", "Belarus", "Belgien", "Bosnien-Herzegowina", "Bulgarien",
    "Dänemark", "Deutschland", "Großbritannien", "Estland", "Faroer Inseln", "Finnland", "Frankreich", "Georgien",
    "Gibraltar", "Griechenland", "Island", "Irland", "Italien", "Kroatien", "Lettland", "Liechtenstein", "Litauen",
    "Luxembourg", "Mazedonien", "Malta", "Moldawien", "Monaco", "Niederlande", "Norwegen", "Österreich", "Polen",
    "Portugal", "Rumänien", "San Marino", "Schweden", "Slowenien", "Slowakai", "Spanien", "Tschechische Republik",
    "Türkei", "Schweiz", "Ukraine", "Ungarn", "Serbien und Montenegro", "Zypern"};
// The order matters: the masks save "10 km" as "10" and find it again by prefix, so "10 km" must
// stand before "100 km" and "20 km" before "200 km".
constexpr const char* kRadii[] = {"(beliebig)", "10 km", "20 km", "50 km", "100 km", "200 km", "alle"};
// TruckscoutSuchmaske::SaveAgent compares the last two texts literally before it sets the seller
// flags, so a change here must be made there too.
constexpr const char* kSellers[] = {"(beliebig)", "Gewerblicher Anbieter", "Privater Anbieter"};
constexpr const char* kColours[] = {"(beliebig)", "Beige",    "Blau",     "Braun",  "Bronze",  "Dunkel Rot",
                                    "Gelb",       "Gold",     "Grau",     "Grau-Schwarz", "Grün", "Hellblau",
                                    "Hellgrau",   "Hellgrün", "Orange",   "Rot",    "Schwarz", "Silber",
                                    "Violett",    "Weiß",     "Sonstige"};
constexpr const char* kMileages[] = {"(beliebig)", "10.000",  "25.000",  "50.000", "75.000",
                                     "100.000",    "200.000", "300.000", "400.000"};
constexpr const char* kAxles[] = {"(beliebig)", "2 Achsen", "3 Achsen", "über 3 Achsen"};
constexpr const char* kPowers[] = {"(beliebig)", "50", "100", "150", "200", "300", "400"};
constexpr const char* kEmissions[] = {"(beliebig)", "Euro1", "Euro2", "Euro3", "Euro4", "Euro5", "keine"};

constexpr const char* kTrailerWeights[] = {"(beliebig)", "0",      "2.800",  "3.500",  "7.500",
                                          "12.000",     "18.000", "26.000", "32.000", "39.000"};

// The last year that gets an entry of its own in the unbroken run; earlier ones are offered only
// in the steps of kOlderYears.
constexpr int kLastYearOfTheRun = 1990;
constexpr const char* kOlderYears[] = {"1985", "1980", "1970", "1940"};

}  // namespace

std::span<const char* const> PriceList() { return kPrices; }
std::span<const char* const> AdAgeList() { return kAdAges; }
std::span<const char* const> CountryList() { return kCountries; }
std::span<const char* const> RadiusList() { return kRadii; }
std::span<const char* const> SellerList() { return kSellers; }
std::span<const char* const> ColourList() { return kColours; }
std::span<const char* const> MileageList() { return kMileages; }
std::span<const char* const> AxleList() { return kAxles; }
std::span<const char* const> PowerList() { return kPowers; }
std::span<const char* const> EmissionList() { return kEmissions; }
std::span<const char* const> TrailerWeightList() { return kTrailerWeights; }

// With a current year of 2008 this gives "(beliebig)", 2008 down to 1990 (19 entries) and the four
// older years, 24 in all. A current year before 1990 drops the run and keeps the rest.
std::vector<std::string> RegistrationYears(const AgentDialogHost& host) {
  std::vector<std::string> years{"(beliebig)"};
  for (int y = host.CurrentYear(); y >= kLastYearOfTheRun; --y) years.push_back(std::to_string(y));
  years.insert(years.end(), std::begin(kOlderYears), std::end(kOlderYears));
  return years;
}

// The host's order is kept; a dialog that wants the makes sorted declares a sorted combo for them,
// as the trailer dialog does.
std::vector<std::string> MakesOf(const AgentDialogHost& host, const char* marketKey) {
  return MakeEntries(host.TruckscoutMakes(marketKey));
}

// The ids name controls of the form, whose texts are read at the moment of the call, so the check
// judges what is on screen and not a stored agent.
std::string RadiusCheck(const AgentForm& form, int radiusId, int postCodeId, int countryId) {
  return TruckscoutRadiusCheckFails(form.Text(radiusId), TrimPostCode(form.Text(postCodeId)), form.Text(countryId))
             ? kTruckscoutRadiusMessage
             : std::string();
}

}  // namespace truckscout
