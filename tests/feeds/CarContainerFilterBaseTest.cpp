// The filter of auction and RSS vehicles: which agents see a vehicle, the
// criteria of its own, the driver and its hit text.
#include "feeds/CarContainerFilterBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "FeedTestSupport.h"
#include "core/CarContainer.h"
#include "core/DataFolders.h"
#include "core/HitText.h"
#include "core/Logger.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using F = CarContainerFilterBase;

// Runs every criterion in the order a source's filter would.
class AllCriteriaFilter : public CarContainerFilterBase {
 public:
  // Stands in for the filter of a real source, so that the driver in the base class can be tested
  // with the full set of criteria. The returned text is the only outcome the driver gets from
  // here; pass is local and is not handed back.
  std::string CheckCarContainer(const AgentCriteria& agent, const FilterVehicle& vehicle) const override {
    // Thrown before any criterion runs, so the outcome of the exception test depends on nothing
    // but how the driver handles it.
    if (agent.id == throwingId) throw std::runtime_error("defekt im Auktionsfilter");
    bool pass = true;
    std::string reason;
    // The criteria are called without an object, so what they learn about the agent and the
    // vehicle comes in through the arguments. The loop has no early exit: each criterion is called
    // even after one has refused, and sees the pass and reason left by those before it.
    for (Criterion check : {&F::CheckMake, &F::CheckModel, &F::CheckVariant, &F::CheckEmissionClass,
                            &F::CheckSticker, &F::CheckSeats, &F::CheckDoors, &F::CheckKmMin, &F::CheckKmMax,
                            &F::CheckPowerMin, &F::CheckPowerMax, &F::CheckGearbox, &F::CheckFuel,
                            &F::CheckFirstRegistrationFrom, &F::CheckFirstRegistrationTo, &F::CheckColor,
                            &F::CheckCategory})
      check(agent, vehicle, pass, reason);
    return reason;
  }
  // Left unset, it matches no agent in these tests, because each of them is made with an id.
  std::string throwingId;
};

// Builds an agent with an id and a market and leaves the other fields at the defaults of
// suchparameter. The driver tests lean on those defaults: an agent made without an edit must count
// as active and visible, or it could never take a vehicle.
std::shared_ptr<suchparameter> MakeAgent(const std::string& id, const std::string& market, const AgentEdit& edit = {}) {
  auto a = std::make_shared<suchparameter>();
  a->ID = id;
  a->Boerse = market;
  // The edit runs last, so it can also replace the id or market set above. Without an edit the
  // call has to be left out, since there is nothing to call.
  if (edit) edit(*a);
  return a;
}

// The base vehicle for the tests that start from a whole record. The values are in the form a
// source delivers, with units and a thousands point, because turning them into numbers is up to
// the code under test. Emission class, sticker, seats, gearbox and fuel stay unset; the test that
// reads them fills them in itself.
CarContainer Auction(const std::string& market = "BCA") {
  CarContainer c;
  c.Boerse = market;
  c.Make = "Volkswagen";
  c.Model = "Golf";
  c.modelDes = "Golf 1.4 TSI Highline";
  c.KM = "45.000 km";
  c.KW = "110 kW";
  c.EZ = "03/19";
  c.Farbe = "Schwarz";
  c.Aufbau = "Limousine";
  c.ID = "B-1";
  c.doors = "5";
  return c;
}

