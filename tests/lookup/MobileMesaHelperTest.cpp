/*
 * Compares the results of MobileMesaHelper's static functions with expected texts: German choice
 * texts go in, and country codes, time stamps or comma-separated keys come out. An unknown choice
 * yields an empty string. The time tests install a fake clock first, because their results count
 * back from now and carry the Berlin offset of the computed moment. The last two tests keep a
 * function pointer in each row, so one loop serves several mapping functions.
 */
#include "lookup/MobileMesaHelper.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/Clock.h"

// Capitals matter: "Deutschland" gives "DE", "deutschland" gives nothing. An empty name counts as
// "DE", while "(alle Länder)" and an unlisted name both give an empty code, so the result does not
// tell those two apart.
TEST(MobileMesaHelper, CountryCodes) {
  const struct {
    const char* name;
    const char* code;
  } cases[] = {
      {"Deutschland", "DE"}, {"", "DE"},          {"Österreich", "AT"},      {"Schweiz", "CH"},
      {"Großbritannien", "GB"}, {"Rußland", "RU"}, {"Weißrußland", "BY"},    {"Südkorea", "KR"},
      {"Norwegen", "NO"},    {"Ägypten", "EG"},     {"Mazedonien", "MK"},     {"Moldavien", "MD"},    {"Zypern", "CY"},         {"(alle Länder)", ""},
      {"deutschland", ""},   {"Atlantis", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MobileMesaHelper::GetCountryCode(c.name), c.code) << c.name;
}

// ---- publication windows (TZ=Europe/Berlin, fixed clock) ----------------------------------


TEST(MobileMesaHelper, PublicationWindowsCountBackFromNow) {
  FakeClock clock;
  // Declared after the clock it points to, so it is destroyed first and does not outlive it.
  ScopedClock installed(&clock);
  clock.SetLocal(2024, 3, 3, 14, 30, 0);  // winter time
  // A window keeps the time of day. "seit gestern" therefore means the same 24 hours as "1 Tag",
  // not the start of yesterday, and "3 Tage" back from 3 March lands on 29 February because 2024
  // is a leap year.
  const struct {
    const char* window;
    const char* start;
  } cases[] = {
      {"eine Stunde", "2024-03-03T13:30:00+01:00"}, {"24 Stunden", "2024-03-02T14:30:00+01:00"},
      {"1 Tag", "2024-03-02T14:30:00+01:00"},       {"seit gestern", "2024-03-02T14:30:00+01:00"},
      {"2 Tage", "2024-03-01T14:30:00+01:00"},      {"3 Tage", "2024-02-29T14:30:00+01:00"},
      {"4 Tage", "2024-02-28T14:30:00+01:00"},      {"5 Tage", "2024-02-27T14:30:00+01:00"},
      {"6 Tage", "2024-02-26T14:30:00+01:00"},      {"1 Woche", "2024-02-25T14:30:00+01:00"},
      {"2 Wochen", "2024-02-18T14:30:00+01:00"},    {"(beliebig)", ""},
      {"3 Wochen", ""},                             {"", ""},
      {"1 tag", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MobileMesaHelper::GetCreationTimeMin(c.window), c.start) << c.window;
}

TEST(MobileMesaHelper, TimeStampsCarryTheOffsetOfTheComputedInstant) {
  FakeClock clock;
  ScopedClock installed(&clock);
  clock.SetLocal(2024, 7, 15, 9, 5, 7);  // summer time
  EXPECT_EQ(MobileMesaHelper::GetCreationTimeMin("2 Tage"), "2024-07-13T09:05:07+02:00");
  // With true as last argument the time of day is cut to midnight; the date and its offset stay.
  EXPECT_EQ(MobileMesaHelper::FormatTimeAgo(0, 0, 0, 0, true), "2024-07-15T00:00:00+02:00");
  // The numbers are days, hours, minutes and seconds: 15 July 09:05:07 less one day, 2:03:04 is 14
  // July 07:02:03.
  EXPECT_EQ(MobileMesaHelper::FormatTimeAgo(1, 2, 3, 4, false), "2024-07-14T07:02:03+02:00");

  // Summer time began on 31 March 2024 at 02:00: a week back from 3 April
  // lies in winter time, and the stamp says so.
  clock.SetLocal(2024, 4, 3, 12, 0, 0);
  // Seven days count as 168 real hours: 12:00+02:00 is 10:00 UTC, which reads 11:00 at +01:00.
  EXPECT_EQ(MobileMesaHelper::GetCreationTimeMin("1 Woche"), "2024-03-27T11:00:00+01:00");
  // The same for the way back in autumn (27 October 2024, 03:00 -> 02:00).
  clock.SetLocal(2024, 10, 28, 12, 0, 0);
  // 12:00+01:00 is 11:00 UTC; 48 hours earlier that reads 13:00 at +02:00.
  EXPECT_EQ(MobileMesaHelper::GetCreationTimeMin("2 Tage"), "2024-10-26T13:00:00+02:00");
}

// ---- fuels, climatisation, colours, bodies -----------------------------------------------------

TEST(MobileMesaHelper, FuelsAndWordLists) {
  // One choice may stand for several keys, joined by a comma without a space. Fuels match by the
  // whole text, so "Hybrid" alone finds nothing, whereas colours are picked out of a longer text:
  // "weiß und schwarz" gives "BLACK,WHITE", not the order of the words.
  const struct {
    std::string (*map)(const std::string&);
    const char* text;
    const char* key;
  } cases[] = {
      {&MobileMesaHelper::GetFuel, "Benzin", "PETROL"},
      {&MobileMesaHelper::GetFuel, "Gas", "LPG,CNG"},
      {&MobileMesaHelper::GetFuel, "Hybrid (Benzin/Elektro)", "HYBRID"},
      {&MobileMesaHelper::GetFuel, "Hybrid", ""},
      {&MobileMesaHelper::GetFuel, "- nur Erdgas (CNG)", "CNG"},
      {&MobileMesaHelper::GetFuel, "Ethanol (FFV, E85, etc.)", "ETHANOL"},
      {&MobileMesaHelper::GetFuel, "benzin", ""},
      {&MobileMesaHelper::GetClimatisation, "Klimaanlage oder -automatik",
       "MANUAL_CLIMATISATION,AUTOMATIC_CLIMATISATION"},
      {&MobileMesaHelper::GetClimatisation, "Klimaautomatik", "AUTOMATIC_CLIMATISATION"},
      {&MobileMesaHelper::GetClimatisation, "Klimatisierung", "MANUAL_CLIMATISATION"},
      {&MobileMesaHelper::GetClimatisation, "(beliebig)", ""},
      {&MobileMesaHelper::GetColours, "weiß und schwarz", "BLACK,WHITE"},
      {&MobileMesaHelper::GetColours, "lila", ""},
      {&MobileMesaHelper::GetCarBodyTypes, "Kombi, Limousine", "EstateCar,Limousine"},
      {&MobileMesaHelper::GetCarBodyTypes, "(beliebig)", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.map(c.text), c.key) << c.text;
}

// ---- category tables ----------------------------------------------------------------------------

TEST(MobileMesaHelper, CategoryTables) {
  using H = MobileMesaHelper;
  // The same choice means different things per table: "Kastenwagen" is "VanMotorhome" for
  // motorhomes, "BoxTypeDeliveryVan" for vans and nothing for buses. A comma belongs to the text,
  // as in "Kran, stationär", and does not split it.
  const struct {
    std::string (*map)(const std::string&);
    const char* choice;
    const char* key;
  } cases[] = {
      {&H::GetMotorhomeCategory, "Teilintegrierter", "PartlyIntegrated"},
      {&H::GetMotorhomeCategory, "Kastenwagen", "VanMotorhome"},
      {&H::GetVanUpTo7500Category, "Kastenwagen", "BoxTypeDeliveryVan"},
      {&H::GetVanUpTo7500Category, "Kastenwagen hoch + lang", "HighAndLongBoxTypeDeliveryVan"},
      {&H::GetVanUpTo7500Category, "Kombi, Kleinbus bis 9 Sitze", "EstateMinibusUpTo9SeatsVan"},
      {&H::GetMotorbikeCategory, "Roller/Scooter", "Scooter"},
      {&H::GetTruckOver7500Category, "Dreiseitenkipper", "Over7500_ThreeSidedTipper"},
      {&H::GetTruckOver7500Category, "andere Lkw über 7,5t", "OtherTruckOver7500"},
      {&H::GetTrailerCategory, "Möbellift", "SkipHoistTrailer"},
      {&H::GetSemiTrailerCategory, "Tiefkühl", "BoxAndIsolatedSemiTrailer"},
      {&H::GetSemiTrailerTruckCategory, "Volumen-SZM", "VolumeTrailer"},
      {&H::GetConstructionMachineCategory, "Kran, stationär", "ConstructionCrane"},
      {&H::GetConstructionMachineCategory, "Sonstige Anbauten", "ConstructionMachine_OtherSubstructure"},
      {&H::GetBusCategory, "Überlandbus", "CrossCountryBus"},
      // "(beliebig)", with and without a row of its own, and other classes' choices
      {&H::GetMotorhomeCategory, "(beliebig)", ""},
      {&H::GetMotorbikeCategory, "(beliebig)", ""},
      {&H::GetTrailerCategory, "(beliebig)", ""},
      {&H::GetBusCategory, "Kastenwagen", ""},
      {&H::GetMotorbikeCategory, "andere", "OtherMotorbike"},
      {&H::GetMotorhomeCategory, "andere", "OtherMotorhome"},
      {&H::GetSemiTrailerTruckCategory, "Pritsche", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.map(c.choice), c.key) << c.choice;
}
