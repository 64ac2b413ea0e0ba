#include "search/TruckscoutURLCreator.h"

#include "core/Logger.h"
#include "core/MarketHosts.h"
#include "core/Suchparameter.h"
#include "lookup/TruckscoutMakes.h"
#include "search/SearchUrlText.h"
#include "search/URLCreator.h"
#include "search/URL_Helper_Class.h"

using namespace search_url;

namespace {

// ---- vehicle kinds of the five categories with a kind ----
constexpr Code kTruckKinds[] = {
    {"Autokran", "1857"},          {"Betonmischer", "1859"},    {"Fahrgestell", "1862"},
    {"Kipper", "1868"},            {"Kipper 3-Seiten", "1861"}, {"Kipper Abroller", "1855"},
    {"Kipper Absetzer", "1856"},   {"Koffer", "1869"},          {"Kühl-/Iso-/Frischdienstkoffer", "1871"},
    {"Pritsche offen", "1875"},    {"Sonstige", "1883"},        {"Sonstiger Sonderaufbau", "1883"},
    {"Tankaufbau", "1879"},        {"Wechselfahrgestell", "1882"},
};
constexpr Code kTrailerKinds[] = {
    {"Kipper", "1774"},          {"Kipper 3-Seiten", "1769"}, {"Koffer", "1775"},
    {"Kühl-/Iso-/Frischdienstkoffer", "1776"}, {"Pferde Anhänger", "1781"}, {"PKW-Anhänger", "1782"},
    {"Pritsche offen", "1784"},  {"Pritsche/Plane", "1785"},  {"Sonderfahrzeuge", "1788"},
    {"Sonstige", "1788"},        {"Tieflader", "1790"},       {"Verkaufsanhänger", "1791"},
    {"Wechselfahrgestell", "1793"},
};
constexpr Code kSemiTrailerKinds[] = {
    {"Arbeitsbühne", "1829"},    {"Betonmischer", "1830"},    {"Holztransporter", "1835"},
    {"Kipper", "1836"},          {"Koffer", "1838"},          {"Kühl-/Iso-/Frischdienstkoffer", "1839"},
    {"Pritsche offen", "1843"},  {"Pritsche/Plane", "1844"},  {"Siloaufbau", "1845"},
    {"Sonderfahrzeuge", "1853"}, {"Sonstige", "1853"},        {"Tankaufbau", "1846"},
    {"Tieflader", "2177"},       {"Walkingfloor", "1851"},    {"Wechselfahrgestell", "1852"},
};
constexpr Code kTractorKinds[] = {
    {"Schwerlast", "1796"},   {"Gefahrgut", "1795"},   {"Standard SZM", "1798"},
    {"Standart SZM", "1798"}, {"Volumen SZM", "1799"}, {"Sonstige", "1797"},
};
constexpr Code kVanKinds[] = {
    {"Doppelkabine", "2153"},         {"Fahrgestell", "1806"},   {"Kastenwagen", "1810"},
    {"Kastenwagen Hochdach", "1811"}, {"Kipper", "1814"},        {"Koffer", "1815"},
    {"Kombi/Van", "1816"},            {"Kühl-/Iso-/Frischdienst", "1818"}, {"Leichter Lieferwagen", "2147"},
    {"Pick-up", "1820"},              {"Pritschenwagen", "1821"}, {"Sonderaufbau/Branchenlösung", "2150"},
};

constexpr const char* kTruckBase = "/main/search/index?sub-category-ids[]=246&main-category-ids[]=7";
constexpr const char* kTrailerBase = "/main/search/index?main-category-ids[]=7&sub-category-ids[]=241";
constexpr const char* kSemiTrailerBase = "/main/search/index?main-category-ids[]=7&sub-category-ids[]=783";
constexpr const char* kTractorBase = "/main/search/index?main-category-ids[]=7&sub-category-ids[]=252";
constexpr const char* kVanBase = "/main/search/index?main-category-ids[]=7&sub-category-ids[]=249";

// ---- construction machines and buses ----
constexpr Code kMachineBodies[] = {
    {"Arb.bühnen Scheren", "&sub-category-ids[]=133&sub-sub-category-ids[]=2207"},
    {"Arb.bühnen Selbstf.", "&sub-category-ids[]=133&sub-sub-category-ids[]=2210"},
    {"Arb.bühnen Sonstige", "&sub-category-ids[]=133&sub-sub-category-ids[]=2216"},
    {"Arb.bühnen Spezial", "&sub-category-ids[]=133&sub-sub-category-ids[]=2213"},
    {"Baggerlader", "&sub-category-ids[]=105&sub-sub-category-ids[]=1683"},
    {"Kettenbagger", "&sub-category-ids[]=105&sub-sub-category-ids[]=864"},
    {"Minibagger", "&sub-category-ids[]=105&sub-sub-category-ids[]=865"},
    {"Mobilbagger", "&sub-category-ids[]=105&sub-sub-category-ids[]=866"},
    {"Raupen Bagger", "&sub-category-ids[]=105&sub-sub-category-ids[]=867"},
};
constexpr Code kBusBodies[] = {
    {"(beliebig)", "0"}, {"Doppeldecker", "39"}, {"Gelenkbus", "40"}, {"Kleinbus", "41"},  {"Kombibus", "42"},
    {"Reisebus", "43"},  {"Sonstige", "35"},     {"Stadtbus", "44"},  {"Überlandbus", "45"},
};

// ---- shared part ----
constexpr Code kCommonGears[] = {
    {"mechanisch", "mechanical"}, {"Halbautomaten", "semi-automatic"}, {"Vollautomaten", "automatic"},
    {"Sonstige", "other"}};
constexpr Code kCommonEmissions[] = {{"keine", "none"}};
constexpr Code kCommonFuels[] = {{"Benzin", "gasoline"}, {"Diesel", "diesel"}, {"Electric", "electric"}, {"Gas", "gas"}};
constexpr Code kCommonColours[] = {
    {"Blau", "blue"},          {"Beige", "beige"},       {"Braun", "brown"},   {"Bronze", "bronze"},
    {"Dunkel Rot", "dark red"}, {"Gelb", "yellow"},      {"Gold", "gold"},     {"Grau", "grey"},
    {"Grau-Schwarz", "grey-black"}, {"Grün", "green"},   {"Hellblau", "light blue"}, {"Hellgrau", "light grey"},
    {"Orange", "orange"},      {"Rot", "red"},           {"Schwarz", "black"}, {"Silber", "silver"},
    {"Violett", "violet"},     {"Weiß", "white"},        {"Sonstige", "other"},
};
constexpr FlagCode kCommonFlags[] = {
    {&suchparameter::ABS, "&properties[ABS][value]=1"},
    {&suchparameter::Allrad, "&properties[all wheel drive][value]=1"},
    {&suchparameter::Anhaengerkupplung, "&eproperties[trailer coupling][value]=1"},
    {&suchparameter::Klimaanlage, "&properties[air conditioning][value]=1"},
    {&suchparameter::Tempomat, "&properties[cruise control][value]=1"},
    {&suchparameter::Traktionskontrolle, "&properties[traction control][value]=1"},
    {&suchparameter::Unfall, "&properties[had accident][value]=1"},
    {&suchparameter::Bordkueche, "&properties[onboard kitchen][value]=1"},
    {&suchparameter::Hydraulik, "&properties[hydraulics][value]=1"},
    {&suchparameter::Standheizung, "&properties[parking heater][value]=1"},
};

// ---- caravans and motorhomes ----
constexpr Code kCaravanBodies[] = {
    {"(beliebig)", "0"},   {"Alkoven", "219"},         {"Integrierter", "220"},       {"Kastenwagen", "15"},
    {"Sonstige", "35"},    {"Teilintegrierter", "221"}, {"Wohnkabine", "222"},        {"Wohnmobil Pickup", "223"},
    {"Wohnmobil sonstige", "224"}, {"Wohnwagen", "225"},
};
constexpr Code kCaravanColours[] = {
    {"(beliebig)", "0"}, {"Beige", "1"},      {"Blau", "2"},     {"Braun", "3"},    {"Bronze", "4"},
    {"Gelb", "5"},       {"Grau", "6"},       {"Grün", "7"},     {"Hellblau", "8"}, {"Hellgrün", "9"},
    {"Rot", "10"},       {"Schwarz", "11"},   {"Silber", "12"},  {"Violett", "13"}, {"Weiß", "14"},
    {"Orange", "15"},    {"Gold", "16"},      {"Dunkel Rot", "17"}, {"Hellgrau", "18"}, {"Grau-Schwarz", "22"},
};
constexpr Code kCaravanGears[] = {
    {"(beliebig)", "0"}, {"mechanisch", "1"}, {"Halbautomaten", "2"}, {"Vollautomaten", "3"}, {"Sonstige", "5"}};
constexpr Code kCaravanEmissions[] = {
    {"(beliebig)", "0"}, {"EURO 1", "1"}, {"EURO 2", "2"}, {"EURO 3", "3"}, {"EURO 4", "5"}, {"EURO 5", "6"}};
constexpr Code kCaravanFuels[] = {
    {"(beliebig)", "0"}, {"Benzin", "1"}, {"Diesel", "2"}, {"Electric", "3"}, {"Gas", "4"}};
constexpr FlagCode kCaravanFlags[] = {
    {&suchparameter::ABS, "&equi_id=42"},          {&suchparameter::Anhaengerkupplung, "&equi_id=56"},
    {&suchparameter::Bordkueche, "&equi_id=57"},   {&suchparameter::Differentialsperre, "&equi_id=53"},
    {&suchparameter::Standheizung, "&equi_id=48"}, {&suchparameter::Tempomat, "&equi_id=46"},
    {&suchparameter::Toilette, "&equi_id=58"},     {&suchparameter::ESP, "&equi_id=43"},
    {&suchparameter::Unfall, "&accidented=1"},
};
constexpr Code kCaravanAges[] = {
    {"(beliebig)", "0"}, {"1 Tag", "1"}, {"2 Tage", "2"}, {"3 Tage", "3"}, {"4 Tage", "4"},
    {"5 Tage", "5"},     {"6 Tage", "6"}, {"1 Woche", "7"}, {"2 Wochen", "14"},
};

std::string Site() { return "https://" + GetMarketHost(&MarketHosts::truckscout); }

// Appends key + code like AppendCode; a chosen text outside the table is
// named in `unsent` instead.
template <std::size_t N>
void AppendOrName(std::string& url, const char* key, const char* field, const std::string& text,
                  const Code (&table)[N], std::vector<std::string>* unsent) {
  if (const char* code = FindCode(table, text)) {
    url += std::string(key) + code;
  } else if (unsent && text != kAny && !Trimmed(text).empty()) {
    unsent->push_back(std::string(field) + " \"" + text + "\"");
  }
}

bool IsSet(const std::string& text) { return text != kAny && !text.empty(); }

template <std::size_t N>
void AppendFlags(std::string& url, const suchparameter& agent, const FlagCode (&table)[N]) {
  ForEachSetFlag(agent, table, [&url](const char* part) { url += part; });
}

// A category with a vehicle kind: base, kind, shared part.
std::string KindUrl(const TruckscoutURLCreator& creator, const suchparameter& agent, const char* base,
                    const auto& kinds, std::vector<std::string>& unsent) {
  std::string url = Site() + base;
  if (agent.Fahrzeugart != kAny) {
    const char* id = FindCode(kinds, agent.Fahrzeugart);
    url += std::string("&sub-sub-category-ids[]=") + (id ? id : "");
    if (!id && !Trimmed(agent.Fahrzeugart).empty()) unsent.push_back("Fahrzeugart \"" + agent.Fahrzeugart + "\"");
  }
  return url + creator.AppendTruckscoutCommonCriteria(agent, &unsent);
}

// Writes the address and the criteria it could not carry.
void StoreUrl(suchparameter& agent, std::string url, std::vector<std::string> unsent) {
  agent.searchUrl = std::move(url);
  agent.unsentCriteria = std::move(unsent);
}

// "&key=" + value, with `open` for "(beliebig)".
std::string Bound(const char* key, const std::string& value, const char* open) {
  return std::string(key) + (value == kAny ? std::string(open) : Encoded(value));
}

std::string Seats(const char* key, const std::string& text) {
  if (!IsSet(text)) return {};
  return std::string(key) + (text == "> 6" ? std::string("gt6") : Encoded(text));
}

std::string CaravanUrl(const suchparameter& a, const MakeList& makes, const URL_Helper_Class& helper,
                       std::vector<std::string>& unsent) {
  const URLCreator urls;
  std::string url = Site() + "/main/search/index?main-category-ids[]=2357&sub-category-ids[]=249";
  const char* body = FindCode(kCaravanBodies, a.Aufbau);
  url += std::string("&substructure_id=") + (body ? body : "");
  if (!body && !Trimmed(a.Aufbau).empty()) unsent.push_back("Aufbau \"" + a.Aufbau + "\"");
  std::string makeCode;
  const std::string make = Lowered(a.Marke);
  for (const auto& entry : makes)
    if (entry && Lowered(entry->displayName) == make) {
      makeCode = entry->code;
      break;
    }
  url += "&make=" + makeCode;
  url += "&model=" + (a.Model == kAny ? std::string() : Encoded(a.Model));
  const std::string priceFrom = urls.GetPriceFrom(a), priceTo = urls.GetPriceTo(a);
  if (priceFrom != kAny) url += "&pricefrom=" + Encoded(priceFrom);
  if (priceTo != kAny) url += "&priceto=" + Encoded(priceTo);
  url += Bound("&powerfrom=", urls.GetPowerFrom(a), "0");
  url += Bound("&powerto=", urls.GetPowerTo(a), "0");
  const std::string mileageFrom = urls.GetMileageFrom(a), mileageTo = urls.GetMileageTo(a);
  if (mileageFrom != kAny) url += "&mileagefrom=" + Encoded(mileageFrom);
  if (mileageTo != kAny) url += "&mileageto=" + Encoded(mileageTo);
  url += Bound("&yearfrom=", Without(a.EZvon, "."), "0");
  url += Bound("&yearto=", Without(a.EZbis, "."), "0");
  url += Bound("&totweightfrom=", Without(a.GesammtGewichtvon, "."), "-1");
  url += Bound("&totweightto=", Without(a.GesammtGewichtbis, "."), "-1");
  if (!a.PLZ.empty() && a.PLZUmkreis != kAny && a.PLZUmkreis != "alle")
    url += "&radius=" + Encoded(a.PLZUmkreis) + "&zip=" + Encoded(a.PLZ);
  url += a.Nettpreis == 1 ? "&price_type=1" : "&price_type=2";
  url += "&sort=dateofinsertion";
  url += helper.GetCountryParameter(a.Land);
  AppendOrName(url, "&color_id=", "Farbe", a.Farbe, kCaravanColours, &unsent);
  AppendOrName(url, "&gearingtype_id=", "Getriebe", a.Getriebe, kCaravanGears, &unsent);
  AppendOrName(url, "&catalysator_id=", "Schadstoffklasse", a.Schadstoffklasse, kCaravanEmissions, &unsent);
  AppendOrName(url, "&fuel_id=", "Kraftstoff", a.Kraftstoff, kCaravanFuels, &unsent);
  AppendFlags(url, a, kCaravanFlags);
  url += Seats("&seats=", a.Sitzebis);
  url += Seats("&beds=", a.pairBond1Bis);
  if (a.NurPrivat == 1) url += "&vendortype=b";
  else if (a.Firmenfahrzeuge == 1) url += "&vendortype=p";
  AppendCode(url, "&age=", a.AlterderAnzeige, kCaravanAges);
  url += "&language=ger&vehicleTypeId=10";
  return url;
}

}  // namespace