TEST(CarContainerFilter, SkipAgentMatrix) {
  // For each vehicle market and agent market: considered without and with DoFilterFromAuctions.
  struct Case {
    const char* vehicleMarket;
    const char* agentMarket;
    bool withoutFlag, withFlag;
  };
  // An auction vehicle always reaches the agents of its own market. Agents of AutoScout24 and
  // Mobile (PKW) see it only with the flag, and the remaining markets not even then, including the
  // other auction market. For vehicles that are not from the two auction markets the flag and the
  // agent's market play no part, as the last three rows show.
  const Case cases[] = {
      {"BCA", "BCA", true, true},
      {"BCA", "AutoScout24", false, true},
      {"BCA", "Mobile (PKW)", false, true},
      {"BCA", "Mobile (Motorrad)", false, false},
      {"BCA", "easyautosale", false, false},
      {"easyautosale", "easyautosale", true, true},
      {"easyautosale", "AutoScout24", false, true},
      {"easyautosale", "Mobile (PKW)", false, true},
      {"easyautosale", "BCA", false, false},
      {"easyautosale", "Mobile (Motorrad)", false, false},
      {"Mobile (PKW)", "Mobile (Motorrad)", true, true},
      {"Mobile (PKW)", "BCA", true, true},
      {"bca", "Mobile (Motorrad)", true, true},  // market keys compare exactly
  };
  const CarContainerFilterBase filter;
  for (const Case& c : cases) {
    for (int flag : {0, 1}) {
      // The two low bits of state run through the four combinations: 0 is neither, 1 active only,
      // 2 listed only, 3 both. With 13 rows and two flag values this makes 104 checks.
      for (int state = 0; state < 4; ++state) {
        const bool active = state & 1, listed = state & 2;
        // The agent is made and prepared anew for each combination, so that no criteria prepared
        // from an earlier flag or state are used again.
        const AgentCriteria agent = PrepareAgentCriteria(MakeAgent("A", c.agentMarket, [&](suchparameter& a) {
          a.DoFilterFromAuctions = flag;
          a.Agentaktiv = active;
          a.visible = listed;
        }), IgnoreNothing());
        // The market columns count only for an agent that is both active and listed; in states 0
        // to 2 the expected result is to skip, whatever the row says. For BCA and AutoScout24 this
        // leaves one considered case in eight: flag 1 with state 3.
        const bool considered = active && listed && (flag ? c.withFlag : c.withoutFlag);
        EXPECT_EQ(filter.SkipAgent(agent, F::FilterVehicleOf(Auction(c.vehicleMarket))), !considered)
            << c.vehicleMarket << " / " << c.agentMarket << " flag " << flag << " state " << state;
      }
    }
  }
}

TEST(CarContainerFilter, VehicleIsReadFromTheRecord) {
  // The fields that Auction() leaves unset are added here, so that an empty value in the result
  // cannot pass for a copied one.
  CarContainer c = Auction();
  c.EmissionClass = "Euro 6";
  c.EmissionSticker = "4 (Grün)";
  c.seats = "5";
  c.Getriebeart = "Automatik";
  c.Kraftstoff = "Diesel";
  const FilterVehicle v = F::FilterVehicleOf(c);
  // The details keep the text of the record unchanged, units and upper case included. Converting
  // it here would change what the criteria receive.
  EXPECT_EQ(v.details.marketKey, "BCA");
  EXPECT_EQ(v.details.make, "Volkswagen");
  EXPECT_EQ(v.details.model, "Golf");
  EXPECT_EQ(v.details.modelDescription, "Golf 1.4 TSI Highline");
  EXPECT_EQ(v.details.mileage, "45.000 km");
  EXPECT_EQ(v.details.power, "110 kW");
  EXPECT_EQ(v.details.firstRegistration, "03/19");
  EXPECT_EQ(v.details.exteriorColor, "Schwarz");
  EXPECT_EQ(v.details.category, "Limousine");
  EXPECT_EQ(v.details.doors, "5");
  EXPECT_EQ(v.details.seats, "5");
  EXPECT_EQ(v.details.gearbox, "Automatik");
  EXPECT_EQ(v.details.fuel, "Diesel");
  // These two are kept in a form for comparing, in lower case and without blanks: \"Euro 6\"
  // becomes euro6. The ü has to survive this step, since it takes two bytes in UTF-8.
  EXPECT_EQ(v.emissionClass, "euro6");
  EXPECT_EQ(v.sticker, "4(grün)");
  // The record is given no class by the test, yet it has to come out as a car, because
  // CheckCategory compares by vehicle class.
  EXPECT_EQ(v.details.vehicleClass, VehicleClass::Car);
}

class CarCriteria : public ::testing::TestWithParam<CriterionCase> {
 protected:
  // The date is fixed before each row, so a row cannot turn out differently depending on the day
  // of the run.
  void SetUp() override { clock_.SetLocal(2024, 3, 15, 12, 0, 0); }
  FakeClock clock_;
};

// Each row becomes a test of its own with one criterion, so a refusal can be traced to that
// criterion and not to another one in the chain. A row gives the wish of the agent, the vehicle,
// the expected pass and the exact reason.
TEST_P(CarCriteria, Row) { ExpectRowOutcome(GetParam()); }

