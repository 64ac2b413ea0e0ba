/*
 * Turns a German country name into the country parameter of a search address by looking it up in a
 * fixed table.
 */
#include "search/URL_Helper_Class.h"

#include "search/SearchUrlText.h"

namespace {

using search_url::Code;

// Variant spellings have entries of their own with the same code, such as "Luxemburg" and
// "Luxembourg" with "L". The entry with the empty name makes a search without a country a German
// one.
constexpr Code kCountryIds[] = {
    {"Albanien", "AL"},
    {"Armenien", "AM"},
    {"Andorra", "AD"},
    {"Belarus", "BY"},
    {"Belgien", "B"},
    {"Bosnien-Herzegowina", "BIH"},
    {"Bulgarien", "BG"},
    {"Dänemark", "DK"},
    {"Deutschland", "D"},
    {"", "D"},
    {"Großbritannien", "UK"},
    {"Estland", "EE"},
    {"Faroer Inseln", "FO"},
    {"Finnland", "FI"},
    {"Frankreich", "F"},
    {"Georgien", "GE"},
    {"Gibraltar", "GU"},
    {"Griechenland", "GR"},
    {"Irland", "IE"},
    {"Island", "IS"},
    {"Italien", "I"},
    {"Kroatien", "HR"},
    {"Lettland", "LV"},
    {"Liechtenstein", "LI"},
    {"Litauen", "LT"},
    {"Luxemburg", "L"},
    {"Luxembourg", "L"},
    {"Mazedonien", "MK"},
    {"Malta", "MT"},
    {"Moldavien", "MD"},
    {"Moldawien", "MD"},
    {"Monaco", "MC"},
    {"Niederlande", "NL"},
    {"Norwegen", "NO"},
    {"Österreich", "A"},
    {"Polen", "PL"},
    {"Portugal", "PT"},
    {"Rumänien", "RO"},
    {"San Marino", "SM"},
    {"Schweden", "S"},
    {"Slowenien", "SI"},
    {"Slowakei", "SK"},
    {"Slowakai", "SK"},
    {"Spanien", "E"},
    {"Tschechische Republik", "CZ"},
    {"Türkei", "TR"},
    {"Schweiz", "CH"},
    {"Ukraine", "UA"},
    {"Ungarn", "HU"},
    {"Serbien und Montenegro", "YU"},
    {"Zypern", "CY"},
};

}  // namespace

// "Österreich" gives "&countryId=A". FindCode returns null for a name without an entry; the
// parameter is then still written, as "&countryId=" with nothing behind it.
std::string URL_Helper_Class::GetCountryParameter(const std::string& countryName) const {
  const char* code = search_url::FindCode(kCountryIds, countryName);
  return std::string("&countryId=") + (code ? code : "");
}
