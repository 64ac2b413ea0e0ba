// The value translator: every key of every table, and what keys in lower case,
// with a trailing blank or empty give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feeds/MobileMesaTranslator.h"

namespace {

using Operation = std::string (MobileMesaTranslator::*)(std::string_view) const;

// One expectation: the key handed to the operation and the exact text that must come back. Both
// are literals and must not be null, since key is turned into a string_view, which measures its
// length up to the terminating zero.
struct Row {
  const char* key;
  const char* text;
};

// The operation is held as a member pointer, so one test body can run every table. The name
// becomes the last part of the test's name, so it must be unique among the cases and use only
// letters, digits and underscores.
struct TranslatorCase {
  const char* name;
  Operation op;
  std::vector<Row> rows;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of TranslatorCase. Without it a failure would show the bytes of the struct instead of its name.
void PrintTo(const TranslatorCase& c, std::ostream* os) { *os << c.name; }

class Translator : public ::testing::TestWithParam<TranslatorCase> {};

// EXPECT_EQ rather than ASSERT_EQ lets the remaining rows run after a wrong one, and the streamed
// key tells which row it was, as all rows of a table share one test.
TEST_P(Translator, EveryRow) {
  const MobileMesaTranslator translate;
  for (const Row& row : GetParam().rows) EXPECT_EQ((translate.*GetParam().op)(row.key), row.text) << row.key;
}

using T = MobileMesaTranslator;

// The tables differ in what an unknown key gives. Color, Climatisation, Condition, InteriorType
// and Drive hand the key back unchanged, so "PINK" stays "PINK". DoorCount, DrivingCab,
// WheelFormula and SellerType give an empty text, and EmissionSticker gives "keine". Keys match
// exactly: "WHEEL_DRIVE_4x2" gives "4x2", but with a capital X it gives "". A table moved from one
// group to the other needs its last rows changed as well.
INSTANTIATE_TEST_SUITE_P(
    Tables, Translator,
    ::testing::Values(
        TranslatorCase{"Color", &T::TranslateColor,
                       {{"GREY", "Grau"}, {"BEIGE", "Beige"}, {"BROWN", "Braun"}, {"RED", "Rot"},
                        {"GREEN", "Grün"}, {"BLUE", "Blau"}, {"PURPLE", "Violett"}, {"GOLD", "Gold"},
                        {"WHITE", "Weiß"}, {"ORANGE", "Orange"}, {"SILVER", "Silber"}, {"YELLOW", "Gelb"},
                        {"BLACK", "Schwarz"}, {"grey", "grey"}, {"RED ", "RED "}, {"", ""}, {"PINK", "PINK"}}},
        TranslatorCase{"Climatisation", &T::TranslateClimatisation,
                       {{"AUTOMATIC_CLIMATISATION_2_ZONES", "2-Zonen-Klimaautomatik"},
                        {"AUTOMATIC_CLIMATISATION_3_ZONES", "3-Zonen-Klimaautomatik"},
                        {"AUTOMATIC_CLIMATISATION_4_ZONES", "4-Zonen-Klimaautomatik"},
                        {"AUTOMATIC_CLIMATISATION", "Klimaautomatik"},
                        {"NO_CLIMATISATION", "Keine Klimaanlage oder -automatik"},
                        {"MANUAL_CLIMATISATION", "Klimaanlage"},
                        {"manual_climatisation", "manual_climatisation"},
                        {"MANUAL_CLIMATISATION ", "MANUAL_CLIMATISATION "},
                        {"", ""}}},
        TranslatorCase{"Condition", &T::TranslateCondition,
                       {{"USED", "Gebrauchtfahrzeug"}, {"NEW", "Neufahrzeug"}, {"used", "used"},
                        {"NEW ", "NEW "}, {"", ""}}},
        TranslatorCase{"InteriorType", &T::TranslateInteriorType,
                       {{"FABRIC", "Stoff"}, {"PARTIAL_LEATHER", "Teilleder"}, {"LEATHER", "Vollleder"},
                        {"ALCANTARA", "Alcantara"}, {"VELOUR", "Velours"}, {"OTHER_INTERIOR_TYPE", "Andere"},
                        {"leather", "leather"}, {"FABRIC ", "FABRIC "}, {"", ""}}},
        TranslatorCase{"Drive", &T::TranslateDrive,
                       {{"FULLY_SUSPENDED_DRIVE", "Kardan"}, {"CHAIN_DRIVE", "Kette"}, {"BELT_DRIVE", "Riemen"},
                        {"chain_drive", "chain_drive"}, {"BELT_DRIVE ", "BELT_DRIVE "}, {"", ""}}},
        TranslatorCase{"DoorCount", &T::TranslateDoorCount,
                       {{"TWO_OR_THREE", "2/3"}, {"FOUR_OR_FIVE", "4/5"}, {"SIX_OR_SEVEN", "6/7"},
                        {"two_or_three", ""}, {"FOUR_OR_FIVE ", ""}, {"", ""}, {"FIVE", ""}}},
        TranslatorCase{"EmissionSticker", &T::TranslateEmissionSticker,
                       {{"EMISSIONSSTICKER_GREEN", "grün"}, {"EMISSIONSSTICKER_YELLOW", "gelb"},
                        {"EMISSIONSSTICKER_RED", "rot"}, {"EMISSIONSSTICKER_NONE", "keine"},
                        {"emissionssticker_green", "keine"}, {"EMISSIONSSTICKER_RED ", "keine"}, {"", "keine"},
                        {"BLUE", "keine"}}},
        TranslatorCase{"DrivingCab", &T::TranslateDrivingCab,
                       {{"LOCAL_TRAFFIC", "Nahverkehr"}, {"LONG_DISTANCE_TRAFFIC", "Fernverkehr"},
                        {"DOUBLE_CABIN", "Doppelkabine"}, {"SLEEPING_BERTH", "Liegeplatz"},
                        {"local_traffic", ""}, {"DOUBLE_CABIN ", ""}, {"", ""}}},
        TranslatorCase{"WheelFormula", &T::TranslateWheelFormula,
                       {{"WHEEL_DRIVE_4x2", "4x2"}, {"WHEEL_DRIVE_4x4", "4x4"}, {"WHEEL_DRIVE_6x2", "6x2"},
                        {"WHEEL_DRIVE_6x4", "6x4"}, {"WHEEL_DRIVE_6x6", "6x6"}, {"WHEEL_DRIVE_8x4", "8x4"},
                        {"WHEEL_DRIVE_8x6", "8x6"}, {"WHEEL_DRIVE_8x8", "8x8"}, {"WHEEL_DRIVE_4X2", ""},
                        {"WHEEL_DRIVE_10x4", ""}, {"WHEEL_DRIVE_4x2 ", ""}, {"", ""}}},
        TranslatorCase{"SellerType", &T::TranslateSellerType,
                       {{"FOR_SALE_BY_OWNER", "Privat"}, {"DEALER", "Händler"}, {"dealer", ""},
                        {"DEALER ", ""}, {"", ""}}}),
    [](const ::testing::TestParamInfo<TranslatorCase>& info) { return std::string(info.param.name); });

// The list starts with one entry because SplitList must add to what its caller has already
// gathered. Three parts therefore give four entries, with "vorher" still in front and the parts in
// the order of the text.
TEST(Translator, SplitListAppendsTheParts) {
  std::vector<std::string> list{"vorher"};
  MobileMesaTranslator::SplitList("ABS,ESP,TV", list);
  EXPECT_EQ(list, (std::vector<std::string>{"vorher", "ABS", "ESP", "TV"}));
}

}  // namespace