// Starts from a configuration that ignores nothing and turns on one switch. The pair
// registration_missing and registration_missing_ignored thus differs in this switch alone.
IgnoreConfig IgnoreRegistration() {
  IgnoreConfig i = IgnoreNothing();
  i.IgnoreMissingFirstRegistration = true;
  return i;
}

// A null edit leaves that side at its defaults. Names are compared in upper case without blanks,
// so \"high line\" is found in Highline; a leading # keeps the blanks, so \"#4 TSI\" is found in
// \"Golf 1.4 TSI\" but \"#4TSI\" is not. Listed variants must all be present. Registration limits
// include their own month: from 6/2005, 06/05 passes and 05/05 is too old, while an end month of
// \"x\" runs to December. Missing data is treated differently: an absent colour or door count
// refuses a wish, an empty body passes.
INSTANTIATE_TEST_SUITE_P(
    Table, CarCriteria,
    ::testing::Values(
        CriterionCase{"make_other", &F::CheckMake, [](suchparameter& a) { a.Marke = "Audi"; },
                      [](VehicleDetails& v) { v.make = "VW"; }, false, "Marke"},
        CriterionCase{"make_empty_passes", &F::CheckMake, [](suchparameter& a) { a.Marke = ""; },
                      [](VehicleDetails& v) { v.make = "VW"; }, true, ""},
        CriterionCase{"model_from_description", &F::CheckModel, [](suchparameter& a) { a.Model = "golf"; },
                      [](VehicleDetails& v) { v.modelDescription = "Golf Plus"; }, true, ""},
        CriterionCase{"model_missing_names_both", &F::CheckModel, [](suchparameter& a) { a.Model = "Polo"; },
                      [](VehicleDetails& v) { v.model = "Golf Plus"; }, false,
                      "Model nicht gefunden. Sollte: POLO ist GOLFPLUS"},
        CriterionCase{"model_not_at_start", &F::CheckModel,
                      [](suchparameter& a) { a.Model = "Golf"; a.ModelMatchOnlyAtTextStart = 1; },
                      [](VehicleDetails& v) { v.model = "E-Golf"; }, false,
                      "Model nicht am Anfang gefunden. Sollte: GOLF ist E-GOLF"},
        CriterionCase{"model_any", &F::CheckModel, nullptr, [](VehicleDetails& v) { v.model = "Polo"; }, true, ""},
        CriterionCase{"variant_list_both_needed", &F::CheckVariant,
                      [](suchparameter& a) { a.Variante = "tsi,high line"; },
                      [](VehicleDetails& v) { v.modelDescription = "Golf 1.4 TSI Highline"; }, true, ""},
        CriterionCase{"variant_list_one_missing", &F::CheckVariant, [](suchparameter& a) { a.Variante = "TSI,GTI"; },
                      [](VehicleDetails& v) { v.modelDescription = "Golf 1.4 TSI Highline"; }, false, "Varianten"},
        CriterionCase{"variant_hash_keeps_blanks", &F::CheckVariant, [](suchparameter& a) { a.Variante = "#4 TSI"; },
                      [](VehicleDetails& v) { v.modelDescription = "Golf 1.4 TSI"; }, true, ""},
        CriterionCase{"variant_hash_blank_matters", &F::CheckVariant,
                      [](suchparameter& a) { a.Variante = "#4TSI"; },
                      [](VehicleDetails& v) { v.modelDescription = "Golf 1.4 TSI"; }, false, "Variante"},
        CriterionCase{"euro4_takes_euro6d", &F::CheckEmissionClass, [](suchparameter& a) { a.Schadstoffklasse = "Euro4"; },
                      [](VehicleDetails& v) { v.emissionClass = "Euro 6d"; }, true, ""},
        CriterionCase{"euro4_rejects_euro3", &F::CheckEmissionClass,
                      [](suchparameter& a) { a.Schadstoffklasse = "Euro4"; },
                      [](VehicleDetails& v) { v.emissionClass = "Euro 3"; }, false, "Nicht Euro4"},
        CriterionCase{"sticker_yellow_rejects_red", &F::CheckSticker,
                      [](suchparameter& a) { a.Feinstaubplakette = "Gelb"; },
                      [](VehicleDetails& v) { v.emissionSticker = "2 (Rot)"; }, false, "Nicht Feinstaub gelb"},
        CriterionCase{"sticker_red_takes_green", &F::CheckSticker, [](suchparameter& a) { a.Feinstaubplakette = "Rot"; },
                      [](VehicleDetails& v) { v.emissionSticker = "4 (Grün)"; }, true, ""},
        CriterionCase{"sticker_green_rejects_none", &F::CheckSticker,
                      [](suchparameter& a) { a.Feinstaubplakette = "Grün"; }, nullptr, false, "Nicht Feinstaub grün"},
        CriterionCase{"seats_3_to_6_rejects_2", &F::CheckSeats, [](suchparameter& a) { a.Sitzevon = "3 bis 6"; },
                      [](VehicleDetails& v) { v.seats = "2"; }, false, "nicht 3 bis 6 Sitze"},
        CriterionCase{"seats_3_to_6_rejects_7", &F::CheckSeats, [](suchparameter& a) { a.Sitzevon = "3 bis 6"; },
                      [](VehicleDetails& v) { v.seats = "7"; }, false, "nicht 3 bis 6 Sitze"},
        CriterionCase{"bus_seats_from_body", &F::CheckSeats, [](suchparameter& a) { a.Aufbau = "20-29"; },
                      [](VehicleDetails& v) { v.seats = "35"; v.vehicleClass = VehicleClass::Bus; }, false,
                      "nicht 20-29 Sitze"},
        CriterionCase{"doors_empty_wish_takes_no_doors", &F::CheckDoors, [](suchparameter& a) { a.Tuerenvon = ""; },
                      nullptr, true, ""},
        CriterionCase{"doors_any_takes_no_doors", &F::CheckDoors, [](suchparameter& a) { a.Tuerenvon = "(beliebig)"; },
                      nullptr, true, ""},
        CriterionCase{"doors_wish_needs_a_count", &F::CheckDoors, [](suchparameter& a) { a.Tuerenvon = "4/5"; },
                      nullptr, false, "keine Türen"},
        CriterionCase{"doors_4_5_takes_5", &F::CheckDoors, [](suchparameter& a) { a.Tuerenvon = "4/5"; },
                      [](VehicleDetails& v) { v.doors = "5"; }, true, ""},
        CriterionCase{"doors_2_3_rejects_5", &F::CheckDoors, [](suchparameter& a) { a.Tuerenvon = "2/3"; },
                      [](VehicleDetails& v) { v.doors = "5"; }, false, "Nicht 2/3"},
        CriterionCase{"km_min", &F::CheckKmMin, [](suchparameter& a) { a.genaukmvon = 50000; },
                      [](VehicleDetails& v) { v.mileage = "45.000 km"; }, false, "km vom Fahrzeug zu gering"},
        CriterionCase{"km_max", &F::CheckKmMax, [](suchparameter& a) { a.kmbis = "40.000 km"; },
                      [](VehicleDetails& v) { v.mileage = "45.000 km"; }, false, "km vom Fahrzeug zu hoch"},
        CriterionCase{"km_no_bound", &F::CheckKmMax, nullptr, [](VehicleDetails& v) { v.mileage = "450.000 km"; },
                      true, ""},
        CriterionCase{"power_min", &F::CheckPowerMin, [](suchparameter& a) { a.genaukwvon = 120; },
                      [](VehicleDetails& v) { v.power = "110 kW"; }, false, "Leistung vom Fahrzeug zu gering"},
        CriterionCase{"power_max", &F::CheckPowerMax, [](suchparameter& a) { a.kwbis = "100 kW (136 PS)"; },
                      [](VehicleDetails& v) { v.power = "110 kW"; }, false, "Leistung vom Fahrzeug zu hoch"},
        CriterionCase{"gearbox", &F::CheckGearbox, [](suchparameter& a) { a.Getriebe = "Automatik"; },
                      [](VehicleDetails& v) { v.gearbox = "Schaltgetriebe"; }, false, "Getriebe SCHALTGETRIEBE"},
        CriterionCase{"fuel_ethanol_choice", &F::CheckFuel,
                      [](suchparameter& a) { a.Kraftstoff = "Ethanol (FFV, E85, etc.)"; },
                      [](VehicleDetails& v) { v.fuel = "Ethanol"; }, true, ""},
        CriterionCase{"fuel_other", &F::CheckFuel, [](suchparameter& a) { a.Kraftstoff = "Diesel"; },
                      [](VehicleDetails& v) { v.fuel = "Benzin"; }, false, "Kraftstoff BENZIN"},
        CriterionCase{"registration_may_2005_too_old", &F::CheckFirstRegistrationFrom,
                      [](suchparameter& a) { a.EZvon = "2005"; a.ezVonMonth = "6"; },
                      [](VehicleDetails& v) { v.firstRegistration = "05/05"; }, false, "EZ zu alt"},
        CriterionCase{"registration_june_2005", &F::CheckFirstRegistrationFrom,
                      [](suchparameter& a) { a.EZvon = "2005"; a.ezVonMonth = "6"; },
                      [](VehicleDetails& v) { v.firstRegistration = "06/05"; }, true, ""},
        CriterionCase{"registration_to_december", &F::CheckFirstRegistrationTo,
                      [](suchparameter& a) { a.EZbis = "2005"; a.ezBisMonth = "x"; },
                      [](VehicleDetails& v) { v.firstRegistration = "12/05"; }, true, ""},
        CriterionCase{"registration_to_january_after", &F::CheckFirstRegistrationTo,
                      [](suchparameter& a) { a.EZbis = "2005"; a.ezBisMonth = "x"; },
                      [](VehicleDetails& v) { v.firstRegistration = "01/06"; }, false, "EZ zu neu"},
        CriterionCase{"registration_missing", &F::CheckFirstRegistrationFrom, [](suchparameter& a) { a.EZvon = "2005"; },
                      nullptr, false, "keine Erstzulassung"},
        CriterionCase{"registration_missing_ignored", &F::CheckFirstRegistrationFrom,
                      [](suchparameter& a) { a.EZvon = "2005"; }, nullptr, true, "", IgnoreRegistration()},
        CriterionCase{"colour_metallic_dash_cleaned", &F::CheckColor,
                      [](suchparameter& a) { a.Farbe = "schwarz"; a.Metallic = 1; },
                      [](VehicleDetails& v) { v.exteriorColor = "schwarz-metallic"; }, true, ""},
        CriterionCase{"colour_metallic_blank_trimmed", &F::CheckColor, [](suchparameter& a) { a.Farbe = "schwarz"; },
                      [](VehicleDetails& v) { v.exteriorColor = "schwarz metallic"; }, true, ""},
        CriterionCase{"colour_missing", &F::CheckColor, [](suchparameter& a) { a.Farbe = "schwarz"; }, nullptr, false,
                      "Fahrzeug hat keine Farbe"},
        CriterionCase{"colour_wrong_ends_the_check", &F::CheckColor,
                      [](suchparameter& a) { a.Farbe = "blau"; a.Metallic = 1; },
                      [](VehicleDetails& v) { v.exteriorColor = "rot"; }, false, "Falsche Farbe"},
        CriterionCase{"metallic_wished", &F::CheckColor, [](suchparameter& a) { a.Metallic = 1; },
                      [](VehicleDetails& v) { v.exteriorColor = "rot"; }, false, "Metallic"},
        CriterionCase{"category_car_wish_contains_body", &F::CheckCategory,
                      [](suchparameter& a) { a.Fahrzeugart = "Limousine, Kombi"; },
                      [](VehicleDetails& v) { v.category = "Kombi"; v.vehicleClass = VehicleClass::Car; }, true, ""},
        CriterionCase{"category_car_other", &F::CheckCategory, [](suchparameter& a) { a.Fahrzeugart = "Kombi"; },
                      [](VehicleDetails& v) { v.category = "Cabrio"; v.vehicleClass = VehicleClass::Car; }, false,
                      "Kategorie"},
        CriterionCase{"category_autoscout_agent_uses_body", &F::CheckCategory,
                      [](suchparameter& a) { a.Boerse = "AutoScout24"; a.Aufbau = "Kombi"; a.Fahrzeugart = "Cabrio"; },
                      [](VehicleDetails& v) { v.category = "Cabrio"; v.vehicleClass = VehicleClass::Car; }, false,
                      "Kategorie"},
        CriterionCase{"category_motorbike_equal", &F::CheckCategory, [](suchparameter& a) { a.Kategorie = "Chopper/Cruiser"; },
                      [](VehicleDetails& v) { v.category = "Chopper"; v.vehicleClass = VehicleClass::Motorbike; },
                      false, "Kategorie"},
        CriterionCase{"category_empty_body_passes", &F::CheckCategory, [](suchparameter& a) { a.Fahrzeugart = "Kombi"; },
                      [](VehicleDetails& v) { v.vehicleClass = VehicleClass::Car; }, true, ""}),
    CaseName);

