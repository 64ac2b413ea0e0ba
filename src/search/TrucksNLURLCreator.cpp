#include "search/TrucksNLURLCreator.h"

#include "core/MarketHosts.h"
#include "core/Suchparameter.h"
#include "platform/Cp1252.h"
#include "search/SearchUrlText.h"

using namespace search_url;

namespace {

constexpr Code kCategories[] = {
    {"(beliebig)", "ALLTRUCKS"}, {"LKW", "TRCK"},          {"Anhänger/Auflieger", "TRLR"},
    {"Anhänger bis 7t", "ZAAN"}, {"Container", "CONT"},    {"Land/Baumaschinen", "MACH"},
    {"Ersatzteile", "PART"},     {"Busse", "ZBUS"},        {"Transporter", "VANS"},
    {"Pkw", "CAR"},              {"Pkw Ersatzteile", "CARP"}, {"Wohnwagen/Wohnmobile", "CARV"},
    {"Motorräder/Quads", "BIKE"},
};
constexpr Code kCountries[] = {
    {"Österreich", "OS"}, {"Belgien", "BE"},      {"Czechia", "CZ"},     {"Dänemark", "DK"},
    {"Deutschland", "DE"}, {"Estland", "EE"},     {"Finnland", "FI"},    {"Frankreich", "FR"},
    {"Georgia", "GE"},    {"Griechenland", "GR"}, {"Irland", "IE"},      {"Island", "IS"},
    {"Israel", "IL"},     {"Letland", "LV"},      {"Luxemburg", "LU"},   {"Niederlande", "NL"},
    {"Polen", "PL"},      {"Portugal", "PT"},     {"Rußland", "RU"},     {"Südkorea", "KR"},
    {"Schweden", "SE"},   {"Senegal", "SN"},      {"Slowakei", "SK"},    {"Spanien", "ES"},
    {"Türkei", "TR"},     {"Ungarn", "HU"},       {"Vereinigten Arabischen Emirate", "AE"},
    {"Vereinigtes Königreich", "UK"}, {"Vietnam", "VN"},
};

std::string Year(const char* key, const std::string& year) {
  if (year == kAny) return key;
  if (year == "(neu)") return std::string(key) + "New";
  if (year == "1980 und älter") return std::string(key) + "1980";
  return key + Encoded(year);
}

std::string BuildUrl(const suchparameter& a, const TrucksNLLists& lists) {
  std::string url = "http://" + GetMarketHost(&MarketHosts::trucksNl) + "/SearchResult.asp?";
  if (const char* category = FindCode(kCategories, a.Kategorie)) url += std::string("category=") + category;
  if (a.Marke == kAny) {
    url += "&make=";
  } else {
    const auto makes = lists.makesByCategory.find(a.Kategorie);
    if (makes != lists.makesByCategory.end()) {
      const std::string make = cp1252::Upper(a.Marke);
      for (const auto& entry : makes->second)
        if (entry && cp1252::Upper(entry->displayName) == make) url += "&make=" + entry->code;
    }
  }
  if (a.Aufbau == kAny) {
    url += "&construction=";
  } else {
    const std::string category = cp1252::Upper(a.Kategorie);
    const std::string body = cp1252::Upper(a.Aufbau);
    for (const TrucksNLBody& b : lists.bodies)
      if (cp1252::Upper(b.category) == category && cp1252::Upper(b.name) == body) url += "&construction=" + b.code;
  }
  url += Year("&yearfrom=", a.EZvon);
  url += Year("&yearuntil=", a.EZbis);
  if (a.Land == kAny) url += "&country=";
  else if (const char* country = FindCode(kCountries, a.Land)) url += std::string("&country=") + country;
  url += "&SearchDescription=" + Encoded(a.Variante);
  return url;
}

}  // namespace

namespace {

TrucksNLLists& ProgramLists() {
  static TrucksNLLists lists;
  return lists;
}

}  // namespace

const TrucksNLLists& TheTrucksNLLists() { return ProgramLists(); }

void LoadTrucksNLLists() {
  TrucksNLLists& lists = ProgramLists();
  if (lists.makesByCategory.empty() && lists.bodies.empty()) FillTrucksNLLists(lists);
}

void CreateTrucksNLUrl(suchparameter& agent, const TrucksNLLists& lists) {
  GuardUrlBuild("TamaroDlg::CreateTrucksNLUrl", [&] { agent.searchUrl = BuildUrl(agent, lists); });
}
