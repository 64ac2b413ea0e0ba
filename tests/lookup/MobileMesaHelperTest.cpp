#include "lookup/MobileMesaHelper.h"

#include <gtest/gtest.h>

TEST(MobileMesaHelper, CountryCodes) {
  const struct {
    const char* name;
    const char* code;
  } cases[] = {
      {"Deutschland", "DE"}, {"", "DE"},          {"Österreich", "AT"},      {"Schweiz", "CH"},
      {"Großbritannien", "GB"}, {"Rußland", "RU"}, {"Weißrußland", "BY"},    {"Südkorea", "KR"},
      {"Norwegen", "NO"},    {"Ägypten", "EG"},    {"Zypern", "CY"},         {"(alle Länder)", ""},
      {"deutschland", ""},   {"Atlantis", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MobileMesaHelper::GetCountryCode(c.name), c.code) << c.name;
}