// Shares the filter and the logger setting among the driver tests. The fixture makes a new filter
// for each test, so a throwingId set in one cannot reach the next.
class CarContainerDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    // The logger outlives the single test, so its setting is remembered before it is changed.
    // Error entries are then switched on, because the exception test reads them back from the log
    // file.
    saved_ = TheLogger().WritesErrorLog();
    TheLogger().SetWriteErrorLog(1);
  }
  // Runs after a failed assertion too, so the old setting comes back in either case. It is read as
  // a bool but set as a number, hence the conversion.
  void TearDown() override { TheLogger().SetWriteErrorLog(saved_ ? 1 : 0); }
  bool saved_ = false;
  AllCriteriaFilter filter_;
};

TEST_F(CarContainerDriver, FirstOfTwoTakersGetsANewHit) {
  // The order is the point here. BIKE is skipped for its market, OFF because it is inactive, and
  // AUDI refuses the make Volkswagen. FIRST and SECOND would both take the vehicle, so the earlier
  // one must win. FIRST also relies on DoFilterFromAuctions being on by default: without it an
  // AutoScout24 agent does not see a BCA vehicle.
  const AgentArray agents = {MakeAgent("BIKE", "Mobile (Motorrad)"),
                             MakeAgent("OFF", "BCA", [](suchparameter& a) { a.Agentaktiv = 0; }),
                             MakeAgent("AUDI", "BCA", [](suchparameter& a) { a.Marke = "Audi"; }),
                             MakeAgent("FIRST", "AutoScout24"), MakeAgent("SECOND", "BCA")};
  const CarContainer vehicle = Auction();
  const std::string hit = filter_.Filter(vehicle, *BuildAgentSnapshot(agents, IgnoreNothing()));
  // Index 3 is FIRST. This comparison uses the same function that writes the hit, so it shows
  // which agent and which arguments were used but not that the text is right; the next two checks
  // look into the text itself.
  EXPECT_EQ(hit, vehicle.ToHitXml(agents[3].get(), true));
  // A search from the end limited to position 0 finds the text only at the very start, so the
  // marker has to come first in the hit.
  EXPECT_EQ(hit.rfind("<treffer>neu</treffer>", 0), 0u);
  EXPECT_EQ(ReadHitValue(hit, "agentid"), "FIRST");
}

