// The AutoScout24 search addresses: cars (result list "/lst/" with the make
// and model as path) and motorbikes (result list "/ergebnisse" with the
// make and model keys of the lookup records), and the criterion getters that
// the car, Mobile and TruckScout24 builders share.
#include <string>
#include <vector>

#include "core/MarketHosts.h"
#include "core/Suchparameter.h"
#include "lookup/LookupData.h"
#include "search/URLCreator.h"

using namespace search_url;

namespace {

// ---- cars ------------------------------------------------------------------------

constexpr Code kCarPowers[] = {
    {"44 (60 PS)", "44"},   {"55 (75 PS)", "55"},   {"66 (90 PS)", "66"},   {"81 (110 PS)", "81"},
    {"92 (125 PS)", "92"},  {"110 (150 PS)", "110"}, {"147 (200 PS)", "147"}, {"184 (250 PS)", "184"},
    {"220 (300 PS)", "220"}, {"257 (350 PS)", "257"},
};
constexpr Code kCarFuels[] = {
    {"Benzin", "B"}, {"Diesel", "D"}, {"Elektro", "E"}, {"Gas", "G"}, {"Ethanol", "M"}, {"Wasserstoff", "H"},
    {"Hybrid (alle)", "2,3"}, {"Hybrid (Elektro/Diesel)", "3"}, {"Hybrid (Elektro/Benzin)", "2"},
};
// Keys of the body parameter. They follow no order here, so a new text needs its own key from the
// marketplace rather than the next free number.
constexpr Code kCarBodies[] = {
    {"Kleinwagen", "1"}, {"Limousine", "6"}, {"Van/Kleinbus", "12"}, {"Cabrio", "2"},     {"Coupe", "3"},
    {"SUV/Geländewagen", "4"}, {"Kombi", "5"}, {"Transporter", "13"}, {"Sonstige", "7"},
};
// One choice fixes both ends of the door range, so each code is a complete pair of parameters and
// goes through AppendPart, which adds no name of its own.
constexpr Code kCarDoors[] = {
    {"2/3", "&doorfrom=2&doorto=3"}, {"4/5", "&doorfrom=4&doorto=5"}, {"6/7", "&doorfrom=6&doorto=7"}};
// Looked for anywhere in the colour text, in this order.
constexpr Code kCarColours[] = {
    {"schwarz", "11"}, {"beige", "1"},   {"blau", "2"},   {"braun", "3"},    {"bronze", "4"},
    {"gelb", "5"},     {"gold", "16"},   {"grau", "6"},   {"grün", "7"},     {"orange", "15"},
    {"rot", "10"},     {"silber", "12"}, {"violett", "13"}, {"weiß", "14"},
};
constexpr Code kCarGears[] = {{"Automatik", "&gear=A"}, {"Schaltgetriebe", "&gear=M"}};
// Bare values: BuildCarUrl supplies the "&offer=" in front. The motorbike search has its own
// table, kMotoOffers, with other texts and partly other letters, so the two can't be swapped.
constexpr Code kCarOffers[] = {
    {"Gebrauchtwagen", "U"}, {"Jahreswagen", "J"}, {"Neuwagen", "N"}, {"Oldtimer", "O"}, {"Vorführwagen", "D"}};
// The codes are whole parameters. "Auch anzeigen" sends the union A,N,U, and the other two choices
// split that set into A alone and N,U.
constexpr Code kDamaged[] = {
    {"Auch anzeigen", "&ustate=A,N,U"}, {"Nur anzeigen", "&ustate=A"}, {"Nicht anzeigen", "&ustate=N,U"}};
// The code is the age in days, so "1 Woche" becomes 7 and "2 Wochen" becomes 14. Both the car and
// the motorbike builder read this table, so a change here affects both addresses.
constexpr Code kAdAges[] = {
    {"1 Tag", "1"}, {"2 Tage", "2"}, {"3 Tage", "3"}, {"4 Tage", "4"},
    {"5 Tage", "5"}, {"6 Tage", "6"}, {"1 Woche", "7"}, {"2 Wochen", "14"},
};
// Bare country values for "&cy=". Some are easy to mix up: "E" is Spanien while "ES" is Estland.
// The motorbike table kMotoCountries is built differently and holds whole parameters.
constexpr Code kCarCountries[] = {
    {"Belgien", "B"},   {"Deutschland", "D"}, {"England", "UK"},   {"Frankreich", "F"}, {"Italien", "I"},
    {"Kroatien", "HK"}, {"Luxemburg", "L"},   {"Niederlande", "NL"}, {"Polen", "PL"},   {"Russland", "RU"},
    {"Schweden", "S"},  {"Slowenien", "SL"},  {"Spanien", "E"},    {"Estland", "ES"},   {"Letland", "LV"},
    {"Österreich", "A"},
};
// Compared with the lower-cased emission class; "euro 6" has no code.
constexpr Code kCarEmissions[] = {
    {"euro 5", "5"}, {"euro 4", "4"}, {"euro 3", "3"}, {"euro 2", "2"}, {"euro 1", "1"}};
// Looked up with the sticker text as the agent stores it, without the lower-casing that the
// emission class gets before its lookup.
constexpr Code kStickers[] = {{"Grün", "4"}, {"Gelb", "3"}, {"Rot", "2"}, {"keine", "1"}};

// The marketplace's equipment keys, in the order they are sent. CD and radio
// share one key.
constexpr FlagCode kCarEquipment[] = {
    {&suchparameter::ABS, "1"},
    {&suchparameter::HasAbstandstempomat, "133"},
    {&suchparameter::Airbag, "2"},
    {&suchparameter::Beifahrerairbag, "3"},
    {&suchparameter::Seitenairbags, "32"},
    {&suchparameter::Alarmanlage, "18"},
    {&suchparameter::Allrad, "11"},
    {&suchparameter::Alufelgen, "15"},
    {&suchparameter::Anhaengerkupplung, "20"},
    {&suchparameter::HasArmlehne, "134"},
    {&suchparameter::Behindertengerecht, "36"},
    {&suchparameter::HasBeheizbareFrontscheibe, "135"},
    {&suchparameter::HasBeheizbaresLenkrad, "136"},
    {&suchparameter::HasBerganfahrassistent, "137"},
    {&suchparameter::Bluetooth, "122"},
    {&suchparameter::Bordcomputer, "41"},
    {&suchparameter::CD, "10"},
    {&suchparameter::HasDabRadio, "138"},
    {&suchparameter::Dachtraeger, "27"},
    {&suchparameter::ESP, "42"},
    {&suchparameter::ParkDistanceControl, "40"},
    {&suchparameter::hasEinparkhilfeSensorVorne, "128"},
    {&suchparameter::HasEinparkhilfeSensorHinten, "129"},
    {&suchparameter::HasEinparkhilfeKamera, "130"},
    {&suchparameter::HasEinparkhilfeSelbstlenkend, "131"},
    {&suchparameter::Elek_Fenster, "13"},
    {&suchparameter::ElekSpiegel, "121"},
    {&suchparameter::Elek_Sitze, "16"},
    {&suchparameter::HasElektHeckklappe, "139"},
    {&suchparameter::HandsFree, "124"},
    {&suchparameter::isHeadUpDisplay, "123"},
    {&suchparameter::Isofix, "125"},
    {&suchparameter::Klimaanlage, "5"},
    {&suchparameter::Klimaautomatik, "30"},
    {&suchparameter::BendingLights, "118"},
    {&suchparameter::HasLEDHeadlights, "140"},
    {&suchparameter::HasLedTagfahrlicht, "141"},
    {&suchparameter::HasLederlenkrad, "142"},
    {&suchparameter::LightSensor, "126"},
    {&suchparameter::HasLordosenstuetze, "143"},
    {&suchparameter::Luftfederung, "144"},
    {&suchparameter::MP3, "43"},
    {&suchparameter::HasMassagesitze, "145"},
    {&suchparameter::MultifunctionWheel, "114"},
    {&suchparameter::HasMuedigkeitswarnsystem, "146"},
    {&suchparameter::HasNachtsichtsassistent, "147"},
    {&suchparameter::Navigationssystem, "23"},
    {&suchparameter::Nebelscheinwerfer, "19"},
    {&suchparameter::HasNotbremsassistent, "148"},
    {&suchparameter::HasNotrufsystem, "149"},
    {&suchparameter::PanoramicGlassRoof, "50"},
    {&suchparameter::Radio, "10"},
    {&suchparameter::Rainsensor, "127"},
    {&suchparameter::HasReifendruckkontrollsystem, "150"},
    {&suchparameter::HasSchaltwippen, "151"},
    {&suchparameter::Schiebedach, "4"},
    {&suchparameter::Schiebetuer, "152"},
    {&suchparameter::HasSchluesseloseZentralverriegerlung, "153"},
    {&suchparameter::Servolenkung, "12"},
    {&suchparameter::HasVentilatedSeats, "154"},
    {&suchparameter::Sitzheizung, "34"},
    {&suchparameter::SkiBag, "119"},
    {&suchparameter::HasSoundsystem, "155"},
    {&suchparameter::SportPackage, "112"},
    {&suchparameter::PerformaceHandlingSystem, "116"},
    {&suchparameter::Sportsitze, "117"},
    {&suchparameter::HasSprachsteuerung, "156"},
    {&suchparameter::HasLaneDepatureWarning, "157"},
    {&suchparameter::Standheizung, "52"},
    {&suchparameter::StartStop, "113"},
    {&suchparameter::TV, "160"},
    {&suchparameter::DaytimeRunningLights, "115"},
    {&suchparameter::Tempomat, "38"},
    {&suchparameter::HasTotwinkelAssistent, "158"},
    {&suchparameter::HasTouchscreen, "159"},
    {&suchparameter::Traktionskontrolle, "31"},
    {&suchparameter::HasUsb, "161"},
    {&suchparameter::HasVerkehrszeichenerkennung, "162"},
    {&suchparameter::Wegfahrsperre, "26"},
    {&suchparameter::Zentralverriegelung, "17"},
    {&suchparameter::Xenonscheinwerfer, "39"},
};
// Seller, price and paint flags, in this order.
constexpr FlagCode kCarFurtherFlags[] = {
    {&suchparameter::Mwst_ausweisbar, "&vatDed=True"}, {&suchparameter::Gebrauchtwagengarantie, "&eq=37"},
    {&suchparameter::NurHaendler, "&custtype=D"},       {&suchparameter::NurPrivat, "&custtype=P"},
    {&suchparameter::Metallic, "&ptype=M"},
};

// ---- motorbikes --------------------------------------------------------------------

constexpr Code kMotoBodies[] = {
    {"Chopper/Cruiser", "103"}, {"Enduro", "106"},          {"Gespanne", "109"},
    {"Kinder", "115"},          {"Luxustourer", "122"},     {"Mokick/Mofa/Leichtkrafträder", "113"},
    {"Motocross", "108"},       {"Naked Bike", "117"},      {"Oldtimer/Klassiker", "110"},
    {"Quad/ATV", "118"},        {"Rally", "119"},           {"Reiseenduro", "104"},
    {"Rennmaschinen (o. Straßenzul.)", "121"},              {"Roller", "112"},
    {"Sonstige", "116"},        {"Streetfighter", "105"},   {"Super Moto", "114"},
    {"Supersport", "101"},      {"Tourensport", "102"},     {"Trial", "120"},
    {"Trike", "111"},
};
constexpr Code kMotoOffers[] = {
    {"Für Bastler", ""}, {"Gebraucht", "G"}, {"Neu", "N"}, {"Tageszulassung", "S"}, {"Vorführmotorrad", "D"}};
// Its own list, because the motorbike choices are finer and lower than those in kCarPowers: they
// run from 4 to 99 kW. The code repeats the kW number in front of the bracket, which fits the
// fixed "&powertype=kw".
constexpr Code kMotoPowers[] = {
    {"4 (5 PS)", "4"},   {"8 (11 PS)", "8"},   {"11 (15 PS)", "11"}, {"14 (19 PS)", "14"}, {"21 (29 PS)", "21"},
    {"25 (34 PS)", "25"}, {"26 (35 PS)", "26"}, {"37 (50 PS)", "37"}, {"38 (52 PS)", "38"}, {"44 (60 PS)", "44"},
    {"57 (77 PS)", "57"}, {"58 (79 PS)", "58"}, {"72 (98 PS)", "72"}, {"73 (99 PS)", "73"}, {"99 (135 PS)", "99"},
};
// Compared with the lower-cased colour.
constexpr Code kMotoColours[] = {
    {"beige", "1"}, {"blau", "2"},  {"braun", "3"},   {"bronze", "4"},  {"gelb", "5"},
    {"gold", "16"}, {"grau", "6"},  {"grün", "7"},    {"orange", "15"}, {"rot", "10"},
    {"schwarz", "11"}, {"silber", "12"}, {"violett", "13"}, {"weiß", "14"},
};
// Differs from kCarFuels: two-stroke petrol has its own code "T", and there are no hybrid, ethanol
// or hydrogen entries.
constexpr Code kMotoFuels[] = {{"Benzin 2T", "T"}, {"Benzin", "B"}, {"Diesel", "D"}, {"Elektro", "E"}, {"Gas", "G"}};
constexpr FlagCode kMotoEquipment[] = {
    {&suchparameter::ABS, "1"},           {&suchparameter::Katalysator, "29"}, {&suchparameter::Sturzbuegel, "107"},
    {&suchparameter::Kickstarter, "109"}, {&suchparameter::Verkleidung, "104"}, {&suchparameter::Elektrostarter, "108"},
    {&suchparameter::Koffer, "105"},      {&suchparameter::Heizgriffe, "106"}, {&suchparameter::Scheibe, "103"},
};
constexpr Code kMotoDamaged[] = {
    {"Auch anzeigen", "&ustate=A,N,U"}, {"Nicht anzeigen", "&ustate=N,U"}, {"Nur anzeigen", "&ustate=A"}};
// Whole parameters, so they are appended with an empty prefix. The dealer value and the spelling
// of the VAT value differ from those in kCarFurtherFlags, which is why the two builders don't
// share one table.
constexpr FlagCode kMotoFurtherFlags[] = {
    {&suchparameter::Mwst_ausweisbar, "&vatDed=true"},
    {&suchparameter::NurHaendler, "&custtype=M"},
    {&suchparameter::NurPrivat, "&custtype=P"},
};
constexpr Code kMotoGears[] = {{"Automatik", "&gear=A"}, {"Schaltgetriebe", "&gear=M"}, {"Halbautomatik", "&gear=S"}};
// Each code is a whole parameter that is appended as it stands. The commas in the "Weitere Länder"
// list are therefore already written as "%2C"; a new country there needs the same form.
constexpr Code kMotoCountries[] = {
    {"Belgien", "&cy=B"},
    {"Deutschland", "&cy=D"},
    {"Frankreich", "&cy=F"},
    {"Italien", "&cy=I"},
    {"Luxembourg", "&cy=L"},
    {"Niederlande", "&cy=NL"},
    {"Österreich", "&cy=A"},
    {"Spanien", "&cy=E"},
    {"Weitere Länder", "&cy=CH%2CHR%2CLT%2CLV%2CPL%2CS%2CSLO%2CUA%2CRUS%2CRO%2CBG%2CCZ%2CTR%2CUK%2CSK"},
};

// The code itself (a whole parameter) when the text is in the table.
template <std::size_t N>
void AppendPart(std::string& url, const std::string& text, const Code (&table)[N]) {
  // The empty name is deliberate: the table's code already starts with "&" and its own parameter
  // name. A table of bare values used here would glue its value onto the previous parameter.
  AppendCode(url, "", text, table);
}
template <std::size_t N>
void AppendFlags(std::string& url, const suchparameter& agent, const FlagCode (&table)[N], const char* prefix) {
  // The prefix is repeated for each set flag instead of joining the values: ABS and Airbag
  // together give "&eq=1&eq=2". With an empty prefix the codes must be whole parameters. Nothing
  // here drops repeats, so CD and Radio together send "&eq=10" twice.
  ForEachSetFlag(agent, table, [&](const char* code) { url += std::string(prefix) + code; });
}

// One part of the car path: blanks become "-", lower case, then encoded.
std::string PathPart(const std::string& text) { return Encoded(Lowered(Replaced(text, " ", "-"))); }

// The car path: make, model and the model free text, whose commas become "%2c".
std::string CarPath(const suchparameter& agent) {
  // Without a make there is no path at all: model and free text are left out too, since they only
  // have meaning below a make, and the address becomes "/lst/?".
  if (agent.Marke == kAny) return {};
  std::string path = PathPart(agent.Marke);
  if (agent.Model != kAny) path += "/" + PathPart(agent.Model);
  const std::string freeText = Trimmed(agent.Variante);
  if (!freeText.empty()) {
    path += "/ve_";
    // Cuts the free text at its commas so that each piece goes through PathPart alone and the
    // separator is written by hand in its encoded form. "GTI,Sport Edition" becomes
    // "/ve_gti%2csport-edition".
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = freeText.find(',', start);
      // The last piece has no comma after it and runs to the end of the text. After a trailing
      // comma, start equals the length, which substr accepts and answers with an empty piece.
      path += PathPart(freeText.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      path += "%2c";
      start = comma + 1;
    }
  }
  return path;
}

// The exact number when it is 0 or more, else the text; without ".", "," and blanks.
std::string Digits(int exact, const std::string& text) {
  // Zero counts as an exact number; only a negative value falls back to the text. The result is
  // the same for 12500 and for "12.500": "12500".
  std::string value = exact >= 0 ? std::to_string(exact) : text;
  // The "(beliebig)" text contains none of these characters and comes through unchanged, so
  // callers can still compare the result with kAny.
  std::erase_if(value, [](char c) { return c == '.' || c == ',' || c == ' '; });
  return value;
}

// Builds the complete car address from a read-only agent and returns it, so nothing is stored
// until the caller does so. The URLCreator is passed in only for its two price getters; mileage
// and power are taken from the agent's selection texts.
std::string BuildCarUrl(const URLCreator& urls, const suchparameter& agent) {
  // The "?" is always written and each later parameter brings its own leading "&", so criteria can
  // be added, dropped or reordered without tracking which one comes first.
  std::string url = "https://" + GetMarketHost(&MarketHosts::autoscout) + "/lst/" + CarPath(agent) + "?";
  url += "&mmvco=1";
  if (agent.EZvon != kAny) url += "&fregfrom=" + Encoded(agent.EZvon);
  if (agent.EZbis != kAny) url += "&fregto=" + Encoded(agent.EZbis);
  const std::string priceFrom = urls.GetPriceFrom(agent);
  // The lower price is always sent, with 0 standing for an open bound, while an open upper price
  // is simply left out.
  url += priceFrom != kAny ? "&pricefrom=" + Encoded(priceFrom) : std::string("&pricefrom=0");
  const std::string priceTo = urls.GetPriceTo(agent);
  if (priceTo != kAny) url += "&priceto=" + Encoded(priceTo);
  // The stored mileage texts carry thousands dots, which must go before the value is sent:
  // "10.000" becomes "10000".
  if (agent.kmvon != kAny) url += "&kmfrom=" + Encoded(Without(agent.kmvon, "."));
  if (agent.kmbis != kAny) url += "&kmto=" + Encoded(Without(agent.kmbis, "."));
  url += "&powertype=kw";
  AppendCode(url, "&powerfrom=", agent.kwvon, kCarPowers);
  AppendCode(url, "&powerto=", agent.kwbis, kCarPowers);
  AppendCode(url, "&fuel=", agent.Kraftstoff, kCarFuels);
  AppendCode(url, "&body=", agent.Aufbau, kCarBodies);
  AppendPart(url, agent.Tuerenbis, kCarDoors);
  // A colour text may name several colours, and each one found adds its code. The order follows
  // the table, not the text: "blau/schwarz" gives "&bcol=11,2,", with a comma after each code
  // including the last.
  if (agent.Farbe != kAny && !agent.Farbe.empty()) {
    std::string codes;
    for (const Code& c : kCarColours)
      if (agent.Farbe.find(c.text) != std::string::npos) codes += std::string(c.code) + ",";
    url += "&bcol=" + codes;
  }
  AppendPart(url, agent.Getriebe, kCarGears);
  AppendCode(url, "&offer=", agent.Fahrzeugart, kCarOffers);
  AppendPart(url, agent.Unfallfahrzeug, kDamaged);
  AppendCode(url, "&adage=", agent.AlterderAnzeige, kAdAges);
  AppendCode(url, "&cy=", agent.Land, kCarCountries);
  // Lower-cased first because the table's texts are lower case: "Euro 5" is looked up as "euro 5"
  // and gives 5.
  AppendCode(url, "&emclass=", Lowered(agent.Schadstoffklasse), kCarEmissions);
  AppendCode(url, "&ensticker=", agent.Feinstaubplakette, kStickers);
  AppendFlags(url, agent, kCarEquipment, "&eq=");
  AppendFlags(url, agent, kCarFurtherFlags, "");
  // Radius and postcode are sent together or not at all. The radius is compared in lower case, so
  // "Alle" and "alle" both switch the restriction off. The country is fixed to D whatever
  // agent.Land says.
  if (!agent.PLZ.empty() && Lowered(agent.PLZUmkreis) != "alle")
    url += "&zipr=" + Encoded(agent.PLZUmkreis) + "&zip=" + Encoded(agent.PLZ) + "&zipc=D";
  url += "&page=1&maxresults=500&results=80&sort=age&desc=1&um=True&size=20";
  return url;
}

// Builds the motorbike address from a read-only agent. Unlike the car address it names make and
// model by lookup keys in the query, not by path, and it reads the price from the texts without
// the exact-number getters.
std::string BuildMotoUrl(const suchparameter& agent) {
  std::string url = "https://" + GetMarketHost(&MarketHosts::autoscout) + "/ergebnisse?";
  std::string makeKey;
  std::string modelKey;
  // The model is looked at only inside the make's branch, so a model key is never sent without a
  // make entry. Both entries may be null and are tested before their keys are read.
  if (agent.Marke != kAny && agent.makeEntry) {
    makeKey = agent.makeEntry->homepageKey;
    if (agent.Model != kAny && agent.modelEntry) modelKey = agent.modelEntry->homepageKey;
  }
  // The key "all" stands for no restriction, so neither make parameter is written for it.
  // Otherwise the same key is sent under both names.
  if (makeKey != "all") url += "&mmvmk0=" + makeKey + "&make=" + makeKey;
  if (!modelKey.empty()) url += "&mmvmd0=" + modelKey + "&model=" + modelKey + "&mmvco=1";
  if (agent.Aufbau != kAny) {
    const char* body = FindCode(kMotoBodies, agent.Aufbau);
    // FindCode gives null for a text outside the table, and a std::string must not be built from
    // null, hence the fallback to an empty value.
    url += std::string("&body=") + (body ? body : "");
  }
  url += agent.Preisvon != kAny ? "&pricefrom=" + Encoded(Without(agent.Preisvon, ".")) : std::string("&pricefrom=0");
  if (agent.Preisbis != kAny) url += "&priceto=" + Encoded(Without(agent.Preisbis, "."));
  AppendCode(url, "&offer=", agent.Fahrzeugart, kMotoOffers);
  url += "&powertype=kw";
  AppendCode(url, "&powerfrom=", agent.kwvon, kMotoPowers);
  AppendCode(url, "&powerto=", agent.kwbis, kMotoPowers);
  // Lower-cased once, for the comparison with kAny, the lookup and the fallback. "Rot" gives
  // "&bcol=10"; a colour outside the table is sent as its own encoded text. Only one colour is
  // matched here, not several as in the car address.
  const std::string colour = Lowered(agent.Farbe);
  if (colour != kAny) {
    const char* code = FindCode(kMotoColours, colour);
    url += "&bcol=" + (code ? std::string(code) : Encoded(colour));
  }
  if (agent.kmvon != kAny) url += "&kmfrom=" + Encoded(Without(agent.kmvon, "."));
  if (agent.kmbis != kAny) url += "&kmto=" + Encoded(Without(agent.kmbis, "."));
  AppendCode(url, "&fuel=", agent.Kraftstoff, kMotoFuels);
  if (agent.EZvon != kAny) url += "&fregfrom=" + Encoded(agent.EZvon);
  if (agent.EZbis != kAny) url += "&fregto=" + Encoded(agent.EZbis);
  AppendCode(url, "&adage=", agent.AlterderAnzeige, kAdAges);
  if (agent.Hubvon != kAny) url += "&ccmfrom=" + Encoded(agent.Hubvon);
  if (agent.Hubbis != kAny) url += "&ccmto=" + Encoded(agent.Hubbis);
  AppendFlags(url, agent, kMotoEquipment, "&eq=");
  AppendPart(url, agent.Unfallfahrzeug, kMotoDamaged);
  AppendFlags(url, agent, kMotoFurtherFlags, "");
  // There is no table here: the number is cut out of the text. "EURO 3" loses "EURO", is trimmed
  // and is sent as "3".
  if (agent.Schadstoffklasse != kAny) url += "&emclass=" + Encoded(Trimmed(Without(agent.Schadstoffklasse, "EURO")));
  AppendPart(url, agent.Getriebe, kMotoGears);
  AppendPart(url, agent.Land, kMotoCountries);
  // Applies only when the country is exactly "Deutschland", and both "Alle" and an unset radius
  // switch it off. The car address has no such country condition.
  if (agent.Land == "Deutschland" && !agent.PLZ.empty() && agent.PLZUmkreis != "Alle" && agent.PLZUmkreis != kAny)
    url += "&zipr=" + Encoded(agent.PLZUmkreis) + "&zip=" + Encoded(agent.PLZ);
  // The same fixed ending as the car address, plus "&atype=B".
  url += "&page=1&maxresults=500&results=80&atype=B&sort=age&desc=1&um=True&size=20";
  return url;
}

}  // namespace

