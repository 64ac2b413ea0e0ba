// The AutoScout24 car dialog's step mappers: every boundary of the price,
// mileage and power tables one below, at and one above, the exact steps,
// the lowest steps for small "bis" values, text without a number, and the
// rule that turns a number list's text into the stored text and number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/autoscout/AutoscoutStepMappers.h"

namespace {

// One expectation: the text as typed into the box and the exact label the mapper must return for
// it.
struct Row {
  const char* typed;
  const char* step;
};
// The label for "no bound". The mappers return it where no step applies, and it is also an entry
// of the number lists themselves.
constexpr const char* kAny = "(beliebig)";

// Uses EXPECT, so a wrong row doesn't hide the ones after it. The message joins the mapper's name
// and the typed text, as in MapPriceFrom(1501), because the line number is the same for each row.
void Check(std::string (*mapper)(std::string_view), const std::vector<Row>& rows, const char* name) {
  for (const Row& r : rows) EXPECT_EQ(mapper(r.typed), r.step) << name << "(" << r.typed << ")";
}

}  // namespace

// Three steps count only when typed exactly: 1500, 2500 and 25000. One more falls past them to the
// step before, so 1501 gives 1000, 2700 gives 2000 and 25001 gives 20000. The other steps hold
// until the next one, as 12501 gives 12500. Below 500 there is no step and the result is
// "(beliebig)". Dots, outer spaces and leading zeros don't matter: " 13.000 " is read as 13000 and
// gives 12500.
TEST(AutoscoutStepMappers, PriceFromTakesTheStepAtOrBelow) {
  Check(MapPriceFrom,
        {{"0", kAny},          {"499", kAny},         {"500", "500"},        {"501", "500"},
         {"999", "500"},       {"1000", "1000"},      {"1001", "1000"},      {"1499", "1000"},
         {"1500", "1500"},     {"1501", "1000"},      {"1700", "1000"},      {"1999", "1000"},
         {"2000", "2000"},     {"2001", "2000"},      {"2500", "2500"},      {"2700", "2000"},
         {"2999", "2000"},     {"3000", "3000"},      {"3999", "3000"},      {"4000", "4000"},
         {"4999", "4000"},     {"5000", "5000"},      {"5999", "5000"},      {"6000", "6000"},
         {"6999", "6000"},     {"7000", "7000"},      {"7999", "7000"},      {"8000", "8000"},
         {"8999", "8000"},     {"9000", "9000"},      {"9999", "9000"},      {"10000", "10000"},
         {"12499", "10000"},   {"12500", "12500"},    {"12501", "12500"},    {"14999", "12500"},
         {"15000", "15000"},   {"17499", "15000"},    {"17500", "17500"},    {"19999", "17500"},
         {"20000", "20000"},   {"24999", "20000"},    {"25000", "25000"},    {"25001", "20000"},
         {"27000", "20000"},   {"29999", "20000"},    {"30000", "30000"},    {"39999", "30000"},
         {"40000", "40000"},   {"49999", "40000"},    {"50000", "50000"},    {"74999", "50000"},
         {"75000", "75000"},   {"99999", "75000"},    {"100000", "100000"},  {"100001", "100000"},
         {"12.500", "12500"},  {" 13.000 ", "12500"}, {"05000", "5000"},     {"abc", kAny},
         {"", kAny}},
        "MapPriceFrom");
}

// Rounding up keeps the range at least as wide as the typed one: 501 becomes 1000, not 500. Here
// 1500, 2500 and 25000 are ordinary steps, reached from 1001, 2001 and 20001. Both ends are
// special: 0 sets no bound while 1 already gives 500, and above 100000 no step is high enough, so
// 100001 gives "(beliebig)" instead of the top step.
TEST(AutoscoutStepMappers, PriceToTakesTheStepAtOrAboveAndBoundsSmallValuesAtTheLowest) {
  Check(MapPriceTo,
        {{"0", kAny},          {"1", "500"},          {"300", "500"},        {"499", "500"},
         {"500", "500"},       {"501", "1000"},       {"1000", "1000"},      {"1001", "1500"},
         {"1500", "1500"},     {"1501", "2000"},      {"2000", "2000"},      {"2001", "2500"},
         {"2500", "2500"},     {"2501", "3000"},      {"3000", "3000"},      {"3001", "4000"},
         {"4001", "5000"},     {"5001", "6000"},      {"6001", "7000"},      {"7001", "8000"},
         {"8001", "9000"},     {"9001", "10000"},     {"10000", "10000"},    {"10001", "12500"},
         {"12501", "15000"},   {"15001", "17500"},    {"17501", "20000"},    {"20001", "25000"},
         {"25000", "25000"},   {"25001", "30000"},    {"30001", "40000"},    {"40001", "50000"},
         {"50001", "75000"},   {"75000", "75000"},    {"75001", "100000"},   {"100000", "100000"},
         {"100001", kAny},     {"05000", "5000"},     {"12.345", "12500"},   {"abc", kAny},
         {"", kAny}},
        "MapPriceTo");
}