TEST_F(CarContainerDriver, NoAgentOrNoTakerGivesNothing) {
  // A snapshot without agents is valid input and gives the same empty text as a vehicle nobody
  // wants.
  EXPECT_EQ(filter_.Filter(Auction(), AgentSnapshot{}), "");
  // The agents drop out at different stages: OFF and HIDDEN are skipped before their criteria
  // matter, while AUDI is considered and then refuses the make.
  const AgentArray agents = {MakeAgent("OFF", "BCA", [](suchparameter& a) { a.Agentaktiv = 0; }),
                             MakeAgent("HIDDEN", "BCA", [](suchparameter& a) { a.visible = 0; }),
                             MakeAgent("AUDI", "BCA", [](suchparameter& a) { a.Marke = "Audi"; })};
  EXPECT_EQ(filter_.Filter(Auction(), *BuildAgentSnapshot(agents, IgnoreNothing())), "");
}

TEST_F(CarContainerDriver, ExceptionGivesNothingAndAnErrorEntry) {
  filter_.throwingId = "X";
  // The agent has the market of the vehicle and is active, so it is not skipped. Otherwise
  // CheckCarContainer would not be reached and the empty result would prove nothing.
  const AgentArray agents = {MakeAgent("X", "BCA")};
  // The exception must not leave Filter. To the caller the result looks just like a vehicle
  // without a taker; only the log tells the two apart.
  EXPECT_EQ(filter_.Filter(Auction(), *BuildAgentSnapshot(agents, IgnoreNothing())), "");
  const std::string log = ReadFileBytes(fs::path(GetLogsFolder()) / kErrorLogFile);
  // The entry has to name the place as well as the message of the exception. Both are searched for
  // within the file, since the log may hold other text around them.
  EXPECT_NE(log.find("CarContainerFilterBase::Filter"), std::string::npos);
  EXPECT_NE(log.find("defekt im Auktionsfilter"), std::string::npos);
}

}  // namespace