std::string TruckscoutURLCreator::AppendTruckscoutCommonCriteria(const suchparameter& a,
                                                                 std::vector<std::string>* unsent) const {
  std::string s;
  const auto add = [&s](const char* key, const std::string& value) {
    if (IsSet(value)) s += std::string(key) + Encoded(value);
  };
  const auto addNumber = [&add](const char* key, const std::string& value) {
    add(key, IsSet(value) ? Without(value, ".") : value);
  };
  add("&manufacturers[]=", a.Marke);
  add("&models[]=", a.Model);
  addNumber("&price-from=", a.Preisvon);
  addNumber("&price-to=", a.Preisbis);
  addNumber("&properties[mileage][value from]=", a.kmvon);
  addNumber("&properties[mileage][value to]=", a.kmbis);
  addNumber("&properties[year of first registration][value from]=", a.EZvon);
  addNumber("&properties[year of first registration][value to]=", a.EZbis);
  addNumber("&properties[overall weight][value from]=", a.GesammtGewichtvon);
  addNumber("&properties[overall weight][value to]=", a.GesammtGewichtbis);
  add("&properties[power][value from]=", a.kwvon);
  add("&properties[power][value to]=", a.kwbis);
  AppendOrName(s, "&properties[gearing type][value]=", "Getriebe", a.Getriebe, kCommonGears, unsent);
  AppendOrName(s, "&properties[emission class][value]=", "Schadstoffklasse", a.Schadstoffklasse, kCommonEmissions,
               unsent);
  AppendOrName(s, "&properties[fuel type][value]=", "Kraftstoff", a.Kraftstoff, kCommonFuels, unsent);
  AppendOrName(s, "&properties[color][value]=", "Farbe", a.Farbe, kCommonColours, unsent);
  AppendFlags(s, a, kCommonFlags);
  return s;
}

