// The criteria on texts, choices and equipment: one table of (agent, vehicle)
// -> (pass, reason) rows, run as one parameterised test per row.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FeedTestSupport.h"
#include "config/ApplicationConfig.h"
#include "lookup/ZipLocationManager.h"

namespace {

using S = ZRServerFilterBase;
std::vector<CriterionCase> TextCases() {
  return {
      // make: upper, no blanks, contained
      {"Make_BlanklessAgentMissesHyphen", S::CheckMake, [](auto& a) { a.Marke = "Mercedes Benz"; },
       [](auto& v) { v.make = "Mercedes-Benz"; }, false, "Marke"},
      {"Make_SameMake", S::CheckMake, [](auto& a) { a.Marke = "VW"; }, [](auto& v) { v.make = "VW"; }, true, ""},
      {"Make_CaseIgnoredAndContained", S::CheckMake, [](auto& a) { a.Marke = "vw"; },
       [](auto& v) { v.make = "VW Nutzfahrzeuge"; }, true, ""},
      {"Make_AnyTakesEmpty", S::CheckMake, nullptr, nullptr, true, ""},
      // model
      {"Model_AtStartWanted", S::CheckModel, [](auto& a) { a.Model = "Golf"; a.ModelMatchOnlyAtTextStart = 1; },
       [](auto& v) { v.modelDescription = "Golf Variant"; }, true, ""},
      {"Model_NotAtStart", S::CheckModel, [](auto& a) { a.Model = "Golf"; a.ModelMatchOnlyAtTextStart = 1; },
       [](auto& v) { v.modelDescription = "VW Golf"; }, false, "Model nicht am Anfang gefunden"},
      {"Model_AnywhereWithoutFlag", S::CheckModel, [](auto& a) { a.Model = "Golf"; },
       [](auto& v) { v.modelDescription = "VW Golf"; }, true, ""},
      {"Model_Missing", S::CheckModel, [](auto& a) { a.Model = "Polo"; a.ModelMatchOnlyAtTextStart = 1; },
       [](auto& v) { v.modelDescription = "VW Golf"; }, false, "Model nicht gefunden"},
      {"Model_EmptyIsAny", S::CheckModel, [](auto& a) { a.Model = ""; }, nullptr, true, ""},
      // variant
      {"Variant_HashKeepsBlank", S::CheckVariant, [](auto& a) { a.Variante = "#1.9 TDI"; },
       [](auto& v) { v.modelDescription = "Golf 1.9 TDI"; }, true, ""},
      {"Variant_HashNeedsTheBlank", S::CheckVariant, [](auto& a) { a.Variante = "#1.9 TDI"; },
       [](auto& v) { v.modelDescription = "Golf 1.9TDI"; }, false, "Variante"},
      {"Variant_BlanksIgnored", S::CheckVariant, [](auto& a) { a.Variante = "1.9 TDI"; },
       [](auto& v) { v.modelDescription = "golf 1.9tdi"; }, true, ""},
      {"Variant_EveryTermFound", S::CheckVariant, [](auto& a) { a.Variante = "TDI,Comfortline"; },
       [](auto& v) { v.modelDescription = "Golf 1.9 TDI Comfortline"; }, true, ""},
      {"Variant_SecondTermMissing", S::CheckVariant, [](auto& a) { a.Variante = "TDI,Comfortline"; },
       [](auto& v) { v.modelDescription = "Golf 1.9 TDI Trendline"; }, false, "Varianten"},
      {"Variant_FirstTermMissing", S::CheckVariant, [](auto& a) { a.Variante = "TDI,Comfortline"; },
       [](auto& v) { v.modelDescription = "Golf Comfortline"; }, false, "Varianten"},
      {"Variant_BlankFreeAfterPlainTerm", S::CheckVariant, [](auto& a) { a.Variante = "TDI,#1.9 T"; },
       [](auto& v) { v.modelDescription = "Golf 1.9 TDI"; }, false, "Varianten"},
      {"Variant_HashFirstThenPlain", S::CheckVariant, [](auto& a) { a.Variante = "#1.9 T,golf"; },
       [](auto& v) { v.modelDescription = "Golf 1.9 TDI"; }, true, ""},
      {"Variant_None", S::CheckVariant, nullptr, [](auto& v) { v.modelDescription = "Golf"; }, true, ""},
      // colour
      {"Color_SameWord", S::CheckColor, [](auto& a) { a.Farbe = "Schwarz"; },
       [](auto& v) { v.exteriorColor = "schwarz"; }, true, ""},
      {"Color_MetallicWantedNotGiven", S::CheckColor, [](auto& a) { a.Farbe = "Schwarz"; a.Metallic = 1; },
       [](auto& v) { v.exteriorColor = "schwarz"; }, false, "Metallic"},
      {"Color_HyphenMetallic", S::CheckColor, [](auto& a) { a.Farbe = "Schwarz"; a.Metallic = 1; },
       [](auto& v) { v.exteriorColor = "schwarz-metallic"; }, true, ""},
      {"Color_BlankMetallicTrimmed", S::CheckColor, [](auto& a) { a.Farbe = "Schwarz"; },
       [](auto& v) { v.exteriorColor = "Schwarz metallic"; }, true, ""},
      {"Color_OtherColour", S::CheckColor, [](auto& a) { a.Farbe = "Schwarz"; },
       [](auto& v) { v.exteriorColor = "Rot"; }, false, "Farbe"},
      {"Color_VehicleWithoutColour", S::CheckColor, [](auto& a) { a.Farbe = "Schwarz"; }, nullptr, false,
       "keine Farbe"},
      {"Color_NoColourLastReasonMetallic", S::CheckColor, [](auto& a) { a.Farbe = "Schwarz"; a.Metallic = 1; },
       nullptr, false, "Metallic"},
      {"Color_AnyTakesEmpty", S::CheckColor, [](auto& a) { a.Farbe = "(beliebig)"; }, nullptr, true, ""},
      // body
      {"Body_CarListContainsCategory", S::CheckBody, [](auto& a) { a.Fahrzeugart = "Limousine, Kombi"; },
       [](auto& v) { v.vehicleClass = 1; v.category = "Kombi"; }, true, ""},
      {"Body_CarOtherCategory", S::CheckBody, [](auto& a) { a.Fahrzeugart = "Limousine"; },
       [](auto& v) { v.vehicleClass = 1; v.category = "Kombi"; }, false, "Aufbau"},
      {"Body_TruckMustEqual", S::CheckBody, [](auto& a) { a.Fahrzeugart = "Pritsche, Kipper"; },
       [](auto& v) { v.vehicleClass = 7; v.category = "Kipper"; }, false, "Aufbau"},
      {"Body_TruckEqualIgnoringBlanks", S::CheckBody, [](auto& a) { a.Fahrzeugart = "Koffer aufbau"; },
       [](auto& v) { v.vehicleClass = 7; v.category = "Kofferaufbau"; }, true, ""},
      {"Body_MotorbikeUsesCategoryField", S::CheckBody,
       [](auto& a) { a.Fahrzeugart = "Roller"; a.Kategorie = "Chopper/Cruiser"; },
       [](auto& v) { v.vehicleClass = 6; v.category = "Chopper/Cruiser"; }, true, ""},
      {"Body_EmptyVehicleCategory", S::CheckBody, [](auto& a) { a.Fahrzeugart = "Limousine"; },
       [](auto& v) { v.vehicleClass = 1; }, true, ""},
      // fuel and gearbox
      {"Fuel_Other", S::CheckFuel, [](auto& a) { a.Kraftstoff = "Benzin"; }, [](auto& v) { v.fuel = "Diesel"; },
       false, "Kraftstoff DIESEL"},
      {"Fuel_FlexSuffixRemoved", S::CheckFuel, [](auto& a) { a.Kraftstoff = "Ethanol (FFV, E85, etc.)"; },
       [](auto& v) { v.fuel = "Ethanol"; }, true, ""},
      {"Fuel_OnlyMarkRemoved", S::CheckFuel, [](auto& a) { a.Kraftstoff = "Elektro - nur"; },
       [](auto& v) { v.fuel = "Elektro"; }, true, ""},
      {"Gearbox_Other", S::CheckGearbox, [](auto& a) { a.Getriebe = "Automatik"; },
       [](auto& v) { v.gearbox = "Schaltgetriebe"; }, false, "Getriebe SCHALTGETRIEBE"},
      {"Gearbox_Same", S::CheckGearbox, [](auto& a) { a.Getriebe = "Automatik"; },
       [](auto& v) { v.gearbox = "automatik"; }, true, ""},
      // climate
      {"Climate_Missing", S::CheckClimate, [](auto& a) { a.Klimatisierung = "Klimaautomatik"; }, nullptr, false,
       "Kein Klima eingetragen"},
      {"Climate_AnyTakesMissing", S::CheckClimate, nullptr, nullptr, true, ""},
      {"Climate_AutomaticGiven", S::CheckClimate, [](auto& a) { a.Klimatisierung = "Klimaautomatik"; },
       [](auto& v) { v.climatisation = "Klimaautomatik"; }, true, ""},
      {"Climate_AutomaticWantedManualGiven", S::CheckClimate, [](auto& a) { a.Klimatisierung = "Klimaautomatik"; },
       [](auto& v) { v.climatisation = "Klimaanlage"; }, false, "Nicht Klimaautomatik"},
      {"Climate_ManualWantedAutomaticGiven", S::CheckClimate, [](auto& a) { a.Klimatisierung = "Klimaanlage"; },
       [](auto& v) { v.climatisation = "Klimaautomatik"; }, false, "Nicht Klimaanlage"},
      {"Climate_WithoutGiven", S::CheckClimate, [](auto& a) { a.Klimatisierung = "ohne"; },
       [](auto& v) { v.climatisation = "Keine Klimaanlage oder -automatik"; }, true, ""},
      {"Climate_WithoutWantedManualGiven", S::CheckClimate, [](auto& a) { a.Klimatisierung = "ohne"; },
       [](auto& v) { v.climatisation = "Klimaanlage"; }, false, "Nicht ohne Klima"},
      {"Climate_EitherWantedNoneGiven", S::CheckClimate,
       [](auto& a) { a.Klimatisierung = "Klimaanlage oder -automatik"; },
       [](auto& v) { v.climatisation = "Keine Klimaanlage oder -automatik"; }, false, "ohne Klima"},
      {"Climate_EitherWantedAutomaticGiven", S::CheckClimate,
       [](auto& a) { a.Klimatisierung = "Klimaanlage oder -automatik"; },
       [](auto& v) { v.climatisation = "Klimaautomatik"; }, true, ""},
      {"Climate_EitherWantedOtherGiven", S::CheckClimate,
       [](auto& a) { a.Klimatisierung = "Klimaanlage oder -automatik"; },
       [](auto& v) { v.climatisation = "Standklima"; }, false, "Nicht Klimaanlage oder -automatik"},
      // sticker
      {"Sticker_YellowTakesGreen", S::CheckSticker, [](auto& a) { a.Feinstaubplakette = "gelb"; },
       [](auto& v) { v.emissionSticker = "Grün"; }, true, ""},
      {"Sticker_GreenRejectsYellow", S::CheckSticker, [](auto& a) { a.Feinstaubplakette = "grün"; },
       [](auto& v) { v.emissionSticker = "Gelb"; }, false, "Nicht Feinstaub grün"},
      {"Sticker_YellowRejectsRed", S::CheckSticker, [](auto& a) { a.Feinstaubplakette = "gelb"; },
       [](auto& v) { v.emissionSticker = "Rot"; }, false, "Nicht Feinstaub geld"},
      {"Sticker_RedRejectsNone", S::CheckSticker, [](auto& a) { a.Feinstaubplakette = "rot"; }, nullptr, false,
       "Nicht Feinstaub rot"},
      {"Sticker_ImportedGreenWish", S::CheckSticker, [](auto& a) { a.Feinstaubplakette = "4 (Grün)"; },
       [](auto& v) { v.emissionSticker = "Gelb"; }, false, "Nicht Feinstaub grün"},
      {"Sticker_ImportedYellowWishTakesGreen", S::CheckSticker, [](auto& a) { a.Feinstaubplakette = "3 (Gelb)"; },
       [](auto& v) { v.emissionSticker = "4 (Grün)"; }, true, ""},
      {"Sticker_NoneWanted", S::CheckSticker, [](auto& a) { a.Feinstaubplakette = "keine"; }, nullptr, true, ""},
      // emission class
      {"Emission_BetterClassPasses", S::CheckEmissionClass, [](auto& a) { a.Schadstoffklasse = "euro4"; },
       [](auto& v) { v.emissionClass = "Euro 5"; }, true, ""},
      {"Emission_WorseClassFails", S::CheckEmissionClass, [](auto& a) { a.Schadstoffklasse = "euro4"; },
       [](auto& v) { v.emissionClass = "euro3"; }, false, "Nicht Euro4"},
      {"Emission_TempWithUnderscore", S::CheckEmissionClass, [](auto& a) { a.Schadstoffklasse = "Euro6d-temp"; },
       [](auto& v) { v.emissionClass = "EURO6D_TEMP"; }, true, ""},
      {"Emission_TempRejects6c", S::CheckEmissionClass, [](auto& a) { a.Schadstoffklasse = "euro6d-temp"; },
       [](auto& v) { v.emissionClass = "euro6c"; }, false, "Nicht Euro6d-temp"},
      {"Emission_AnyPasses", S::CheckEmissionClass, nullptr, [](auto& v) { v.emissionClass = "euro1"; }, true, ""},
      // seller
      {"Seller_DealerWantedPrivateGiven", S::CheckSellerType, [](auto& a) { a.NurHaendler = 1; },
       [](auto& v) { v.sellerType = "Privater Anbieter"; }, false, "kein Händler"},
      {"Seller_DealerGiven", S::CheckSellerType, [](auto& a) { a.NurHaendler = 1; },
       [](auto& v) { v.sellerType = "Händler"; }, true, ""},
      {"Seller_LastFailingTestGivesReason", S::CheckSellerType,
       [](auto& a) { a.NurHaendler = 1; a.Firmenfahrzeuge = 1; a.NurPrivat = 1; },
       [](auto& v) { v.sellerType = "Händler"; }, false, "nicht privat"},
      // accident
      {"Accident_HiddenButDamaged", S::CheckAccident, [](auto& a) { a.Unfallfahrzeug = "Nicht anzeigen"; },
       [](auto& v) { v.damageUnrepaired = 1; }, false, "ist Unfall"},
      {"Accident_OnlyDamagedWanted", S::CheckAccident, [](auto& a) { a.Unfallfahrzeug = "Nur anzeigen"; },
       nullptr, false, "kein Unfall"},
      {"Accident_AlsoShown", S::CheckAccident, nullptr, [](auto& v) { v.damageUnrepaired = 1; }, true, ""},
      // new listings
      {"NewAd_AutoscoutUpdateFails", S::CheckNewAd, [](auto& a) { a.DoSearchOnlyNewAdverts = 1; },
       [](auto& v) { v.marketKey = "AutoScout24"; v.changedListing = 1; }, false, "kein neues Inserat"},
      {"NewAd_AutoscoutNewPasses", S::CheckNewAd, [](auto& a) { a.DoSearchOnlyNewAdverts = 1; },
       [](auto& v) { v.marketKey = "AutoScout24"; }, true, ""},
      {"NewAd_MobileNeedsNewFlag", S::CheckNewAd, [](auto& a) { a.DoSearchOnlyNewAdverts = 1; },
       [](auto& v) { v.marketKey = "Mobile (PKW)"; }, false, "kein neues Inserat"},
      {"NewAd_MobileNewPasses", S::CheckNewAd, [](auto& a) { a.DoSearchOnlyNewAdverts = 1; },
       [](auto& v) { v.marketKey = "Mobile (PKW)"; v.newListing = 1; }, true, ""},
      {"NewAd_NotWanted", S::CheckNewAd, nullptr, [](auto& v) { v.changedListing = 1; }, true, ""},
      // country
      {"Country_Austria", S::CheckCountry, [](auto& a) { a.Land = "Österreich"; },
       [](auto& v) { v.sellerCountry = "A"; }, true, ""},
      {"Country_OtherCountry", S::CheckCountry, [](auto& a) { a.Land = "Österreich"; },
       [](auto& v) { v.sellerCountry = "d"; }, false, "Land D"},
      {"Country_AllCountries", S::CheckCountry, [](auto& a) { a.Land = "(alle Länder)"; },
       [](auto& v) { v.sellerCountry = "NL"; }, true, ""},
      {"Country_GermanyCaseOfVehicleIgnored", S::CheckCountry, [](auto& a) { a.Land = "Deutschland"; },
       [](auto& v) { v.sellerCountry = "de"; }, true, ""},
      // cab, axles, wheel formula
      {"Cab_Same", S::CheckCab, [](auto& a) { a.Fahrerhaus = "Doppelkabine"; },
       [](auto& v) { v.drivingCab = "Doppelkabine"; }, true, ""},
      {"Cab_Other", S::CheckCab, [](auto& a) { a.Fahrerhaus = "Doppelkabine"; },
       [](auto& v) { v.drivingCab = "Fernverkehr"; }, false, "nicht Doppelkabine"},
      {"Cab_LocalTrafficReasonAsWritten", S::CheckCab, [](auto& a) { a.Fahrerhaus = "Nahverkehr"; }, nullptr,
       false, "nicht Nachverkehr"},
      {"Axles_Other", S::CheckAxles, [](auto& a) { a.Achsen = "3"; }, [](auto& v) { v.axles = "2"; }, false,
       "Anzahl der Achsen"},
      {"WheelFormula_Other", S::CheckWheelFormula, [](auto& a) { a.Radformel = "6x4"; },
       [](auto& v) { v.wheelFormula = "4x2"; }, false, "Radformel"},
      {"WheelFormula_CaseIgnored", S::CheckWheelFormula, [](auto& a) { a.Radformel = "6x4"; },
       [](auto& v) { v.wheelFormula = "6X4"; }, true, ""},
      // free text
      {"FreeText_InDescription", S::CheckFreeText, [](auto& a) { a.Freitext = "Garantie"; },
       [](auto& v) { v.description = "Mit GARANTIE und TÜV"; }, true, ""},
      {"FreeText_InModelText", S::CheckFreeText, [](auto& a) { a.Freitext = "gti"; },
       [](auto& v) { v.modelDescription = "Golf GTI"; }, true, ""},
      {"FreeText_Missing", S::CheckFreeText, [](auto& a) { a.Freitext = "Garantie,Scheckheft"; },
       [](auto& v) { v.description = "Garantie"; }, false, "Freitext fehlt"},
      {"FreeText_NoneWanted", S::CheckFreeText, nullptr, nullptr, true, ""},
      // interior
      {"Interior_Fabric", S::CheckInterior, [](auto& a) { a.Innenausstattung = "Stoff"; },
       [](auto& v) { v.interiorType = "FABRIC"; }, true, ""},
      {"Interior_Unknown", S::CheckInterior, [](auto& a) { a.Innenausstattung = "Stoff"; }, nullptr, false,
       "Unbekannte Innenausstattung"},
      {"Interior_PartLeatherWantedLeatherGiven", S::CheckInterior, [](auto& a) { a.Innenausstattung = "Teilleder"; },
       [](auto& v) { v.interiorType = "LEATHER"; }, false, "Kein Teilleder"},
      {"Interior_Any", S::CheckInterior, nullptr, nullptr, true, ""},
  };
}

class TextCriteria : public ::testing::TestWithParam<CriterionCase> {};

TEST_P(TextCriteria, GiveTheRowsOutcome) { ExpectRowOutcome(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Rows, TextCriteria, ::testing::ValuesIn(TextCases()),
                         CaseName);

TEST(TextCriteriaContract, ClearedFlagMeansNothingIsDone) {
  const AgentCriteria agent = Prepared([](auto& a) { a.Marke = "BMW"; a.Farbe = "Rot"; });
  VehicleDetails vehicle;
  vehicle.make = "Audi";
  FilterVehicle v(vehicle);
  bool pass = false;
  std::string reason = "vorher";
  S::CheckMake(agent, v, pass, reason);
  S::CheckColor(agent, v, pass, reason);
  EXPECT_FALSE(pass);
  EXPECT_EQ(reason, "vorher");
}

TEST(CountryCodes, TableAndFallbacks) {
  const std::pair<const char*, const char*> rows[] = {
      {"Deutschland", "DE"}, {"", "DE"},   {"(alle Länder)", ""}, {"Österreich", "A"},
      {"Weißrußland", "BY"}, {"Estland", "EST"}, {"deutschland", "??deutschland"}, {"Atlantis", "??Atlantis"},
  };
  for (const auto& [name, code] : rows) EXPECT_EQ(S::GetCountryCode(name), code) << name;
}

TEST(StartsWithHash, NeedsMoreThanTheHash) {
  EXPECT_TRUE(S::StartsWithHash("#a"));
  EXPECT_FALSE(S::StartsWithHash("#"));
  EXPECT_FALSE(S::StartsWithHash(" #a"));
}

// ---- distance -----------------------------------------------------------------------------

class DistanceCriterion : public ::testing::Test {
 protected:
  void SetUp() override {
    TheZipLocationManager().Clear();
    TheZipLocationManager().ParseLocations(
        "<r><LocationInformation country=\"DE\" zip=\"80331\" long=\"11.57\" lat=\"48.14\" city=\"München\"/>"
        "<LocationInformation country=\"DE\" zip=\"01067\" long=\"13.74\" lat=\"51.05\" city=\"Dresden\"/>"
        "<LocationInformation country=\"DE\" zip=\"85221\" long=\"11.43\" lat=\"48.26\" city=\"Dachau\"/></r>");
  }
  void TearDown() override { TheZipLocationManager().Clear(); }

  static AgentCriteria Agent(const std::string& radius, const IgnoreConfig& ignore = IgnoreNothing()) {
    return Prepared(
        [&](suchparameter& a) {
          a.PLZ = "80331";
          a.Land = "Deutschland";
          a.PLZUmkreis = radius;
        },
        ignore);
  }
  struct Result {
    bool pass = true;
    std::string reason;
    std::string distance;
  };
  static Result Check(const AgentCriteria& agent, const std::string& country, const std::string& zip) {
    VehicleDetails vehicle;
    vehicle.sellerCountry = country;
    vehicle.sellerZipcode = zip;
    FilterVehicle v(vehicle);
    Result r;
    S::CheckDistance(agent, v, r.pass, r.reason);
    r.distance = v.details.distance;
    return r;
  }
};

TEST_F(DistanceCriterion, FarVehicleFailsWithBothNumbers) {
  const int km = TheZipLocationManager().GetDistance("80331", "01067");
  ASSERT_GT(km, 50);
  const Result r = Check(Agent("50 km"), "DE", "01067");
  EXPECT_FALSE(r.pass);
  EXPECT_EQ(r.reason, "zu weit weg 2: Ist " + std::to_string(km) + " sollte 50");
  EXPECT_EQ(r.distance, std::to_string(km) + " km");
}

TEST_F(DistanceCriterion, Rows) {
  struct Case {
    const char* radius;
    const char* country;
    const char* zip;
    bool ignoreMissing;
    bool pass;
    const char* reason;
  } cases[] = {
      {"50 km", "DE", "85221", false, true, ""},
      {"50 km", "D", "85221", false, true, ""},  // "D" is Germany too
      {"50 km", "A", "1010", false, true, ""},   // abroad: 0 km
      {"50 km", "DE", "99999", false, false, "keine Entfernung"},
      {"50 km", "DE", "99999", true, true, ""},
      {"50 km", "DE", "1234", false, true, ""},  // not five characters: 0 km
      {"kein", "DE", "80331", false, true, ""},
      {"kein", "DE", "85221", false, false, "zu weit weg 1"},
      {"alle", "DE", "01067", false, true, ""},
  };
  for (const Case& c : cases) {
    IgnoreConfig ignore = IgnoreNothing();
    ignore.IgnoreMissingDistance = c.ignoreMissing;
    const Result r = Check(Agent(c.radius, ignore), c.country, c.zip);
    EXPECT_EQ(r.pass, c.pass) << c.radius << " " << c.country << " " << c.zip;
    EXPECT_EQ(r.reason, c.reason) << c.radius << " " << c.country << " " << c.zip;
  }
}

TEST_F(DistanceCriterion, AgentOutsideGermanyKeepsZeroAndWritesNothing) {
  const AgentCriteria agent = Prepared([](suchparameter& a) {
    a.PLZ = "80331";
    a.Land = "Österreich";
    a.PLZUmkreis = "10 km";
  });
  const Result r = Check(agent, "DE", "01067");
  EXPECT_TRUE(r.pass);
  EXPECT_EQ(r.distance, "");
}

}  // namespace
