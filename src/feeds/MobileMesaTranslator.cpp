/*
 * Turns marketplace keys into German texts by looking them up in small constant tables. Each
 * Translate method hands Find its table and what to give for an unknown key; Find walks the rows
 * and returns the text of the first equal key. Nothing is stored between calls, so the methods can
 * be called in any order. SplitList stands apart and passes a comma-separated text on to TextTool.
 */
#include "feeds/MobileMesaTranslator.h"

#include <array>
#include <span>

#include "core/TextTool.h"

namespace {

// Both members point at string literals, so the tables own nothing and can be constexpr.
struct KeyText {
  std::string_view key;
  const char* text;
};

constexpr std::array kColors{
    KeyText{"GREY", "Grau"},     KeyText{"BEIGE", "Beige"},   KeyText{"BROWN", "Braun"},
    KeyText{"RED", "Rot"},       KeyText{"GREEN", "Grün"},    KeyText{"BLUE", "Blau"},
    KeyText{"PURPLE", "Violett"}, KeyText{"GOLD", "Gold"},    KeyText{"WHITE", "Weiß"},
    KeyText{"ORANGE", "Orange"}, KeyText{"SILVER", "Silber"}, KeyText{"YELLOW", "Gelb"},
    KeyText{"BLACK", "Schwarz"},
};

// Whole keys are compared, so "AUTOMATIC_CLIMATISATION" does not catch the keys that go on with
// "_2_ZONES", and the order of the rows is free.
constexpr std::array kClimatisations{
    KeyText{"AUTOMATIC_CLIMATISATION_2_ZONES", "2-Zonen-Klimaautomatik"},
    KeyText{"AUTOMATIC_CLIMATISATION_3_ZONES", "3-Zonen-Klimaautomatik"},
    KeyText{"AUTOMATIC_CLIMATISATION_4_ZONES", "4-Zonen-Klimaautomatik"},
    KeyText{"AUTOMATIC_CLIMATISATION", "Klimaautomatik"},
    KeyText{"NO_CLIMATISATION", "Keine Klimaanlage oder -automatik"},
    KeyText{"MANUAL_CLIMATISATION", "Klimaanlage"},
};

constexpr std::array kConditions{KeyText{"USED", "Gebrauchtfahrzeug"}, KeyText{"NEW", "Neufahrzeug"}};

constexpr std::array kInteriors{
    KeyText{"FABRIC", "Stoff"},         KeyText{"PARTIAL_LEATHER", "Teilleder"},
    KeyText{"LEATHER", "Vollleder"},    KeyText{"ALCANTARA", "Alcantara"},
    KeyText{"VELOUR", "Velours"},       KeyText{"OTHER_INTERIOR_TYPE", "Andere"},
};

constexpr std::array kDrives{
    KeyText{"FULLY_SUSPENDED_DRIVE", "Kardan"},
    KeyText{"CHAIN_DRIVE", "Kette"},
    KeyText{"BELT_DRIVE", "Riemen"},
};

// The car filter's CheckDoors knows the same three spellings as choices, so keep the two in step.
constexpr std::array kDoorCounts{
    KeyText{"TWO_OR_THREE", "2/3"}, KeyText{"FOUR_OR_FIVE", "4/5"}, KeyText{"SIX_OR_SEVEN", "6/7"}};

constexpr std::array kStickers{
    KeyText{"EMISSIONSSTICKER_GREEN", "grün"}, KeyText{"EMISSIONSSTICKER_YELLOW", "gelb"},
    KeyText{"EMISSIONSSTICKER_RED", "rot"},    KeyText{"EMISSIONSSTICKER_NONE", "keine"},
};

constexpr std::array kCabs{
    KeyText{"LOCAL_TRAFFIC", "Nahverkehr"},    KeyText{"LONG_DISTANCE_TRAFFIC", "Fernverkehr"},
    KeyText{"DOUBLE_CABIN", "Doppelkabine"}, KeyText{"SLEEPING_BERTH", "Liegeplatz"},
};

// The "x" in these keys is a small letter: "WHEEL_DRIVE_4X2" would be unknown and give the empty
// text.
constexpr std::array kWheelFormulas{
    KeyText{"WHEEL_DRIVE_4x2", "4x2"}, KeyText{"WHEEL_DRIVE_4x4", "4x4"}, KeyText{"WHEEL_DRIVE_6x2", "6x2"},
    KeyText{"WHEEL_DRIVE_6x4", "6x4"}, KeyText{"WHEEL_DRIVE_6x6", "6x6"}, KeyText{"WHEEL_DRIVE_8x4", "8x4"},
    KeyText{"WHEEL_DRIVE_8x6", "8x6"}, KeyText{"WHEEL_DRIVE_8x8", "8x8"},
};

constexpr std::array kSellerTypes{KeyText{"FOR_SALE_BY_OWNER", "Privat"}, KeyText{"DEALER", "Händler"}};

// The text of the key, or `unknown` (null: the key itself).
std::string Find(std::span<const KeyText> table, std::string_view key, const char* unknown) {
  // The first equal key wins; a second row with the same key would never be reached.
  for (const KeyText& row : table)
    if (row.key == key) return row.text;
  // Null and "" are different here: for an unknown "PINK", TranslateColor passes null and gives
  // "PINK", while TranslateDoorCount passes "" and gives the empty text.
  return unknown ? std::string(unknown) : std::string(key);
}

}  // namespace

std::string MobileMesaTranslator::TranslateColor(std::string_view key) const { return Find(kColors, key, nullptr); }
std::string MobileMesaTranslator::TranslateClimatisation(std::string_view key) const {
  return Find(kClimatisations, key, nullptr);
}
std::string MobileMesaTranslator::TranslateCondition(std::string_view key) const {
  return Find(kConditions, key, nullptr);
}
std::string MobileMesaTranslator::TranslateInteriorType(std::string_view key) const {
  return Find(kInteriors, key, nullptr);
}
std::string MobileMesaTranslator::TranslateDrive(std::string_view key) const { return Find(kDrives, key, nullptr); }
std::string MobileMesaTranslator::TranslateDoorCount(std::string_view key) const {
  return Find(kDoorCounts, key, "");
}
// An unknown or empty key gives the same "keine" as EMISSIONSSTICKER_NONE, so the caller cannot
// tell them apart.
std::string MobileMesaTranslator::TranslateEmissionSticker(std::string_view key) const {
  return Find(kStickers, key, "keine");
}
std::string MobileMesaTranslator::TranslateDrivingCab(std::string_view key) const { return Find(kCabs, key, ""); }
std::string MobileMesaTranslator::TranslateWheelFormula(std::string_view key) const {
  return Find(kWheelFormulas, key, "");
}
std::string MobileMesaTranslator::TranslateSellerType(std::string_view key) const {
  return Find(kSellerTypes, key, "");
}

// The list is not cleared here; a caller that reuses one must empty it first. The view is copied
// because a string_view does not turn into a std::string by itself.
void MobileMesaTranslator::SplitList(std::string_view text, std::vector<std::string>& list) {
  TextTool::Split(std::string(text), ",", list);
}