std::vector<std::string> TruckscoutURLCreator::SearchedFields(std::string_view marketKey) {
  // What AppendTruckscoutCommonCriteria reads, in its order.
  static const char* const kCommon[] = {
      "Marke", "Model", "Preisvon", "Preisbis", "kmvon", "kmbis", "EZvon", "EZbis", "GesammtGewichtvon",
      "GesammtGewichtbis", "kwvon", "kwbis", "Getriebe", "Schadstoffklasse", "Kraftstoff", "Farbe", "ABS", "Allrad",
      "Anhaengerkupplung", "Klimaanlage", "Tempomat", "Traktionskontrolle", "Unfall", "Bordkueche", "Hydraulik",
      "Standheizung"};
  const auto common = [](const char* extra) {
    std::vector<std::string> fields{extra};
    fields.insert(fields.end(), std::begin(kCommon), std::end(kCommon));
    return fields;
  };
  for (std::string_view kindKey : {"AutoScout24 (LKW)", "AutoScout24 (Anhänger)", "AutoScout24 (Auflieger)",
                                   "AutoScout24 (SZM)", "AutoScout24 (Transporter)"})
    if (marketKey == kindKey) return common("Fahrzeugart");
  if (marketKey == "AutoScout24 (Baumaschinen)") return common("Aufbau");
  if (marketKey == "AutoScout24 (Busse)") return {"Aufbau"};
  return {};
}

