/*
 * Turns a stored search into the query URL of the classified-ad market, for cars, motorbikes or
 * motorhomes. The kind picks the path, the lookup tables and the parameters that are sent; the
 * fields are then appended one after another, each through a helper that encodes the text, strips
 * it or looks it up. CreateAutoanzeigenUrl is the entry that stores the result in the search
 * itself, while AutoanzeigenSearchUrl only returns it. The make list comes from the caller.
 */
#include "search/AutoanzeigenSearchUrl.h"

#include "core/MarketHosts.h"
#include "core/Suchparameter.h"
#include "platform/Cp1252.h"
#include "search/SearchUrlText.h"

using namespace search_url;

namespace {

// Unlike the other tables, these codes hold the whole parameter, name included, and "(beliebig)"
// is an entry of its own. A country outside the table therefore adds nothing to the URL.
constexpr Code kCountries[] = {
    {"(beliebig)", "&country=Alle"}, {"Deutschland", "&country=DE"}, {"Österreich", "&country=AT"},
    {"Schweiz", "&country=CH"},
};
// The site is given days, so weeks are converted: "2 Wochen" sends 14.
constexpr Code kAdAges[] = {
    {"1 Tag", "1"}, {"2 Tage", "2"}, {"5 Tage", "5"}, {"7 Tage", "7"}, {"2 Wochen", "14"}, {"4 Wochen", "28"},
};
constexpr Code kMotorbikePower[] = {
    {"über 20", "21"}, {"über 25", "26"}, {"über 35", "35"}, {"über 44", "45"},
    {"über 55", "56"}, {"über 66", "66"}, {"über 85", "86"},
};
constexpr Code kDisplacement[] = {
    {"über 50", "51"},   {"über 80", "81"},   {"über 125", "126"},   {"über 250", "250"},   {"über 500", "500"},
    {"über 650", "651"}, {"über 750", "751"}, {"über 1000", "1001"}, {"über 1500", "1501"},
};
// The codes spell umlauts out ("Zubehör" becomes "Zubehoer") and TablePart appends them without
// encoding, so a new code must already be fit for a URL.
constexpr Code kCarBodies[] = {
    {"Cabrio/Roadster", "Cabrio/Roadster"},
    {"Ersatzteile/Zubehör", "Ersatzteile/Zubehoer"},
    {"Geländewagen/Pickup", "Gelaendewagen/Pickup"},
    {"Kombi", "Kombi"},
    {"Kompakt", "Kompakt"},
    {"Limousine", "Limousine"},
    {"PKW-Anhänger", "PKW-Anhaenger"},
    {"Sportwagen/Coupe", "Sportwagen/Coupe"},
    {"Van/Kleinbus", "Van/Kleinbus"},
    {"andere", "andere"},
};

using S = suchparameter;
// Used for motorhomes as well as cars. Platzhalter1 carries the firstHand choice, here and in the
// motorbike table.
constexpr FlagCode kCarFlags[] = {
    {&S::Automatik, "automaticTransmission"}, {&S::Schiebedach, "slidingRoof"},
    {&S::Klimaanlage, "airCondition"},        {&S::Lederausstattung, "leather"},
    {&S::Allrad, "fourWheelDrive"},           {&S::Navigationssystem, "navigationSystem"},
    {&S::Wegfahrsperre, "antiTheftDevice"},   {&S::Neufahrzeug, "new"},
    {&S::Jahreswagen, "employeesVehicle"},    {&S::Platzhalter1, "firstHand"},
    {&S::Unfall, "accidentVehicle"},          {&S::Mwst_ausweisbar, "vatAccountable"},
    {&S::NurHaendler, "commercial"},          {&S::NurPrivat, "commercial_not"},
    {&S::Metallic, "colorMetallic"},          {&S::ABS, "abs"},
    {&S::ESP, "stabilityControl"},
};
constexpr FlagCode kMotorbikeFlags[] = {
    {&S::Metallic, "colorMetallic"},        {&S::ABS, "abs"},
    {&S::Automatik, "automaticTransmission"}, {&S::Elektrostarter, "electricalStarter"},
    {&S::Kickstarter, "kickStarter"},       {&S::Katalysator, "catalyticConverter"},
    {&S::Neufahrzeug, "new"},               {&S::Vorfuehrwagen, "demonstrationVehicle"},
    {&S::Unfall, "accidentVehicle"},        {&S::Platzhalter1, "firstHand"},
    {&S::Scheckheftgepflegt, "checkCare"},  {&S::Gebrauchtwagengarantie, "warranty"},
    {&S::Oldtimer, "oldtimer"},             {&S::Mwst_ausweisbar, "vatAccountable"},
    {&S::NurHaendler, "commercial"},        {&S::NurPrivat, "commercial_not"},
};

// The text up to its first blank ("100 km" gives "100").
std::string FirstWord(const std::string& text) { return text.substr(0, text.find(' ')); }

// key + "Alle" for "(beliebig)", else key + the value as `convert` gives it.
template <typename Convert>
std::string Part(const char* key, const std::string& value, Convert&& convert) {
  // The test for "(beliebig)" comes first, so the converter never sees that text. With NoDots,
  // "10.000" under "&price_leq=" gives "&price_leq=10000".
  return std::string(key) + (value == kAny ? std::string("Alle") : convert(value));
}
std::string Stored(const std::string& value) { return Encoded(value); }
std::string NoDots(const std::string& value) { return Encoded(Without(value, ".")); }
std::string UpToBlank(const std::string& value) { return Encoded(FirstWord(value)); }

// key + the table's code, "Alle" for "(beliebig)"; nothing for a value
// outside the table.
template <std::size_t N>
std::string TablePart(const char* key, const std::string& value, const Code (&table)[N]) {
  // An unknown value drops the parameter with its key, instead of sending the key with an empty
  // value.
  if (value == kAny) return std::string(key) + "Alle";
  const char* code = FindCode(table, value);
  return code ? std::string(key) + code : std::string();
}

// Both names are upper-cased by the Windows-1252 rules, so case does not matter, umlauts included.
// Null entries are skipped and the first match wins. Blanks in its code become "+", and the code
// is not encoded further. Without a match the result is empty, and the URL carries a bare
// "&make=".
std::string MakeCode(const std::string& make, const MakeList& makes) {
  const std::string wanted = cp1252::Upper(make);
  for (const auto& entry : makes)
    if (entry && cp1252::Upper(entry->displayName) == wanted) return Replaced(entry->code, " ", "+");
  return {};
}

// Each path already contains the "?" and its first parameter, which is why everything appended
// later starts with "&".
const char* KindPath(AutoanzeigenKind kind) {
  switch (kind) {
    case AutoanzeigenKind::Pkw: return "/isa/autoanzeigen/c_searchCar?category=1";
    case AutoanzeigenKind::Motorrad: return "/isa/autoanzeigen/b_searchBike?reserved=1&category=7";
    case AutoanzeigenKind::Wohn: return "/isa/autoanzeigen/v_searchCaravan?reserved=1&category=5";
  }
  return "";
}

// A label for GuardUrlBuild only; it does not enter the URL.
const char* KindPlace(AutoanzeigenKind kind) {
  switch (kind) {
    case AutoanzeigenKind::Pkw: return "TamaroDlg::CreateAutoanzeigenPkwUrl";
    case AutoanzeigenKind::Motorrad: return "TamaroDlg::CreateAutoanzeigenMotorradUrl";
    case AutoanzeigenKind::Wohn: return "TamaroDlg::CreateAutoanzeigenWohnUrl";
  }
  return "";
}

}  // namespace

