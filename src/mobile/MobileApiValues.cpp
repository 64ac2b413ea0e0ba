/*
 * Turns API keys into display text by scanning small constant tables row by row. Each public
 * function pairs one table with a rule for a key that has no row: OrKey hands the key back, while
 * the door and sticker functions supply a fixed text. Nothing is cached or changed at run time, so
 * the functions can be called in any order.
 */
#include "mobile/MobileApiValues.h"

#include <string_view>

namespace {

struct KeyText {
  std::string_view key;
  const char* text;
};

// Gives the text of the first row whose key matches, or null when no row does. Callers have to
// test for null before they build a std::string from it.
template <std::size_t N>
const char* Find(const KeyText (&table)[N], const std::string& key) {
  for (const KeyText& row : table)
    if (row.key == key) return row.text;
  return nullptr;
}

constexpr KeyText kColours[] = {
    {"GREY", "Grau"},     {"BEIGE", "Beige"},   {"BROWN", "Braun"},   {"RED", "Rot"},     {"GREEN", "Grün"},
    {"BLUE", "Blau"},     {"PURPLE", "Violett"}, {"GOLD", "Gold"},    {"WHITE", "Weiß"},  {"ORANGE", "Orange"},
    {"SILVER", "Silber"}, {"YELLOW", "Gelb"},   {"BLACK", "Schwarz"},
};

constexpr KeyText kClimatisation[] = {
    {"AUTOMATIC_CLIMATISATION_2_ZONES", "2-Zonen-Klimaautomatik"},
    {"AUTOMATIC_CLIMATISATION_3_ZONES", "3-Zonen-Klimaautomatik"},
    {"AUTOMATIC_CLIMATISATION_4_ZONES", "4-Zonen-Klimaautomatik"},
    {"AUTOMATIC_CLIMATISATION", "Klimaautomatik"},
    {"NO_CLIMATISATION", "Keine Klimaanlage oder -automatik"},
    {"MANUAL_CLIMATISATION", "Klimaanlage"},
};

constexpr KeyText kConditions[] = {{"USED", "Gebrauchtfahrzeug"}, {"NEW", "Neufahrzeug"}};

constexpr KeyText kDoors[] = {{"TWO_OR_THREE", "2/3"}, {"FOUR_OR_FIVE", "4/5"}, {"SIX_OR_SEVEN", "6/7"}};

constexpr KeyText kStickers[] = {
    {"EMISSIONSSTICKER_GREEN", "grün"},
    {"EMISSIONSSTICKER_YELLOW", "gelb"},
    {"EMISSIONSSTICKER_RED", "rot"},
};

// With kColours, "GREY" gives "Grau"; "PINK" has no row and comes back as "PINK", and an empty key
// comes back empty.
template <std::size_t N>
std::string OrKey(const KeyText (&table)[N], const std::string& key) {
  const char* text = Find(table, key);
  return text ? text : key;
}

}  // namespace

namespace mobile_api {

std::string ColourText(const std::string& key) { return OrKey(kColours, key); }
std::string ClimatisationText(const std::string& key) { return OrKey(kClimatisation, key); }
std::string ConditionText(const std::string& key) { return OrKey(kConditions, key); }

std::string DoorCountText(const std::string& key) {
  const char* text = Find(kDoors, key);
  return text ? text : "";
}

std::string EmissionStickerText(const std::string& key) {
  const char* text = Find(kStickers, key);
  return text ? text : "keine";
}

}  // namespace mobile_api