void TruckscoutURLCreator::CreateTruckscoutwohnUrl(suchparameter& agent, const MakeList& caravanMakes,
                                                   const URL_Helper_Class& helper) const {
  GuardUrlBuild("TamaroDlg::CreateTruckscoutwohnUrl",
                [&] {
                  std::vector<std::string> unsent;
                  std::string url = CaravanUrl(agent, caravanMakes, helper, unsent);
                  StoreUrl(agent, std::move(url), std::move(unsent));
                });
}

void TruckscoutURLCreator::CreateTruckscoutBusseUrl(suchparameter& agent) const {
  GuardUrlBuild("TamaroDlg::CreateTruckscoutBusseUrl", [&] {
    std::string url = Site() + "/List?vehicleTypeId=6&";
    std::vector<std::string> unsent;
    AppendOrName(url, "substructure_id=", "Aufbau", agent.Aufbau, kBusBodies, &unsent);
    StoreUrl(agent, std::move(url), std::move(unsent));
  });
}

void TruckscoutURLCreator::CreateTruckscoutLkwUrl(suchparameter& agent) const {
  GuardUrlBuild("TamaroDlg::CreateTruckscoutLkwUrl",
                [&] {
                  std::vector<std::string> unsent;
                  std::string url = KindUrl(*this, agent, kTruckBase, kTruckKinds, unsent);
                  StoreUrl(agent, std::move(url), std::move(unsent));
                });
}