// Pkw leaves the switch for the final return, so a value outside the enum gets the car list too.
const MakeList& AutoanzeigenMakeLists::For(AutoanzeigenKind kind) const {
  switch (kind) {
    case AutoanzeigenKind::Motorrad: return motorbikes;
    case AutoanzeigenKind::Wohn: return motorhomes;
    case AutoanzeigenKind::Pkw: break;
  }
  return cars;
}

// One shared object, created on the first call and handed out by a reference that can be written
// through.
AutoanzeigenMakeLists& TheAutoanzeigenMakeLists() {
  static AutoanzeigenMakeLists lists;
  return lists;
}

std::string AutoanzeigenSearchUrl(const suchparameter& a, AutoanzeigenKind kind, const MakeList& makes) {
  const bool car = kind == AutoanzeigenKind::Pkw;
  const bool bike = kind == AutoanzeigenKind::Motorrad;
  std::string url = "http://" + GetMarketHost(&MarketHosts::autoanzeigen) + KindPath(kind);
  url += "&make=" + MakeCode(a.Marke, makes);
  url += "&model_ilike=" + Encoded(a.Model);
  url += "&zipcode=" + Encoded(a.PLZ);
  // Two fields do not use "Alle" for "(beliebig)": the perimeter sends 0 and the lower price -1. A
  // chosen perimeter such as "100 km" sends 100.
  url += "&perimeter=" + (a.PLZUmkreis == kAny ? std::string("0") : UpToBlank(a.PLZUmkreis));
  if (car) url += "&city=";
  if (const char* country = FindCode(kCountries, a.Land)) url += country;
  url += "&price_geq=" + (a.Preisvon == kAny ? std::string("-1") : NoDots(a.Preisvon));
  url += Part("&price_leq=", a.Preisbis, NoDots);
  url += Part("&kilometres_geq=", a.kmvon, NoDots);
  url += Part("&kilometres_leq=", a.kmbis, NoDots);
  url += Part("&firstRegistration_geq=", a.EZvon, Stored);
  url += Part("&firstRegistration_leq=", a.EZbis, Stored);
  // Only the lower bound of a motorbike's power goes through a table, as its choices read "über
  // 20"; the upper bound is cut at the blank for every kind.
  url += bike ? TablePart("&enginePerformance_geq=", a.kwvon, kMotorbikePower)
              : Part("&enginePerformance_geq=", a.kwvon, UpToBlank);
  url += Part("&enginePerformance_leq=", a.kwbis, UpToBlank);
  if (bike) {
    url += TablePart("&displacement_geq=", a.Hubvon, kDisplacement);
    url += Part("&displacement_leq=", a.Hubbis, Stored);
  }
  // Car bodies need the table's spelling, and one missing from it sends no parameter; the other
  // kinds send the stored category, encoded.
  url += car ? TablePart("&constructionType=", a.Kategorie, kCarBodies) : Part("&constructionType=", a.Kategorie, Stored);
  if (bike) url += Part("&driveType=", a.Getriebe, Stored);
  url += Part("&fuelType=", a.Kraftstoff, Stored);
  if (!bike) url += Part("&doors=", a.Tuerenbis, Stored);
  url += Part("&color_ilike=", a.Farbe, Stored);
  url += TablePart("&ageInDays=", a.AlterderAnzeige, kAdAges);
  // Appends to url by reference and writes only "=true"; no "=false" is ever sent.
  auto flag = [&url](const char* key) { url += std::string("&") + key + "=true"; };
  if (bike) ForEachSetFlag(a, kMotorbikeFlags, flag);
  else ForEachSetFlag(a, kCarFlags, flag);
  url += "&sortOrder=price&adsPerPage=100";
  return url;
}

void CreateAutoanzeigenUrl(suchparameter& agent, AutoanzeigenKind kind, const MakeList& makes) {
  // The field is assigned only after the whole URL is built, so an exception on the way leaves the
  // former searchUrl in place.
  GuardUrlBuild(KindPlace(kind), [&] { agent.searchUrl = AutoanzeigenSearchUrl(agent, kind, makes); });
}
