// The TrucksNL address and the TruckScout24 country parameter.
#include "search/TrucksNLURLCreator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "SearchUrlTestSupport.h"
#include "search/URL_Helper_Class.h"

namespace {

const std::string kBase = "http://www.trucks.nl/SearchResult.asp?";

// Lists with two spellings of one make and one body in two categories.
const TrucksNLLists& FilledLists() {
  static const TrucksNLLists* lists = [] {
    auto* l = new TrucksNLLists;
    MakeList& trucks = l->makesByCategory["LKW"];
    trucks.push_back(std::make_unique<OD_Marken>("DAF", "12"));
    trucks.push_back(std::make_unique<OD_Marken>("daf", "13"));
    trucks.push_back(std::make_unique<OD_Marken>("MAN", "14"));
    l->bodies = {{"LKW", "Kipper", "K1"}, {"Busse", "Kipper", "K2"}};
    return l;
  }();
  return *lists;
}

}  // namespace

TEST(TrucksNLUrl, GoldenUrls) {
  struct Case {
    const char* name;
    std::function<void(suchparameter&)> setUp;
    const TrucksNLLists& lists;
    std::string expected;
  } cases[] = {
      {"everything any", [](suchparameter&) {}, TheTrucksNLLists(),
       kBase + "category=ALLTRUCKS&make=&construction=&yearfrom=&yearuntil=&country=&SearchDescription="},
      {"make without list entries",
       [](suchparameter& a) {
         a.Kategorie = "LKW";
         a.Marke = "DAF";
       },
       TheTrucksNLLists(), kBase + "category=TRCK&construction=&yearfrom=&yearuntil=&country=&SearchDescription="},
      {"make and body from the lists, case ignored",
       [](suchparameter& a) {
         a.Kategorie = "LKW";
         a.Marke = "Daf";
         a.Aufbau = "kipper";
       },
       FilledLists(),
       kBase + "category=TRCK&make=12&make=13&construction=K1&yearfrom=&yearuntil=&country=&SearchDescription="},
      {"new and 1980 and older",
       [](suchparameter& a) {
         a.EZvon = "(neu)";
         a.EZbis = "1980 und älter";
       },
       TheTrucksNLLists(),
       kBase + "category=ALLTRUCKS&make=&construction=&yearfrom=New&yearuntil=1980&country=&SearchDescription="},
      {"a year and a country of the table",
       [](suchparameter& a) {
         a.EZvon = "2005";
         a.Land = "Vietnam";
         a.Kategorie = "Motorräder/Quads";
       },
       TheTrucksNLLists(),
       kBase + "category=BIKE&make=&construction=&yearfrom=2005&yearuntil=&country=VN&SearchDescription="},
      {"country outside the table, unknown category",
       [](suchparameter& a) {
         a.Land = "Italien";
         a.Kategorie = "Boote";
       },
       TheTrucksNLLists(), kBase + "&make=&construction=&yearfrom=&yearuntil=&SearchDescription="},
  };
  for (const Case& c : cases) {
    auto a = AnyAgent();
    a->Kategorie = "(beliebig)";
    a->Land = "(beliebig)";
    c.setUp(*a);
    CreateTrucksNLUrl(*a, c.lists);
    EXPECT_EQ(a->searchUrl, c.expected) << c.name;
  }
}

TEST(TrucksNLUrl, DescriptionIsEncoded) {
  auto a = AnyAgent();
  a->Variante = "Kran & Ladebordwand";
  CreateTrucksNLUrl(*a, TheTrucksNLLists());
  const std::string value = ValueOf(a->searchUrl, "&SearchDescription=");
  EXPECT_EQ(value, "Kran%20%26%20Ladebordwand");
  EXPECT_EQ(PercentDecoded(value), "Kran & Ladebordwand");
}

TEST(URLHelperCountryParameter, Codes) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"Malta", "&countryId=MT"},    {"(ganz Europa)", "&countryId="}, {"", "&countryId=D"},
      {"Deutschland", "&countryId=D"}, {"Luxembourg", "&countryId=L"}, {"Slowakai", "&countryId=SK"},
      {"Österreich", "&countryId=A"}, {"Italien", "&countryId=I"},     {"Atlantis", "&countryId="},
      {"malta", "&countryId="},
  };
  for (const auto& c : cases) EXPECT_EQ(URL_Helper_Class().GetCountryParameter(c.name), c.expected) << c.name;
}
