// AutoScout24 bounds rounded onto the Mobile choice lists: every table row at
// both of its edges, the stepped stretches, and texts that are no number.
#include "mobile/AsToMobileConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Method = std::string (convert_as_to_mobile::*)(const std::string&) const;

struct Case {
  const char* name;
  Method method;
  const char* in;
  const char* out;
};

const Case kCases[] = {
    // Price from: the lower bound goes down.
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "499", "(beliebig)"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "500", "1.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "1.999", "1.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "2000", "2.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "2999", "2.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "3000", "3.500"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "3999", "3.500"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "4000", "4.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "12.500", "12.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "14999", "14.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "15000", "15.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "17499", "15.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "17500", "17.500"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "19999", "17.500"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "20000", "20.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "22499", "20.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "22500", "22.500"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "24999", "22.500"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "25000", "25.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "26999", "25.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "27000", "27.500"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "29999", "27.500"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "30000", "30.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "34999", "30.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "35000", "35.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "39999", "35.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "40000", "40.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "49999", "40.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "50000", "55.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "9999999999999999999", "55.000"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "-5", "(beliebig)"},
    {"PriceFrom", &convert_as_to_mobile::PriceFrom, "VB", "(beliebig)"},
    // Price to: the upper bound goes up.
    {"PriceTo", &convert_as_to_mobile::PriceTo, "VB", "1000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "1000", "1000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "1001", "2.000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "12.500", "13.000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "14001", "15.000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "15000", "15.000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "15001", "17.500"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "17500", "17.500"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "17501", "20.000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "20000", "20.000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "20001", "22.500"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "22500", "22.500"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "22501", "25.000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "25000", "25.000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "25001", "27.500"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "27500", "27.500"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "27501", "30.000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "30000", "30.000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "30001", "35.000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "35000", "35.000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "35001", "40.000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "40000", "40.000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "40001", "50.000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "50000", "50.000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "50001", "55.000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "55000", "55.000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "55001", "60.000"},
    {"PriceTo", &convert_as_to_mobile::PriceTo, "9999999999999999999", "60.000"},
    // Year from: 1990-2005 as they are.
    {"YearFrom", &convert_as_to_mobile::YearFrom, "1959", "vor 1960"},
    {"YearFrom", &convert_as_to_mobile::YearFrom, "1960", "1960"},
    {"YearFrom", &convert_as_to_mobile::YearFrom, "1969", "1960"},
    {"YearFrom", &convert_as_to_mobile::YearFrom, "1970", "1970"},
    {"YearFrom", &convert_as_to_mobile::YearFrom, "1974", "1970"},
    {"YearFrom", &convert_as_to_mobile::YearFrom, "1975", "1975"},
    {"YearFrom", &convert_as_to_mobile::YearFrom, "1979", "1975"},
    {"YearFrom", &convert_as_to_mobile::YearFrom, "1980", "1980"},
    {"YearFrom", &convert_as_to_mobile::YearFrom, "1984", "1980"},
    {"YearFrom", &convert_as_to_mobile::YearFrom, "1985", "1985"},
    {"YearFrom", &convert_as_to_mobile::YearFrom, "1989", "1985"},
    {"YearFrom", &convert_as_to_mobile::YearFrom, "1990", "1990"},
    {"YearFrom", &convert_as_to_mobile::YearFrom, "2005", "2005"},
    {"YearFrom", &convert_as_to_mobile::YearFrom, "2006", "(beliebig)"},
    {"YearFrom", &convert_as_to_mobile::YearFrom, "2010", "(beliebig)"},
    // Year to.
    {"YearTo", &convert_as_to_mobile::YearTo, "1960", "vor 1960"},
    {"YearTo", &convert_as_to_mobile::YearTo, "1961", "1970"},
    {"YearTo", &convert_as_to_mobile::YearTo, "1970", "1970"},
    {"YearTo", &convert_as_to_mobile::YearTo, "1971", "1975"},
    {"YearTo", &convert_as_to_mobile::YearTo, "1975", "1975"},
    {"YearTo", &convert_as_to_mobile::YearTo, "1976", "1980"},
    {"YearTo", &convert_as_to_mobile::YearTo, "1980", "1980"},
    {"YearTo", &convert_as_to_mobile::YearTo, "1981", "1985"},
    {"YearTo", &convert_as_to_mobile::YearTo, "1985", "1985"},
    {"YearTo", &convert_as_to_mobile::YearTo, "1986", "1990"},
    {"YearTo", &convert_as_to_mobile::YearTo, "1989", "1990"},
    {"YearTo", &convert_as_to_mobile::YearTo, "1990", "1990"},
    {"YearTo", &convert_as_to_mobile::YearTo, "2005", "2005"},
    {"YearTo", &convert_as_to_mobile::YearTo, "2006", "(beliebig)"},
    {"YearTo", &convert_as_to_mobile::YearTo, "2010", "(beliebig)"},
    // Mileage from.
    {"MileageFrom", &convert_as_to_mobile::MileageFrom, "4.999", "(beliebig)"},
    {"MileageFrom", &convert_as_to_mobile::MileageFrom, "5000", "5.000"},
    {"MileageFrom", &convert_as_to_mobile::MileageFrom, "9999", "5.000"},
    {"MileageFrom", &convert_as_to_mobile::MileageFrom, "10000", "10.000"},
    {"MileageFrom", &convert_as_to_mobile::MileageFrom, "85.000", "80.000"},
    {"MileageFrom", &convert_as_to_mobile::MileageFrom, "99999", "90.000"},
    {"MileageFrom", &convert_as_to_mobile::MileageFrom, "100000", "100.000"},
    {"MileageFrom", &convert_as_to_mobile::MileageFrom, "124999", "100.000"},
    {"MileageFrom", &convert_as_to_mobile::MileageFrom, "125000", "125.000"},
    {"MileageFrom", &convert_as_to_mobile::MileageFrom, "149999", "125.000"},
    {"MileageFrom", &convert_as_to_mobile::MileageFrom, "150000", "150.000"},
    // Mileage to.
    {"MileageTo", &convert_as_to_mobile::MileageTo, "km", "(beliebig)"},
    {"MileageTo", &convert_as_to_mobile::MileageTo, "5000", "(beliebig)"},
    {"MileageTo", &convert_as_to_mobile::MileageTo, "5001", "10.000"},
    {"MileageTo", &convert_as_to_mobile::MileageTo, "10000", "10.000"},
    {"MileageTo", &convert_as_to_mobile::MileageTo, "10001", "20.000"},
    {"MileageTo", &convert_as_to_mobile::MileageTo, "85.000", "90.000"},
    {"MileageTo", &convert_as_to_mobile::MileageTo, "100000", "100.000"},
    {"MileageTo", &convert_as_to_mobile::MileageTo, "100001", "125.000"},
    {"MileageTo", &convert_as_to_mobile::MileageTo, "125000", "125.000"},
    {"MileageTo", &convert_as_to_mobile::MileageTo, "125001", "150.000"},
    {"MileageTo", &convert_as_to_mobile::MileageTo, "150000", "150.000"},
    {"MileageTo", &convert_as_to_mobile::MileageTo, "150001", "200.000"},
    // Power from: the kW before the first blank.
    {"PowerFrom", &convert_as_to_mobile::PowerFrom, "43 kW", "(beliebig)"},
    {"PowerFrom", &convert_as_to_mobile::PowerFrom, "44 kW (60 PS)", "44 kW (60 PS)"},
    {"PowerFrom", &convert_as_to_mobile::PowerFrom, "54 kW", "44 kW (60 PS)"},
    {"PowerFrom", &convert_as_to_mobile::PowerFrom, "55 kW", "55 kW (75 PS)"},
    {"PowerFrom", &convert_as_to_mobile::PowerFrom, "65 kW", "55 kW (75 PS)"},
    {"PowerFrom", &convert_as_to_mobile::PowerFrom, "66 kW", "66 kW (90 PS)"},
    {"PowerFrom", &convert_as_to_mobile::PowerFrom, "73 kW", "66 kW (90 PS)"},
    {"PowerFrom", &convert_as_to_mobile::PowerFrom, "74 kW", "74 kW (100 PS)"},
    {"PowerFrom", &convert_as_to_mobile::PowerFrom, "84 kW", "74 kW (100 PS)"},
    {"PowerFrom", &convert_as_to_mobile::PowerFrom, "85 kW", "85 kW (116 PS)"},
    {"PowerFrom", &convert_as_to_mobile::PowerFrom, "95 kW", "85 kW (116 PS)"},
    {"PowerFrom", &convert_as_to_mobile::PowerFrom, "96 kW", "96 kW (130 PS)"},
    {"PowerFrom", &convert_as_to_mobile::PowerFrom, "109 kW", "96 kW (130 PS)"},
    {"PowerFrom", &convert_as_to_mobile::PowerFrom, "110 kW", "110 kW (150 PS)"},
    {"PowerFrom", &convert_as_to_mobile::PowerFrom, "146 kW", "110 kW (150 PS)"},
    {"PowerFrom", &convert_as_to_mobile::PowerFrom, "147 kW", "184 kW (250 PS)"},
    {"PowerFrom", &convert_as_to_mobile::PowerFrom, "100", "(beliebig)"},  // no blank: reads 0
    // Power to.
    {"PowerTo", &convert_as_to_mobile::PowerTo, "viel", "44 kW (60 PS)"},
    {"PowerTo", &convert_as_to_mobile::PowerTo, "44 kW", "44 kW (60 PS)"},
    {"PowerTo", &convert_as_to_mobile::PowerTo, "45 kW", "55 kW (75 PS)"},
    {"PowerTo", &convert_as_to_mobile::PowerTo, "55 kW", "55 kW (75 PS)"},
    {"PowerTo", &convert_as_to_mobile::PowerTo, "56 kW", "66 kW (90 PS)"},
    {"PowerTo", &convert_as_to_mobile::PowerTo, "66 kW", "66 kW (90 PS)"},
    {"PowerTo", &convert_as_to_mobile::PowerTo, "67 kW", "74 kW (100 PS)"},
    {"PowerTo", &convert_as_to_mobile::PowerTo, "74 kW", "74 kW (100 PS)"},
    {"PowerTo", &convert_as_to_mobile::PowerTo, "75 kW", "85 kW (116 PS)"},
    {"PowerTo", &convert_as_to_mobile::PowerTo, "85 kW", "85 kW (116 PS)"},
    {"PowerTo", &convert_as_to_mobile::PowerTo, "86 kW", "96 kW (130 PS)"},
    {"PowerTo", &convert_as_to_mobile::PowerTo, "96 kW", "96 kW (130 PS)"},
    {"PowerTo", &convert_as_to_mobile::PowerTo, "97 kW", "110 kW (150 PS)"},
    {"PowerTo", &convert_as_to_mobile::PowerTo, "110 kW", "110 kW (150 PS)"},
    {"PowerTo", &convert_as_to_mobile::PowerTo, "111 kW", "147 kW (200 PS)"},
    {"PowerTo", &convert_as_to_mobile::PowerTo, "147 kW", "147 kW (200 PS)"},
    {"PowerTo", &convert_as_to_mobile::PowerTo, "148 kW", "184 kW (250 PS)"},
};