void TruckscoutURLCreator::CreateTruckscoutAnhaengerUrl(suchparameter& agent) const {
  GuardUrlBuild("TamaroDlg::CreateTruckscoutAnhaengerUrl",
                [&] {
                  std::vector<std::string> unsent;
                  std::string url = KindUrl(*this, agent, kTrailerBase, kTrailerKinds, unsent);
                  StoreUrl(agent, std::move(url), std::move(unsent));
                });
}

void TruckscoutURLCreator::CreateTruckscoutAufliegerUrl(suchparameter& agent) const {
  GuardUrlBuild("TamaroDlg::CreateTruckscoutAufliegerUrl",
                [&] {
                  std::vector<std::string> unsent;
                  std::string url = KindUrl(*this, agent, kSemiTrailerBase, kSemiTrailerKinds, unsent);
                  StoreUrl(agent, std::move(url), std::move(unsent));
                });
}

void TruckscoutURLCreator::CreateTruckscoutSattelzugmaschineUrl(suchparameter& agent) const {
  GuardUrlBuild("TamaroDlg::CreateTruckscoutSattelzugmaschineUrl",
                [&] {
                  std::vector<std::string> unsent;
                  std::string url = KindUrl(*this, agent, kTractorBase, kTractorKinds, unsent);
                  StoreUrl(agent, std::move(url), std::move(unsent));
                });
}