// The labels carry a thousands dot, unlike those of the price mappers. The step after 5.000 is
// 25.000, so 10000 and "12.345 km" both fall back to 5.000. Anything from 200000 up stays at
// 200.000.
TEST(AutoscoutStepMappers, MileageFromTakesTheStepAtOrBelow) {
  Check(MapMileageFrom,
        {{"0", kAny},             {"4999", kAny},           {"5000", "5.000"},        {"5001", "5.000"},
         {"10000", "5.000"},      {"24999", "5.000"},       {"25000", "25.000"},      {"49999", "25.000"},
         {"50000", "50.000"},     {"74999", "50.000"},      {"75000", "75.000"},      {"99999", "75.000"},
         {"100000", "100.000"},   {"124999", "100.000"},    {"125000", "125.000"},    {"149999", "125.000"},
         {"150000", "150.000"},   {"174999", "150.000"},    {"175000", "175.000"},    {"180000", "175.000"},
         {"199999", "175.000"},   {"200000", "200.000"},    {"200001", "200.000"},    {"05000", "5.000"},
         {"12.345 km", "5.000"},  {"125.000", "125.000"},   {"abc", kAny}},
        "MapMileageFrom");
}

// A typed 0 gives the lowest step here, whereas the price and power mappers treat 0 as no bound.
// Since ParseComboNumber returns 0 for "abc" as well as for "0", its result alone can't tell these
// two cases apart. Values above the table are held at 200.000, so 999999 still sets a bound,
// unlike a price above its top step.
TEST(AutoscoutStepMappers, MileageToTakesTheStepAtOrAbove) {
  Check(MapMileageTo,
        {{"0", "5.000"},          {"4999", "5.000"},        {"5000", "5.000"},        {"5001", "25.000"},
         {"25000", "25.000"},     {"25001", "50.000"},      {"50000", "50.000"},      {"50001", "75.000"},
         {"75001", "100.000"},    {"100000", "100.000"},    {"100001", "125.000"},    {"125001", "150.000"},
         {"150001", "175.000"},   {"175000", "175.000"},    {"175001", "200.000"},    {"180000", "200.000"},
         {"200000", "200.000"},   {"999999", "200.000"},    {"05000", "5.000"},       {"12.345 km", "25.000"},
         // Text without a number sets no bound (it used to give "5.000").
         {"abc", kAny},           {"", kAny}},
        "MapMileageTo");
}

// The typed number is compared with the kW figure that starts the label, not with the PS figure in
// brackets: 60 would give "55 (75 PS)", not "44 (60 PS)". Below 44 there is no step.
TEST(AutoscoutStepMappers, PowerFromTakesTheStepAtOrBelow) {
  Check(MapPowerFrom,
        {{"0", kAny},              {"43", kAny},              {"44", "44 (60 PS)"},      {"45", "44 (60 PS)"},
         {"54", "44 (60 PS)"},     {"55", "55 (75 PS)"},      {"65", "55 (75 PS)"},      {"66", "66 (90 PS)"},
         {"80", "66 (90 PS)"},     {"81", "81 (110 PS)"},     {"91", "81 (110 PS)"},     {"92", "92 (125 PS)"},
         {"109", "92 (125 PS)"},   {"110", "110 (150 PS)"},   {"146", "110 (150 PS)"},   {"147", "147 (200 PS)"},
         {"183", "147 (200 PS)"},  {"184", "184 (250 PS)"},   {"219", "184 (250 PS)"},   {"220", "220 (300 PS)"},
         {"256", "220 (300 PS)"},  {"257", "257 (350 PS)"},   {"999", "257 (350 PS)"},   {"044", "44 (60 PS)"},
         {"abc", kAny}},
        "MapPowerFrom");
}

