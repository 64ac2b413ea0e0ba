// The criteria on numbers, prices and dates: rows of (agent, vehicle,
// switches) -> (pass, reason) under a fixed clock (15 March 2024, 12:00).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FeedTestSupport.h"
#include "platform/Clock.h"

namespace {

using S = ZRServerFilterBase;
IgnoreConfig IgnoreAll() { return IgnoreConfig{true, true, true, true}; }

std::vector<CriterionCase> NumberCases() {
  return {
      // price: the exact bound wins over the choice text
      {"Price_ExactUpperBoundWins", S::CheckPrice, [](auto& a) { a.genauPreisbis = 10000; a.Preisbis = "5.000"; },
       [](auto& v) { v.price = "12000"; }, false, "zu teuer 1"},
      {"Price_ExactUpperBoundTakes", S::CheckPrice, [](auto& a) { a.genauPreisbis = 10000; a.Preisbis = "5.000"; },
       [](auto& v) { v.price = "9000"; }, true, ""},
      {"Price_ChoiceUpperBound", S::CheckPrice, [](auto& a) { a.Preisbis = "5.000"; },
       [](auto& v) { v.price = "6000"; }, false, "zu teuer 2"},
      {"Price_ChoiceLowerBound", S::CheckPrice, [](auto& a) { a.Preisvon = "1.000"; },
       [](auto& v) { v.price = "500"; }, false, "zu billig 2"},
      {"Price_ExactLowerBound", S::CheckPrice, [](auto& a) { a.genauPreisvon = 800; a.Preisvon = "100"; },
       [](auto& v) { v.price = "500"; }, false, "zu billig 1"},
      {"Price_NetWantedButMissing", S::CheckPrice, [](auto& a) { a.Nettpreis = 1; a.genauPreisbis = 10000; },
       [](auto& v) { v.price = "9000"; }, false, "kein Nettopreis"},
      {"Price_NetPriceCompared", S::CheckPrice, [](auto& a) { a.Nettpreis = 1; a.genauPreisbis = 10000; },
       [](auto& v) { v.price = "12000"; v.netPrice = "9000"; }, true, ""},
      {"Price_VatWanted", S::CheckPrice, [](auto& a) { a.Mwst_ausweisbar = 1; },
       [](auto& v) { v.price = "9000"; }, false, "Nicht Mwst"},
      {"Price_VatGiven", S::CheckPrice, [](auto& a) { a.Mwst_ausweisbar = 1; },
       [](auto& v) { v.price = "9000"; v.vatable = 1; }, true, ""},
      // mileage
      {"Km_ChoiceUpperBound", S::CheckKmMax, [](auto& a) { a.kmbis = "100.000"; },
       [](auto& v) { v.mileage = "125.000 km"; }, false, "km zu hoch 2"},
      {"Km_ExactUpperBoundWins", S::CheckKmMax, [](auto& a) { a.kmbis = "100.000"; a.genaukmbis = 130000; },
       [](auto& v) { v.mileage = "125.000 km"; }, true, ""},
      {"Km_ChoiceLowerBound", S::CheckKmMin, [](auto& a) { a.kmvon = "150.000"; },
       [](auto& v) { v.mileage = "125.000 km"; }, false, "km zu gering 2"},
      {"Km_ExactLowerBound", S::CheckKmMin, [](auto& a) { a.genaukmvon = 130000; },
       [](auto& v) { v.mileage = "125000 KM"; }, false, "km zu gering 1"},
      {"Km_Any", S::CheckKmMax, nullptr, [](auto& v) { v.mileage = "999.999 km"; }, true, ""},
      // power
      {"Power_ChoiceWithPs", S::CheckPowerMin, [](auto& a) { a.kwvon = "80 kW (109 PS)"; },
       [](auto& v) { v.power = "75 kW"; }, false, "Leistung zu gering 2"},
      {"Power_ChoiceWithoutBlankIsZero", S::CheckPowerMin, [](auto& a) { a.kwvon = "80"; },
       [](auto& v) { v.power = "75 kW"; }, true, ""},
      {"Power_ChoiceUpperBound", S::CheckPowerMax, [](auto& a) { a.kwbis = "70 kW (95 PS)"; },
       [](auto& v) { v.power = "75 kW"; }, false, "Leistung zu hoch 2"},
      {"Power_ExactUpperBound", S::CheckPowerMax, [](auto& a) { a.genaukwbis = 74; },
       [](auto& v) { v.power = "75 kW"; }, false, "Leistung zu hoch 1"},
      // first registration
      {"RegFrom_MonthBefore", S::CheckFirstRegistrationFrom, [](auto& a) { a.EZvon = "2005"; a.ezVonMonth = "6"; },
       [](auto& v) { v.firstRegistration = "05/05"; }, false, "EZ zu alt"},
      {"RegFrom_SameMonth", S::CheckFirstRegistrationFrom, [](auto& a) { a.EZvon = "2005"; a.ezVonMonth = "6"; },
       [](auto& v) { v.firstRegistration = "06/05"; }, true, ""},
      {"RegFrom_OtherFormPasses", S::CheckFirstRegistrationFrom, [](auto& a) { a.EZvon = "2005"; },
       [](auto& v) { v.firstRegistration = "2005"; }, true, ""},
      // The Mobile feed's MM/YYYY is compared like MM/YY.
      {"RegFrom_FourDigitMonthBefore", S::CheckFirstRegistrationFrom,
       [](auto& a) { a.EZvon = "2015"; a.ezVonMonth = "6"; }, [](auto& v) { v.firstRegistration = "05/2015"; }, false,
       "EZ zu alt"},
      {"RegFrom_FourDigitSameMonth", S::CheckFirstRegistrationFrom,
       [](auto& a) { a.EZvon = "2015"; a.ezVonMonth = "6"; }, [](auto& v) { v.firstRegistration = "06/2015"; }, true,
       ""},
      {"RegTo_FourDigitNextYear", S::CheckFirstRegistrationTo, [](auto& a) { a.EZbis = "2018"; a.ezBisMonth = "x"; },
       [](auto& v) { v.firstRegistration = "01/2019"; }, false, "EZ zu neu"},
      {"RegTo_FourDigitKeepsItsCentury", S::CheckFirstRegistrationTo,
       [](auto& a) { a.EZbis = "1929"; a.ezBisMonth = "x"; }, [](auto& v) { v.firstRegistration = "12/1929"; }, true,
       ""},
      {"RegFrom_SixCharactersPass", S::CheckFirstRegistrationFrom, [](auto& a) { a.EZvon = "2015"; },
       [](auto& v) { v.firstRegistration = "5/2010"; }, true, ""},
      {"RegFrom_Missing", S::CheckFirstRegistrationFrom, [](auto& a) { a.EZvon = "2005"; }, nullptr, false,
       "keine Erstzulassung"},
      {"RegFrom_MissingIgnored", S::CheckFirstRegistrationFrom, [](auto& a) { a.EZvon = "2005"; }, nullptr, true,
       "", IgnoreAll()},
      {"RegFrom_TwoDigitYear30Is1930", S::CheckFirstRegistrationFrom, [](auto& a) { a.EZvon = "1931"; },
       [](auto& v) { v.firstRegistration = "01/30"; }, false, "EZ zu alt"},
      {"RegTo_NoMonthMeansDecember", S::CheckFirstRegistrationTo, [](auto& a) { a.EZbis = "2005"; a.ezBisMonth = "x"; },
       [](auto& v) { v.firstRegistration = "12/05"; }, true, ""},
      {"RegTo_NextYear", S::CheckFirstRegistrationTo, [](auto& a) { a.EZbis = "2005"; a.ezBisMonth = "x"; },
       [](auto& v) { v.firstRegistration = "01/06"; }, false, "EZ zu neu"},
      {"RegTo_TwoDigitYear29Is2029", S::CheckFirstRegistrationTo, [](auto& a) { a.EZbis = "2029"; a.ezBisMonth = "11"; },
       [](auto& v) { v.firstRegistration = "12/29"; }, false, "EZ zu neu"},
      {"RegTo_Any", S::CheckFirstRegistrationTo, nullptr, nullptr, true, ""},
      // year of construction
      {"BuildYear_TooOld", S::CheckBuildYearFrom, [](auto& a) { a.EZvon = "2005"; },
       [](auto& v) { v.constructionYear = "2004"; }, false, "Baujahr zu alt"},
      {"BuildYear_SameYear", S::CheckBuildYearFrom, [](auto& a) { a.EZvon = "2005"; },
       [](auto& v) { v.constructionYear = "2005"; }, true, ""},
      {"BuildYear_NotFourCharacters", S::CheckBuildYearFrom, [](auto& a) { a.EZvon = "2005"; },
       [](auto& v) { v.constructionYear = "04"; }, true, ""},
      {"BuildYear_TooNew", S::CheckBuildYearTo, [](auto& a) { a.EZbis = "2010"; },
       [](auto& v) { v.constructionYear = "2011"; }, false, "Baujahr zu neu"},
      // weight
      {"Weight_TooLight", S::CheckWeight, [](auto& a) { a.minLicensedWeight = 3500; },
       [](auto& v) { v.licensedWeight = "3000"; }, false, "zu leicht"},
      {"Weight_TooHeavy", S::CheckWeight, [](auto& a) { a.maxLicensedWeight = 7500; },
       [](auto& v) { v.licensedWeight = "8000"; }, false, "zu schwer"},
      {"Weight_Missing", S::CheckWeight, [](auto& a) { a.minLicensedWeight = 3500; }, nullptr, false,
       "kein zulässiges Gesamtgewicht"},
      {"Weight_MissingIgnoredPassesMinimum", S::CheckWeight, [](auto& a) { a.minLicensedWeight = 3500; }, nullptr,
       true, "", IgnoreAll()},
      {"Weight_NoBounds", S::CheckWeight, nullptr, nullptr, true, ""},
      // payload
      {"Payload_Over20Passes25000", S::CheckPayload, [](auto& a) { a.Nutzlast = "über 20 t"; },
       [](auto& v) { v.loadCapacity = "25000"; }, true, ""},
      {"Payload_Over20Fails20000", S::CheckPayload, [](auto& a) { a.Nutzlast = "über 20 t"; },
       [](auto& v) { v.loadCapacity = "20000"; }, false, "nicht über 20 t"},
      {"Payload_10To20Takes20000", S::CheckPayload, [](auto& a) { a.Nutzlast = "10,001 bis 20 t"; },
       [](auto& v) { v.loadCapacity = "20000"; }, true, ""},
      {"Payload_UpTo1_5ReasonAsWritten", S::CheckPayload, [](auto& a) { a.Nutzlast = "bis 1,5 t"; },
       [](auto& v) { v.loadCapacity = "1600"; }, false, "über 2,8 t"},
      {"Payload_Missing", S::CheckPayload, [](auto& a) { a.Nutzlast = "bis 1,5 t"; }, nullptr, false,
       "keine Nutzlast"},
      // seat counts
      {"SeatCount_TooFew", S::CheckSeatCount, [](auto& a) { a.Sitzevon = "5"; }, [](auto& v) { v.seats = "4"; },
       false, "zu wenig Sitze"},
      {"SeatCount_None", S::CheckSeatCount, [](auto& a) { a.Sitzevon = "5"; }, nullptr, false, "keine Sitze"},
      {"SeatCount_TooMany", S::CheckSeatCount, [](auto& a) { a.Sitzebis = "7"; }, [](auto& v) { v.seats = "9"; },
       false, "zu viele Sitze"},
      // seat classes
      {"Seats_3To6RejectsTwo", S::CheckSeats, [](auto& a) { a.Sitzevon = "3 bis 6"; },
       [](auto& v) { v.seats = "2"; }, false, "nicht 3 bis 6 Sitze"},
      {"Seats_3To6TakesThree", S::CheckSeats, [](auto& a) { a.Sitzevon = "3 bis 6"; },
       [](auto& v) { v.seats = "3"; }, true, ""},
      {"Seats_3To6RejectsSeven", S::CheckSeats, [](auto& a) { a.Sitzevon = "3 bis 6"; },
       [](auto& v) { v.seats = "7"; }, false, "nicht 3 bis 6 Sitze"},
      {"Seats_MoreThan6", S::CheckSeats, [](auto& a) { a.Sitzevon = "mehr als 6"; },
       [](auto& v) { v.seats = "6"; }, false, "nicht mehr als 6 Sitze"},
      {"Seats_BusUsesBodyField", S::CheckSeats, [](auto& a) { a.Aufbau = "20-29"; a.Sitzevon = "2"; },
       [](auto& v) { v.vehicleClass = 5; v.seats = "30"; }, false, "nicht 20-29 Sitze"},
      {"Seats_BusInClass", S::CheckSeats, [](auto& a) { a.Aufbau = " 20-29 "; },
       [](auto& v) { v.vehicleClass = 5; v.seats = "25"; }, true, ""},
      {"Seats_NoSeats", S::CheckSeats, [](auto& a) { a.Sitzevon = "2"; }, nullptr, false, "keine Sitze"},
      // general inspection (clock: March 2024)
      {"Tuev_SixMonthsAugustFails", S::CheckTuev, [](auto& a) { a.MonthsTillInspection = "6"; },
       [](auto& v) { v.generalInspection = "08/24"; }, false, "Zu wenig Tüv"},
      {"Tuev_SixMonthsSeptemberPasses", S::CheckTuev, [](auto& a) { a.MonthsTillInspection = "6"; },
       [](auto& v) { v.generalInspection = "09/24"; }, true, ""},
      {"Tuev_NewAlwaysPasses", S::CheckTuev, [](auto& a) { a.MonthsTillInspection = "24"; },
       [](auto& v) { v.generalInspection = "Neu"; }, true, ""},
      {"Tuev_NewWanted", S::CheckTuev, [](auto& a) { a.MonthsTillInspection = "Neu"; },
       [](auto& v) { v.generalInspection = "05/26"; }, false, "Tüv nicht neu"},
      {"Tuev_Missing", S::CheckTuev, [](auto& a) { a.MonthsTillInspection = "6"; }, nullptr, false, "Tüv fehlt"},
      {"Tuev_MissingIgnored", S::CheckTuev, [](auto& a) { a.MonthsTillInspection = "6"; }, nullptr, true, "",
       IgnoreAll()},
      {"Tuev_AnyTakesMissing", S::CheckTuev, [](auto& a) { a.MonthsTillInspection = "(beliebig)"; }, nullptr, true,
       ""},
      // operating hours
      {"Hours_5000InMiddleClass", S::CheckOperatingHours, [](auto& a) { a.Fahrzeugart = "von 1001 bis 5000"; },
       [](auto& v) { v.operatingHours = "5000"; }, true, ""},
      {"Hours_5000AlsoOver5000", S::CheckOperatingHours, [](auto& a) { a.Fahrzeugart = "über 5000"; },
       [](auto& v) { v.operatingHours = "5000"; }, true, ""},
      {"Hours_4999NotOver5000", S::CheckOperatingHours, [](auto& a) { a.Fahrzeugart = "über 5000"; },
       [](auto& v) { v.operatingHours = "4999"; }, false, "unter 5000 Stunden "},
      {"Hours_5001Over5000", S::CheckOperatingHours, [](auto& a) { a.Fahrzeugart = "über 5000"; },
       [](auto& v) { v.operatingHours = "5001"; }, true, ""},
      {"Hours_UpTo1000", S::CheckOperatingHours, [](auto& a) { a.Fahrzeugart = "bis 1000"; },
       [](auto& v) { v.operatingHours = "1200"; }, false, "über 1000 Stunden "},
      {"Hours_MiddleClassTooFew", S::CheckOperatingHours, [](auto& a) { a.Fahrzeugart = "von 1001 bis 5000"; },
       [](auto& v) { v.operatingHours = "1000"; }, false, "nicht 1001 bis 5000 Stunden "},
  };
}

class NumberCriteria : public ::testing::TestWithParam<CriterionCase> {
 protected:
  void SetUp() override { clock_.SetLocal(2024, 3, 15, 12, 0, 0); }
  FakeClock clock_;
  ScopedClock scoped_{&clock_};
};

TEST_P(NumberCriteria, GiveTheRowsOutcome) { ExpectRowOutcome(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Rows, NumberCriteria, ::testing::ValuesIn(NumberCases()),
                         CaseName);

TEST(InspectionMonths, AddsExactlyTheMonths) {
  FakeClock clock;
  clock.SetLocal(2024, 3, 15, 12, 0, 0);
  ScopedClock scoped(&clock);
  struct Case {
    const char* months;
    const char* inspection;
    bool left;
  } cases[] = {
      {"11", "01/25", false}, {"11", "02/25", true},   // March + 11 = February 2025
      {"18", "08/25", false}, {"18", "09/25", true},   // one year and six months
      {"12", "02/25", false}, {"12", "03/25", true},
      {"30", "08/26", false}, {"30", "09/26", true},   // more than two years
      {"0", "02/24", false},  {"0", "03/24", true},
      {"6", "2025", true},    {"6", "", true},          // no month: nothing to compare
  };
  for (const Case& c : cases)
    EXPECT_EQ(S::HasInspectionMonthsLeft(c.months, c.inspection), c.left) << c.months << " " << c.inspection;
}

TEST(ParseNumber, StripsUnitsAndSeparators) {
  const std::pair<const char*, long> cases[] = {
      {"12.500 €", 12500}, {"150 kW", 150}, {"", 0}, {"125.000 km", 125000}, {" 1,5 ", 15}, {"abc", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(S::ParseNumber(text), value) << text;
}

TEST(PriceBounds, FilterOwnPriceUsesTheSameBounds) {
  const AgentCriteria agent = Prepared([](auto& a) { a.genauPreisvon = 1000; a.Preisbis = "2.000"; });
  bool pass = true;
  std::string reason;
  S::CheckPriceMin(agent, 1500, pass, reason);
  S::CheckPriceMax(agent, 1500, pass, reason);
  EXPECT_TRUE(pass);
  S::CheckPriceMax(agent, 2500, pass, reason);
  EXPECT_EQ(reason, "zu teuer 2");
}

}  // namespace