void TruckscoutURLCreator::CreateTruckscoutTransporterUrl(suchparameter& agent) const {
  GuardUrlBuild("TamaroDlg::CreateTruckscoutTransporterUrl",
                [&] {
                  std::vector<std::string> unsent;
                  std::string url = KindUrl(*this, agent, kVanBase, kVanKinds, unsent);
                  StoreUrl(agent, std::move(url), std::move(unsent));
                });
}

void TruckscoutURLCreator::CreateTruckscoutBaumaschinenUrl(suchparameter& agent) const {
  GuardUrlBuild("TamaroDlg::CreateTruckscoutBaumaschinenUrl", [&] {
    std::string url = Site() + "/main/search/index?main-category-ids[]=8";
    std::vector<std::string> unsent;
    AppendOrName(url, "", "Aufbau", Trimmed(agent.Aufbau), kMachineBodies, &unsent);
    url += AppendTruckscoutCommonCriteria(agent, &unsent) + "&language=ger&vehicleTypeId=7";
    StoreUrl(agent, std::move(url), std::move(unsent));
  });
}

void ReportUnsentCriteria(suchparameter& agent) {
  if (agent.unsentCriteria.empty()) return;
  std::string list;
  for (const std::string& c : agent.unsentCriteria) list += (list.empty() ? "" : ", ") + c;
  TheLogger().Log("Suchkriterien nicht übertragbar für " + agent.Agentname + " (" + agent.Boerse + "): " + list);
  agent.SetTotalsText("Nicht übertragbar, daher ohne diese Einschränkung gesucht: " + list);
}

const MakeList& TruckscoutCaravanMakes() {
  static const MakeList makes = [] {
    MakeList list;
    ArrayFueller_TR_WOHN().FillMakes(&list);
    return list;
  }();
  return makes;
}