// Each step takes over one above the previous: 44 gives the 44 step and 45 the 55 step. 0 means no
// bound, but 1 to 43 are raised to 44. Values above 257 stay at 257, where the price mapper would
// drop the bound.
TEST(AutoscoutStepMappers, PowerToTakesTheStepAtOrAboveAndBoundsSmallValuesAtTheLowest) {
  Check(MapPowerTo,
        {{"0", kAny},              {"1", "44 (60 PS)"},       {"43", "44 (60 PS)"},      {"44", "44 (60 PS)"},
         {"45", "55 (75 PS)"},     {"55", "55 (75 PS)"},      {"56", "66 (90 PS)"},      {"66", "66 (90 PS)"},
         {"67", "81 (110 PS)"},    {"81", "81 (110 PS)"},     {"82", "92 (125 PS)"},     {"92", "92 (125 PS)"},
         {"93", "110 (150 PS)"},   {"110", "110 (150 PS)"},   {"111", "147 (200 PS)"},   {"147", "147 (200 PS)"},
         {"148", "184 (250 PS)"},  {"184", "184 (250 PS)"},   {"185", "220 (300 PS)"},   {"220", "220 (300 PS)"},
         {"221", "257 (350 PS)"},  {"257", "257 (350 PS)"},   {"999", "257 (350 PS)"},   {"044", "44 (60 PS)"},
         {"abc", kAny}},
        "MapPowerTo");
}

// Dots and commas are skipped as thousands separators, and reading ends at other text after the
// digits, so "44 (60 PS)" gives 44 and not 4460. At most seven digits are taken, which keeps the
// result within an int: "12345678" becomes 1234567. Text without a number gives 0.
TEST(AutoscoutStepMappers, ParseComboNumberReadsTheLeadingNumber) {
  const struct {
    const char* typed;
    int number;
  } rows[] = {{"12.345 km", 12345}, {"12,345", 12345}, {" 150 ", 150},   {"44 (60 PS)", 44},
              {"12345678", 1234567}, {"abc", 0},        {"", 0},          {"180000", 180000}};
  for (const auto& r : rows) EXPECT_EQ(ParseComboNumber(r.typed), r.number) << r.typed;
}

// An entry is stored as shown with -1; a typed number as its step with the
// number; text that is no number as "(beliebig)" before any mapper runs.
TEST(AutoscoutStepMappers, NumberListsStoreEntriesStepsAndTypedNumbers) {
  // These entries carry thousands dots while the price mappers return plain digits, so the stored
  // text shows which way was taken: "12.500" was found in the list, "12500" came from the mapper.
  const std::vector<std::string> prices = {"(beliebig)", "500", "1.000", "12.500", "100.000"};
  const std::vector<std::string> powers = {"(beliebig)", "44 (60 PS)", "257 (350 PS)"};
  // Holds 10.000, a value the mileage mappers never return in their tables. It shows that a listed
  // entry is kept: mapped as an upper bound, 10000 would become 25.000.
  const std::vector<std::string> mileages = {"(beliebig)", "5.000", "10.000", "200.000"};
  using K = AutoscoutNumberKind;
  using S = AutoscoutRangeSide;
  // The expected text and exact number belong together. With -1 the text alone counts; otherwise
  // exact keeps what was typed, even where the step sets no bound, as with a price from 300 stored
  // as "(beliebig)" and 300.
  const struct {
    // Points at one of the lists above, which must outlive the rows.
    const std::vector<std::string>* entries;
    const char* box;
    K kind;
    S side;
    const char* text;
    int exact;
  } rows[] = {
      {&prices, "12.500", K::Price, S::From, "12.500", -1},
      {&prices, "13000", K::Price, S::From, "12500", 13000},
      {&prices, "300", K::Price, S::From, kAny, 300},
      {&prices, "300", K::Price, S::To, "500", 300},
      {&prices, "100001", K::Price, S::From, "100000", 100001},
      {&prices, "100001", K::Price, S::To, kAny, 100001},
      {&prices, "", K::Price, S::To, kAny, -1},
      {&powers, "44 (60 PS)", K::Power, S::From, "44 (60 PS)", -1},
      {&powers, "44", K::Power, S::From, "44 (60 PS)", 44},
      {&powers, "999", K::Power, S::To, "257 (350 PS)", 999},
      {&mileages, "10.000", K::Mileage, S::To, "10.000", -1},
      {&mileages, "12.345 km", K::Mileage, S::From, "5.000", 12345},
      {&mileages, "12.345 km", K::Mileage, S::To, "25.000", 12345},
      {&mileages, "180000", K::Mileage, S::From, "175.000", 180000},
      {&mileages, "abc", K::Mileage, S::To, kAny, -1},
      {&mileages, "(BELIEBIG)", K::Mileage, S::To, "(BELIEBIG)", -1},
  };
  // An entry has to match as a whole: "44" is not the entry "44 (60 PS)", so it goes through the
  // mapper and keeps 44 as its exact number, though the text comes out the same. Case is ignored
  // in the match and the typed spelling is stored, which is why "(BELIEBIG)" comes back in
  // capitals with -1.
  for (const auto& r : rows) {
    const AutoscoutNumber n = SaveAutoscoutNumber(*r.entries, r.box, r.kind, r.side);
    EXPECT_EQ(n.text, r.text) << r.box;
    EXPECT_EQ(n.exact, r.exact) << r.box;
  }
}