void URLCreator::CreateAutoscoutSearchUrl(suchparameter& agent, const RandomSource& random) const {
  GuardUrlBuild("URLCreator::CreateAutoscoutSearchUrl", [&] {
    // Changes the agent, and has to come before the build so that BuildCarUrl reads make, model
    // and free text as this call leaves them.
    agent.SplitModelTexts();
    std::string url = BuildCarUrl(*this, agent);
    // Delay and address are stored only after the build has succeeded. If BuildCarUrl throws, the
    // agent keeps its previous address and delay, though the split above has already taken place.
    agent.startDelay = random(1, 10);
    agent.searchUrl = std::move(url);
  });
}

void URLCreator::CreateAutoscoutMotoUrl(suchparameter& agent) const {
  // BuildMotoUrl returns a finished string before the assignment, so a failed build leaves the old
  // address in place. No model split and no start delay happen here.
  GuardUrlBuild("TamaroDlg::CreateAutoscoutMotoUrl", [&] { agent.searchUrl = BuildMotoUrl(agent); });
}

// The six getters follow one rule through Digits: an exact number of 0 or more wins over the
// selection text. They may return the "(beliebig)" text, so callers compare with kAny before using
// the result as a number.
std::string URLCreator::GetPriceFrom(const suchparameter& a) const { return Digits(a.genauPreisvon, a.Preisvon); }
std::string URLCreator::GetPriceTo(const suchparameter& a) const { return Digits(a.genauPreisbis, a.Preisbis); }
std::string URLCreator::GetPowerFrom(const suchparameter& a) const { return Digits(a.genaukwvon, a.kwvon); }
std::string URLCreator::GetPowerTo(const suchparameter& a) const { return Digits(a.genaukwbis, a.kwbis); }
std::string URLCreator::GetMileageFrom(const suchparameter& a) const { return Digits(a.genaukmvon, a.kmvon); }
std::string URLCreator::GetMileageTo(const suchparameter& a) const { return Digits(a.genaukmbis, a.kmbis); }