TEST(AsToMobileConversion, EveryRowAtItsEdges) {
  const convert_as_to_mobile convert;
  for (const Case& c : kCases) {
    EXPECT_EQ((convert.*c.method)(c.in), c.out) << c.name << "(\"" << c.in << "\")";
  }
}

TEST(AsToMobileConversion, AnyComesBackFromEveryMethod) {
  const convert_as_to_mobile convert;
  const Method all[] = {&convert_as_to_mobile::PriceFrom,   &convert_as_to_mobile::PriceTo,
                        &convert_as_to_mobile::YearFrom,    &convert_as_to_mobile::YearTo,
                        &convert_as_to_mobile::MileageFrom, &convert_as_to_mobile::MileageTo,
                        &convert_as_to_mobile::PowerFrom,   &convert_as_to_mobile::PowerTo};
  for (Method m : all) EXPECT_EQ((convert.*m)("(beliebig)"), "(beliebig)");
}

// Every whole thousand of the stepped price stretches: down to the thousand at
// or below, up to the one at or above.
TEST(AsToMobileConversion, SteppedStretchesLandOnWholeSteps) {
  const convert_as_to_mobile convert;
  for (int k = 4; k <= 14; ++k) {
    const std::string thousand = std::to_string(k) + ".000";
    EXPECT_EQ(convert.PriceFrom(std::to_string(k * 1000 + 999)), thousand);
    EXPECT_EQ(convert.PriceTo(std::to_string((k - 1) * 1000 + 1)), thousand);
  }
  for (int k = 1; k <= 9; ++k) {
    const std::string tenThousand = std::to_string(k) + "0.000";
    EXPECT_EQ(convert.MileageFrom(std::to_string(k * 10000 + 9999)), tenThousand);
    EXPECT_EQ(convert.MileageTo(std::to_string(k * 10000)), tenThousand);
  }
}

}  // namespace
