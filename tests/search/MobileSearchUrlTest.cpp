// The Mobile marketplace's result page of a Mobile car agent.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SearchUrlTestSupport.h"
#include "lookup/LookupData.h"
#include "lookup/ZipLocationManager.h"
#include "search/URLCreator.h"

namespace {

const std::string kBase = "https://suchen.mobile.de/fahrzeuge/search.html?";

class MobileSearchUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zips.ParseLocations(
        "<r><LocationInformation country=\"DE\" zip=\"80331\" long=\"11.575492\" lat=\"48.137222\" city=\"M\"/>"
        "<LocationInformation country=\"DE\" zip=\"60311\" long=\"9.000000\" lat=\"50.1\" city=\"F\"/></r>");
  }
  // The page of an agent with no restriction but what setUp gives it.
  std::string Page(const std::function<void(suchparameter&)>& setUp, unsigned char* exact = nullptr) {
    auto a = AnyAgent();
    a->searchUrl = "unverändert";
    setUp(*a);
    URLCreator().CreateMobileSearchUrl(*a, zips);
    EXPECT_EQ(a->searchUrl, "unverändert");
    if (exact) *exact = a->adAgeByMarketplace;
    return a->secondUrl;
  }
  ZipLocationManager zips;
};

}  // namespace

TEST_F(MobileSearchUrlTest, GoldenUrls) {
  static const HierarchicalLookupData vw("17200", "Volkswagen", "17200", "Volkswagen");
  static const HierarchicalLookupData golf("11", "Golf", "11", "Golf");
  struct Case {
    const char* name;
    std::function<void(suchparameter&)> setUp;
    std::string expected;
    unsigned char exact;
  } cases[] = {
      {"empty agent", [](suchparameter&) {}, kBase + "&isSearchRequest=true&scopeId=C", 1},
      {"parts in alphabetical order",
       [](suchparameter& a) {
         a.NurPrivat = 1;
         a.NurHaendler = 1;
         a.Land = "Deutschland";
         a.Fahrzeugart = "Kombi";
         a.Getriebe = "Automatik";
         a.Mwst_ausweisbar = 1;
       },
       kBase +
           "&adLimitation=ONLY_FSBO_ADS&ambitCountry=DE&categories=EstateCar&isSearchRequest=true&scopeId=C"
           "&transmissions=AUTOMATIC_GEAR&vatable=true",
       1},
      {"registration months, day 31 for every month",
       [](suchparameter& a) {
         a.EZvon = "2010";
         a.ezVonMonth = "3";
         a.EZbis = "2012";
         a.ezBisMonth = "2";
       },
       kBase +
           "&isSearchRequest=true&maxFirstRegistrationDate=2012-02-31&minFirstRegistrationDate=2010-03-01"
           "&scopeId=C",
       1},
      {"power text up to its first blank", [](suchparameter& a) { a.kwvon = "74 kW (100 PS)"; },
       kBase + "&isSearchRequest=true&minPowerAsArray=74&minPowerAsArray=KW&scopeId=C", 1},
      {"exact power",
       [](suchparameter& a) {
         a.kwvon = "74 kW (100 PS)";
         a.genaukwvon = 90;
         a.kwbis = "1.000";
       },
       kBase +
           "&isSearchRequest=true&maxPowerAsArray=1000&maxPowerAsArray=KW&minPowerAsArray=90&minPowerAsArray=KW"
           "&scopeId=C",
       1},
      {"radius 50 km with coordinates",
       [](suchparameter& a) {
         a.Land = "Deutschland";
         a.PLZ = "80331";
         a.PLZUmkreis = "50 km";
       },
       kBase +
           "&ambitCountry=DE&isSearchRequest=true&ll=48.1372%2C11.5755&rd=50&scopeId=C&zipcode=80331"
           "&zipcodeRadius=50",
       1},
      {"coordinates without trailing zeros",
       [](suchparameter& a) {
         a.Land = "Deutschland";
         a.PLZ = "60311";
         a.PLZUmkreis = "100 km";
       },
       kBase + "&ambitCountry=DE&isSearchRequest=true&ll=50.1%2C9&rd=100&scopeId=C&zipcode=60311&zipcodeRadius=100",
       1},
      {"post code missing from the table",
       [](suchparameter& a) {
         a.Land = "Deutschland";
         a.PLZ = "99999";
         a.PLZUmkreis = "50 km";
       },
       kBase + "&ambitCountry=DE&isSearchRequest=true&rd=50&scopeId=C&zipcode=99999&zipcodeRadius=50", 1},
      {"radius Kein",
       [](suchparameter& a) {
         a.Land = "Deutschland";
         a.PLZ = "80331";
         a.PLZUmkreis = "Kein";
       },
       kBase + "&ambitCountry=DE&isSearchRequest=true&scopeId=C&zipcode=80331", 1},
      {"radius Alle",
       [](suchparameter& a) {
         a.Land = "Deutschland";
         a.PLZ = "80331";
         a.PLZUmkreis = "Alle";
       },
       kBase + "&ambitCountry=DE&isSearchRequest=true&scopeId=C", 1},
      {"other country: no location",
       [](suchparameter& a) {
         a.Land = "Österreich";
         a.PLZ = "80331";
         a.PLZUmkreis = "50 km";
       },
       kBase + "&ambitCountry=AT&isSearchRequest=true&scopeId=C", 1},
      {"24 Stunden", [](suchparameter& a) { a.AlterderAnzeige = "24 Stunden"; },
       kBase + "&daysAfterCreation=1&isSearchRequest=true&scopeId=C", 0},
      {"eine Stunde", [](suchparameter& a) { a.AlterderAnzeige = "eine Stunde"; },
       kBase + "&daysAfterCreation=1&isSearchRequest=true&scopeId=C", 0},
      {"1 Tag", [](suchparameter& a) { a.AlterderAnzeige = "1 Tag"; },
       kBase + "&daysAfterCreation=1&isSearchRequest=true&scopeId=C", 1},
      {"make and model ids, prices, mileage",
       [](suchparameter& a) {
         a.Marke = "Volkswagen";
         a.makeEntry = &vw;
         a.Model = "Golf";
         a.modelEntry = &golf;
         a.Preisvon = "5.000";
         a.genauPreisbis = 20000;
         a.Preisbis = "15.000";
         a.kmvon = "10.000";
         a.kmbis = "90.000";
         a.genaukmbis = 85000;
       },
       kBase +
           "&isSearchRequest=true&makeModelVariant1.makeId=17200&makeModelVariant1.modelId=11&maxMileage=85000"
           "&maxPrice=20000&minMileage=10000&minPrice=5000&scopeId=C",
       1},
      {"model record without make record",
       [](suchparameter& a) {
         a.Model = "Golf";
         a.modelEntry = &golf;
       },
       kBase + "&isSearchRequest=true&scopeId=C", 1},
      {"equipment, both electric seat flags, rear sensors once",
       [](suchparameter& a) {
         a.Elek_Sitze = 1;
         a.HasElectricAdjustableSeats = 1;
         a.Einparkhilfe = 1;
         a.HasEinparkhilfeSensorHinten = 1;
         a.Anhaengerkupplung = 1;
         a.Export = 1;
       },
       kBase +
           "&export=ONLY_EXPORT&features=ELECTRIC_ADJUSTABLE_SEATS&features=ELECTRIC_ADJUSTABLE_SEATS"
           "&isSearchRequest=true&pa=REAR_SENSORS&scopeId=C&tct=TRAILER_COUPLING_FIX",
       1},
      {"colours, doors, damage, emission, sticker, climate, seats, inspection",
       [](suchparameter& a) {
         a.Farbe = "schwarz weiß ";
         a.Aufbau = "4/5";
         a.Unfallfahrzeug = "Nicht anzeigen";
         a.Schadstoffklasse = "Euro 6d-TEMP";
         a.Feinstaubplakette = "Grün";
         a.Klimatisierung = "Klimaanlage";
         a.Sitzevon = "4";
         a.Sitzebis = "7";
         a.MonthsTillInspection = "Neu";
         a.Kraftstoff = "Gas";
         a.HasFabricInterior = 1;
       },
       kBase +
           "&climatisation=MANUAL_CLIMATISATION&colors=BLACK&colors=WHITE&damageUnrepaired=NO_DAMAGE_UNREPAIRED"
           "&doorCount=FOUR_OR_FIVE&emissionClass=EURO6D_TEMP&emissionsSticker=EMISSIONSSTICKER_GREEN"
           "&fuels=LPG,CNG&interiorTypes=FABRIC&isSearchRequest=true&maxSeats=7&minHu=0&minSeats=4&scopeId=C",
       1},
  };
  for (const Case& c : cases) {
    unsigned char exact = 9;
    EXPECT_EQ(Page(c.setUp, &exact), c.expected) << c.name;
    EXPECT_EQ(exact, c.exact) << c.name;
  }
}

TEST_F(MobileSearchUrlTest, ModelDescriptionIsEncoded) {
  const std::string url = Page([](suchparameter& a) { a.Variante = "Golf GTI & R"; });
  const std::string value = ValueOf(url, "makeModelVariant1.modelDescription=");
  EXPECT_EQ(value, "Golf%20GTI%20%26%20R");
  EXPECT_EQ(PercentDecoded(value), "Golf GTI & R");
}
