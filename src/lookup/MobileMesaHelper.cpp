#include "lookup/MobileMesaHelper.h"

namespace {

struct Country {
  const char* name;
  const char* code;
};

constexpr Country kCountries[] = {
    {"Ägypten", "EG"},
    {"Albanien", "AL"},
    {"Andorra", "AD"},
    {"Belgien", "BE"},
    {"Bosnien-Herzegowina", "BA"},
    {"Brasilien", "BR"},
    {"Bulgarien", "BG"},
    {"Dänemark", "DK"},
    {"Deutschland", "DE"},
    {"Estland", "EE"},
    {"Finnland", "FI"},
    {"Frankreich", "FR"},
    {"Griechenland", "GR"},
    {"Großbritannien", "GB"},
    {"Irland", "IE"},
    {"Island", "IS"},
    {"Israel", "IL"},
    {"Italien", "IT"},
    {"Jordanien", "JO"},
    {"Kanada", "CA"},
    {"Kroatien", "HR"},
    {"Lettland", "LV"},
    {"Litauen", "LT"},
    {"Luxemburg", "LU"},
    {"Mazedonien", "MK"},
    {"Moldavien", "MD"},
    {"Niederlande", "NL"},
    {"Norwegen", "NO"},
    {"Oman", "OM"},
    {"Österreich", "AT"},
    {"Polen", "PL"},
    {"Portugal", "PT"},
    {"Rumänien", "RO"},
    {"Rußland", "RU"},
    {"San Marino", "SM"},
    {"Saudi Arabien", "SA"},
    {"Schweden", "SE"},
    {"Schweiz", "CH"},
    {"Slowakei", "SK"},
    {"Slowenien", "SI"},
    {"Spanien", "ES"},
    {"Südkorea", "KR"},
    {"Taiwan", "TW"},
    {"Tschechische Republik", "CZ"},
    {"Tunesien", "TN"},
    {"Türkei", "TR"},
    {"USA", "US"},
    {"Ukraine", "UA"},
    {"Ungarn", "HU"},
    {"Vereinigte Arabische Emirate", "AE"},
    {"Weißrußland", "BY"},
    {"Zypern", "CY"},
};

}  // namespace

std::string MobileMesaHelper::GetCountryCode(const std::string& countryName) {
  if (countryName.empty()) return "DE";
  for (const Country& c : kCountries)
    if (countryName == c.name) return c.code;
  return {};
}
