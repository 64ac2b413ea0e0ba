// The post-load steps: discontinued marketplaces and the migration of older
// keys and criteria.
#include <gtest/gtest.h>

#include <functional>

#include "agents/AgentenManager.h"

namespace {

using Setup = std::function<void(suchparameter&)>;
using Check = std::function<void(const suchparameter&)>;

// One row of the table: a record gets `key` as its marketplace, `setup` changes the criteria the
// case is about, and `expect` checks the record after a single migration.
struct MigrationCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // ASCII letters, digits or underscores, as gtest demands.
  const char* name;
  const char* key;
  // May be nullptr when the key alone decides the result; the test body asks before it calls.
  Setup setup;
  // Must be set in every row: it is called without a check, and an empty std::function throws.
  Check expect;
};

// The text a criterion holds when it sets no limit. The lambdas can use it without a capture
// because it has static storage.
const char kAny[] = "(beliebig)";

const std::vector<MigrationCase>& MigrationCases() {
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid.
  static const std::vector<MigrationCase> cases = {
      {"OldAutoscoutKey", "Autoscout", nullptr, [](const auto& a) { EXPECT_EQ(a.Boerse, "AutoScout24"); }},
      {"OldMotoscoutKey", "Motoscout", nullptr, [](const auto& a) { EXPECT_EQ(a.Boerse, "AutoScout24 (Moto)"); }},
      {"TruckscoutSzm", "Truckscout (SZM)", nullptr, [](const auto& a) { EXPECT_EQ(a.Boerse, "AutoScout24 (SZM)"); }},
      {"TruckscoutTrailer", "Truckscout (Anhänger)", nullptr,
       [](const auto& a) { EXPECT_EQ(a.Boerse, "AutoScout24 (Anhänger)"); }},
      {"MobileLkwThenItsWeights", "Mobile (LKW)", [](auto& a) { a.Aufbau = "von 12,001 bis 20 t"; },
       [](const auto& a) {
         // One call has to do both steps: rename the old key and turn the body type into weights.
         // The comma is a decimal comma in tonnes and the fields count thousandths, so "12,001"
         // gives 12001 and "20 t" gives 20000.
         EXPECT_EQ(a.Boerse, "Mobile (LKW über 7,5t)");
         EXPECT_EQ(a.minLicensedWeight, 12001);
         EXPECT_EQ(a.maxLicensedWeight, 20000);
         EXPECT_EQ(a.Aufbau, kAny);
       }},
      {"KeysAreComparedExactly", "autoscout", nullptr, [](const auto& a) { EXPECT_EQ(a.Boerse, "autoscout"); }},
      {"MobileVwBecomesVolkswagen", "Mobile (PKW)", [](auto& a) { a.Marke = "VW"; },
       [](const auto& a) { EXPECT_EQ(a.Marke, "Volkswagen"); }},
      {"EmptyCountry", "AutoScout24", [](auto& a) { a.Land.clear(); },
       [](const auto& a) { EXPECT_EQ(a.Land, "Deutschland"); }},
      {"TrailerOver20t", "Mobile (Anhänger)", [](auto& a) { a.Aufbau = "über 20 t"; },
       [](const auto& a) {
         // "über" leaves out the bound itself, so the lower limit is 20000 + 1. With no upper
         // bound in the text, the maximum is -1.
         EXPECT_EQ(a.minLicensedWeight, 20001);
         EXPECT_EQ(a.maxLicensedWeight, -1);
         EXPECT_EQ(a.Aufbau, kAny);
       }},
      {"SemiTrailerUnknownBodyTypeIsCleared", "Mobile (Auflieger)", [](auto& a) { a.Aufbau = "Kipper"; },
       [](const auto& a) {
         // "Kipper" is no weight class, so no limit comes of it, yet the text is still reset.
         EXPECT_EQ(a.minLicensedWeight, -1);
         EXPECT_EQ(a.Aufbau, kAny);
       }},
      {"HeavyTruckIgnoresLightClasses", "Mobile (LKW über 7,5t)", [](auto& a) { a.Aufbau = "bis 2,8 t"; },
       [](const auto& a) {
         // For this key the light class gives no maximum of 2800; the text is dropped all the
         // same.
         EXPECT_EQ(a.maxLicensedWeight, -1);
         EXPECT_EQ(a.Aufbau, kAny);
       }},
      {"LightTruck", "Mobile (LKW bis 7,5t)", [](auto& a) { a.Aufbau = "von 2,801 bis 3,5 t"; },
       [](const auto& a) {
         EXPECT_EQ(a.minLicensedWeight, 2801);
         EXPECT_EQ(a.maxLicensedWeight, 3500);
         EXPECT_EQ(a.Aufbau, kAny);
       }},
      {"TractorKeepsItsBodyType", "Mobile (SZM)", [](auto& a) { a.Aufbau = "über 20 t"; },
       [](const auto& a) {
         // The weights are read as for trailers, but here the text must survive beside them.
         EXPECT_EQ(a.minLicensedWeight, 20001);
         EXPECT_EQ(a.maxLicensedWeight, -1);
         EXPECT_EQ(a.Aufbau, "über 20 t");
       }},
      {"CarInteriorVelours", "Mobile (PKW)", [](auto& a) { a.Innenausstattung = "Velours"; },
       [](const auto& a) {
         // The text moves into its own flag and must not set the neighbouring one.
         EXPECT_EQ(a.HasVeloursInterior, 1);
         EXPECT_EQ(a.HasFabricInterior, 0);
         EXPECT_EQ(a.Innenausstattung, kAny);
       }},
      {"CarInteriorUnknown", "Mobile (PKW)", [](auto& a) { a.Innenausstattung = "Leder"; },
       [](const auto& a) {
         // A material without a flag leaves no interior filter behind, neither as text nor as a
         // flag.
         EXPECT_FALSE(a.HasInteriorFilter());
         EXPECT_EQ(a.Innenausstattung, kAny);
       }},
      {"SeatsThreeToSix", "Mobile (PKW)", [](auto& a) { a.Sitzevon = "3 bis 6"; },
       [](const auto& a) {
         // The old range sat in the lower field alone and is split over both.
         EXPECT_EQ(a.Sitzevon, "3");
         EXPECT_EQ(a.Sitzebis, "6");
       }},
      {"SeatsMoreThanSix", "Mobile (LKW bis 7,5t)", [](auto& a) { a.Sitzevon = "mehr als 6"; },
       [](const auto& a) {
         // Seats are whole numbers and the lower limit is inclusive, so "mehr als 6" starts at 7.
         EXPECT_EQ(a.Sitzevon, "7");
         EXPECT_EQ(a.Sitzebis, kAny);
       }},
      {"CaraworldEmptyRegistration", "Caraworld (Wohnwagen)", [](auto& a) { a.EZvon.clear(); a.EZbis.clear(); },
       [](const auto& a) {
         EXPECT_EQ(a.EZvon, kAny);
         EXPECT_EQ(a.EZbis, kAny);
       }},
      {"MobileWithoutPriceKindGetsGross", "Mobile (Busse)",
       [](auto& a) { a.Bruttopreis = 0; a.Nettpreis = 0; a.Sitzebis.clear(); },
       [](const auto& a) {
         // Gross is filled in only when neither price kind is set; the next case has net set and
         // expects gross to stay 0.
         EXPECT_EQ(a.Bruttopreis, 1);
         EXPECT_EQ(a.Sitzebis, kAny);
       }},
      {"MobileNetPriceStays", "Mobile (PKW)", [](auto& a) { a.Bruttopreis = 0; a.Nettpreis = 1; },
       [](const auto& a) { EXPECT_EQ(a.Bruttopreis, 0); }},
      {"EmissionClassUpperCase", "Mobile (PKW)", [](auto& a) { a.Schadstoffklasse = "Euro4 (grün)"; },
       [](const auto& a) { EXPECT_EQ(a.Schadstoffklasse, "EURO4 (GRÜN)"); }},
      {"EmissionClassOtherMarketsStay", "AutoScout24", [](auto& a) { a.Schadstoffklasse = "Euro4"; },
       [](const auto& a) { EXPECT_EQ(a.Schadstoffklasse, "Euro4"); }},
      {"EmptyCriteriaBecomeAny", "AutoScout24",
       [](auto& a) {
         a.Feinstaubplakette.clear();
         a.Schadstoffklasse.clear();
         a.Achsen.clear();
         a.Radformel.clear();
         a.Getriebe.clear();
         a.Klimatisierung.clear();
       },
       [](const auto& a) {
         // Names the same fields as the setup, so a criterion added there belongs here too. A
         // failure shows the value but not which field held it.
         for (const std::string* t : {&a.Feinstaubplakette, &a.Schadstoffklasse, &a.Achsen, &a.Radformel, &a.Getriebe,
                                      &a.Klimatisierung})
           EXPECT_EQ(*t, kAny);
       }},
      {"AutoscoutCars", "AutoScout24",
       [](auto& a) { a.Unfall = 1; a.Marke = "VW"; a.Getriebe = "Handschaltung"; },
       [](const auto& a) {
         // Three independent rules in one call. The make is written in capitals here, while
         // "Mobile (PKW)" expects "Volkswagen" for the same "VW".
         EXPECT_EQ(a.Unfallfahrzeug, "Nur anzeigen");
         EXPECT_EQ(a.Marke, "VOLKSWAGEN");
         EXPECT_EQ(a.Getriebe, "Schaltgetriebe");
       }},
      {"RadiusKein", "Mobile (PKW)", [](auto& a) { a.PLZUmkreis = "kein"; },
       [](const auto& a) { EXPECT_EQ(a.PLZUmkreis, "1 km"); }},
      {"RadiusKeinOnlyForCars", "Mobile (Busse)", [](auto& a) { a.PLZUmkreis = "kein"; },
       [](const auto& a) { EXPECT_EQ(a.PLZUmkreis, "kein"); }},
      {"MobileAdvertAge", "Mobile (Motorrad)", [](auto& a) { a.AlterderAnzeige = "seit gestern"; },
       [](const auto& a) { EXPECT_EQ(a.AlterderAnzeige, "1 Tag"); }},
      {"MobileModelRenameComesFirst", "Mobile (PKW)", [](auto& a) { a.Model = "T4 (Andere)"; a.EZvon = "vor 1960"; },
       [](const auto& a) {
         // The registration stays although the next case turns the same text into "1900": when the
         // model is renamed, that step does not happen in the same call.
         EXPECT_EQ(a.Model, "T4 andere");
         EXPECT_EQ(a.EZvon, "vor 1960");
       }},
      {"MobileOldRegistration", "Mobile (PKW)", [](auto& a) { a.EZvon = "vor 1960"; },
       [](const auto& a) { EXPECT_EQ(a.EZvon, "1900"); }},
      {"AutoscoutMakesAndCoupe", "AutoScout24 (Transporter)", [](auto& a) { a.Marke = "(OLDTIMER)"; a.Aufbau = "Coupé"; },
       [](const auto& a) {
         // Unlike the model and registration above, make and body type both change in one call.
         EXPECT_EQ(a.Marke, "Oldtimer");
         EXPECT_EQ(a.Aufbau, "Coupe");
       }},
      {"AutoscoutOtherMakes", "AutoScout24 (Moto)", [](auto& a) { a.Marke = "OTHERS-ANDERE"; },
       [](const auto& a) { EXPECT_EQ(a.Marke, "Sonstige"); }},
      {"HorseTrailerCategory", "AutoScout24 (Anhänger)", [](auto& a) { a.Kategorie = "Tier-Pferdetransportwagen"; },
       [](const auto& a) { EXPECT_EQ(a.Kategorie, "Tier-/Pferdetransportwagen"); }},
      {"BssClearedForBuses", "Mobile (Busse)", [](auto& a) { a.BSS = 1; },
       [](const auto& a) { EXPECT_EQ(a.BSS, 0); }},
      {"BssKeptForConstructionMachines", "Mobile (Baumaschinen)", [](auto& a) { a.BSS = 1; },
       [](const auto& a) { EXPECT_EQ(a.BSS, 1); }},
      {"BssKeptOutsideMobile", "AutoScout24 (Baumaschinen)", [](auto& a) { a.BSS = 1; },
       [](const auto& a) { EXPECT_EQ(a.BSS, 1); }},
      {"MotorbikeFuel", "AutoScout24 (Moto)", [](auto& a) { a.Kraftstoff = "Benzin 4T"; },
       [](const auto& a) { EXPECT_EQ(a.Kraftstoff, "Benzin"); }},
      {"CarFuelFlagsCleared", "Mobile (PKW)",
       [](auto& a) { a.MP3 = a.HuNeu = a.E10 = a.Biodiesel = a.Pflanzenoel = 1; },
       [](const auto& a) {
         // The setup puts each flag at 1, so one that is left over makes the sum at least 1.
         EXPECT_EQ(a.MP3 + a.HuNeu + a.E10 + a.Biodiesel + a.Pflanzenoel, 0);
       }},
      {"CarFuelFlagsKeptElsewhere", "Mobile (Motorrad)", [](auto& a) { a.MP3 = a.E10 = 1; },
       [](const auto& a) { EXPECT_EQ(a.MP3 + a.E10, 2); }},
  };
  return cases;
}

class AgentMigration : public ::testing::TestWithParam<MigrationCase> {};

// Each case starts from a new record, so criteria its setup leaves alone have the defaults of
// suchparameter. The key is assigned before the setup runs, and the migration is a static call
// that needs no manager or array.
TEST_P(AgentMigration, Migrates) {
  suchparameter a;
  a.Boerse = GetParam().key;
  if (GetParam().setup) GetParam().setup(a);
  AgentenManager::MigrateAgent(a);
  GetParam().expect(a);
}

// The generator turns the row's name into the test's name, as in
// Rules/AgentMigration.Migrates/RadiusKein, so a single case can be picked with a gtest filter.
INSTANTIATE_TEST_SUITE_P(Rules, AgentMigration, ::testing::ValuesIn(MigrationCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
