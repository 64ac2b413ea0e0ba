/*
 * Turns an agent's criteria into a CaraWorld address made of path segments. Each address starts
 * with the host, kind, make and model, continues with the criteria both kinds share, and for
 * motorhomes ends with further segments such as seats, power and fuel. The helpers return an empty
 * string for an unset criterion, so results can be joined without checks. The finished address is
 * stored in the agent in one step at the end.
 */
#include "search/CaraworldURLCreator.h"

#include "core/MarketHosts.h"
#include "core/Suchparameter.h"
#include "search/SearchUrlText.h"

using namespace search_url;

namespace {

// These agent flags are reused: here ABS, ASR, ESP and BSS hold the chosen bed layouts, not safety
// equipment.
constexpr FlagCode kBeds[] = {
    {&suchparameter::ABS, "einzelbetten"},
    {&suchparameter::ASR, "doppel-franz-bett"},
    {&suchparameter::ESP, "alkoven-hubbett"},
    {&suchparameter::BSS, "etagenbetten"},
};
constexpr FlagCode kBodies[] = {
    {&suchparameter::Platzhalter1, "alkoven"},      {&suchparameter::Platzhalter2, "teilintegriert"},
    {&suchparameter::Platzhalter3, "integriert"},   {&suchparameter::Platzhalter4, "kastenwagen"},
    {&suchparameter::Platzhalter5, "sondermobil"},
};
// Each code is a whole path segment with its leading slash, so it is appended directly.
constexpr Code kFuels[] = {{"Autogas (LPG)", "/kraftstoff/autogas-lpg"},
                           {"Benzin", "/kraftstoff/benzin"},
                           {"Diesel", "/kraftstoff/diesel"},
                           {"Sonstige", "/kraftstoff/sonstige"}};
constexpr Code kGears[] = {{"Automatikgetriebe", "/getriebe/automatikgetriebe"},
                           {"Halbautomatik", "/getriebe/halbautomatik"},
                           {"manuelle Schaltung", "/getriebe/manuelle-schaltung"}};

bool IsSet(const std::string& criterion) { return criterion != kAny && !criterion.empty(); }

// The bound without its unit (or dots), trimmed, and encoded; without a unit
// the bound as stored.
std::string Cleaned(const std::string& bound, const char* unit) {
  // A null unit means the bound is encoded exactly as stored, without trimming; registration dates
  // use this.
  return Encoded(unit ? Trimmed(Without(bound, unit)) : bound);
}

// "/name/from%7Cto" when a bound is set, "*" for the open one.
std::string Range(const char* name, const std::string& from, const std::string& to, const char* unit) {
  // One set bound is enough to write the segment. A price from "10.000" with no upper bound gives
  // "/preis:vk-brutto/10000%7C*".
  if (!IsSet(from) && !IsSet(to)) return {};
  return std::string("/") + name + "/" + (IsSet(from) ? Cleaned(from, unit) : std::string("*")) + "%7C" +
         (IsSet(to) ? Cleaned(to, unit) : std::string("*"));
}

// "/name/" and every set flag's value, joined by "%7C"; nothing when none is set.
template <std::size_t N>
std::string FlagList(const char* name, const suchparameter& agent, const FlagCode (&table)[N]) {
  std::string values;
  // The separator goes before each value except the first, recognised by the still empty string,
  // so none is left at the end.
  ForEachSetFlag(agent, table, [&values](const char* value) { values += (values.empty() ? "" : "%7C") + std::string(value); });
  return values.empty() ? std::string() : std::string("/") + name + "/" + values;
}

// Start of both kinds: the kind's path, make and model.
std::string Base(const suchparameter& agent, const char* kindPath) {
  std::string url = "http://" + GetMarketHost(&MarketHosts::caraworld) + kindPath;
  // Make and model are tested separately; each adds its segment only when set.
  if (IsSet(agent.Marke)) url += "/" + Encoded(agent.Marke);
  if (IsSet(agent.Model)) url += "/" + Encoded(agent.Model);
  return url;
}

}  // namespace

std::string CaraworldURLCreator::AppendCommonCriteria(const suchparameter& a) const {
  std::string s = Range("preis:vk-brutto", a.Preisvon, a.Preisbis, ".");
  // Berths have only a lower bound, so the upper side is always "*": "4" gives
  // "/schlafplaetze/4%7C*".
  if (IsSet(a.pairBond1Von)) s += "/schlafplaetze/" + Encoded(a.pairBond1Von) + "%7C*";
  s += Range("erstzulassung", a.EZvon, a.EZbis, nullptr);
  s += Range("gewichte:gesamtmasse", a.GesammtGewichtvon, a.GesammtGewichtbis, "kg");
  s += Range("dimensionen:laenge-cm", a.pairBond3Von, a.pairBond3Bis, "cm");
  if (IsSet(a.Variante2)) s += "/gewichte:zuladung/" + Cleaned(a.Variante2, "kg") + "%7C*";
  // Only one seller segment is written, and private wins if both flags are set. The two offer
  // kinds below are independent and can both appear.
  if (a.NurPrivat == 1) s += "/anbieter/privat";
  else if (a.NurHaendler == 1) s += "/anbieter/haendler";
  if (a.Gebrauchtanzeigen == 1) s += "/fahrzeugart/gebrauchtfahrzeug";
  if (a.Neufahrzeug == 1) s += "/fahrzeugart/neufahrzeug";
  s += FlagList("betten", a, kBeds);
  return s;
}

void CaraworldURLCreator::CreateWohnwagenUrl(suchparameter& agent) const {
  GuardUrlBuild("CaraworldURLCreator::CreateWohnwagenUrl",
                [&] { agent.searchUrl = Base(agent, "/wohnwagen") + AppendCommonCriteria(agent); });
}

void CaraworldURLCreator::CreateReisemobilUrl(suchparameter& a) const {
  GuardUrlBuild("CaraworldURLCreator::CreateReisemobilUrl", [&] {
    std::string url = Base(a, "/Wohnmobile") + AppendCommonCriteria(a);
    if (IsSet(a.Sitzebis)) url += "/sitze-mit-gurt/" + Encoded(a.Sitzebis) + "%7C*";
    url += Range("leistung:kw", a.kwvon, a.kwbis, "kW");
    url += Range("km-stand", a.kmvon, a.kmbis, ".");
    url += Range("dimensionen:hoehe-cm", a.pairBond2Von, a.pairBond2Bis, "cm");
    // FindCode gives null for an unset or unknown text, and the segment is then left out.
    if (const char* fuel = FindCode(kFuels, a.Kraftstoff)) url += fuel;
    if (const char* gear = FindCode(kGears, a.Getriebe)) url += gear;
    url += FlagList("aufbauart", a, kBodies);
    a.searchUrl = std::move(url);
  });
}
