// The AutoScout24 feed filter: the agent check, the order of its groups, the
// equipment code table, the model groups, the hit text and the driver.
#include "feeds/AS24ZRServerFilter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "FeedTestSupport.h"
#include "core/DataFolders.h"
#include "core/DeveloperView.h"
#include "core/HitText.h"
#include "core/Logger.h"
#include "feeds/AS24Equipment.h"
#include "lookup/LookupData.h"
#include "lookup/ZipLocationManager.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// An agent of market "AutoScout24" whose search has started.
void AutoScoutAgent(suchparameter& a) {
  // CheckAgent compares the market name exactly and gives kNotStarted while started is 0, so both
  // are set here. Tests that need another state change it in their edit, which runs after this
  // function.
  a.ID = "AGENTAS";
  a.Agentname = "Golf";
  a.Boerse = "AutoScout24";
  a.started = 1;
}

// A vehicle of Munich that the default agent takes.
VehicleDetails Vehicle() {
  // The reasons expected in the tests follow from these values: "12.900" and "110 kW" appear in
  // the texts for price and power, and the four doors pass "4/5" but not "2/3". changedListing is
  // 1 and newListing is not set, so an agent that wants new adverts alone rejects this vehicle
  // unless a test changes both.
  VehicleDetails v;
  v.adId = "4711";
  v.make = "Volkswagen";
  v.modelDescription = "Golf";
  v.modelCode = "1234";
  v.modelVersion = "1.4 TSI Highline";
  v.category = "Limousine";
  v.price = "12.900";
  v.mileage = "45000 km";
  v.power = "110 kW";
  v.firstRegistration = "03/19";
  v.gearbox = "Schaltgetriebe";
  v.fuel = "Benzin";
  v.exteriorColor = "Schwarz";
  v.emissionClass = "Euro 6";
  v.emissionSticker = "Grün";
  v.doors = "4";
  v.sellerType = "Händler";
  v.description = "Händler,Gebraucht,Benzin,1,5";
  v.features = "1,5";
  v.vatable = 1;
  v.changedListing = 1;
  v.sellerZipcode = "80331";
  v.sellerCity = "München";
  v.sellerCountry = "D";
  v.marketKey = "AutoScout24";
  return v;
}

// Each test gets a small location table, the error log switched on and helpers that build an agent
// and ask for the rejection reason. The location manager, the logger and the developer view are
// shared by the whole program, so TearDown puts them back for the tests that follow.
class AS24Filter : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_.SetLocal(2024, 3, 15, 12, 0, 0);
    // The shared location table is emptied before it is filled, so entries from other tests cannot
    // take part. Distances can be worked out between Munich, Dresden and Dachau. The code 99999 is
    // left out on purpose: the cases for an unknown post code rely on its absence.
    TheZipLocationManager().Clear();
    TheZipLocationManager().ParseLocations(
        "<r><LocationInformation country=\"DE\" zip=\"80331\" long=\"11.57\" lat=\"48.14\" city=\"München\"/>"
        "<LocationInformation country=\"DE\" zip=\"01067\" long=\"13.74\" lat=\"51.05\" city=\"Dresden\"/>"
        "<LocationInformation country=\"DE\" zip=\"85221\" long=\"11.43\" lat=\"48.26\" city=\"Dachau\"/></r>");
    // The previous setting is remembered so that TearDown can restore it. The log is then switched
    // on because the exception test reads its entry from the error log file.
    saved_ = TheLogger().WritesErrorLog();
    TheLogger().SetWriteErrorLog(1);
  }
  void TearDown() override {
    TheZipLocationManager().Clear();
    TheLogger().SetWriteErrorLog(saved_ ? 1 : 0);
    // Resetting the view here and not at the end of the test that switches it on also covers a
    // test that stops early; otherwise the changed body text would turn up in later hit texts.
    SetDeveloperView(false);
  }

  // The edit runs after the default values and can override each of them, and it runs before
  // Prepared turns the agent into criteria. An empty edit is allowed and skipped, since calling an
  // empty std::function would throw.
  static AgentCriteria Agent(const AgentEdit& edit = {}, const IgnoreConfig& ignore = IgnoreNothing()) {
    return Prepared(
        [&](suchparameter& a) {
          AutoScoutAgent(a);
          if (edit) edit(a);
        },
        ignore);
  }
  // Returns the reason for a rejection, or an empty string when the agent takes the vehicle.
  // CheckAgent is not called, so market and started state play no part here. What CheckVehicle
  // writes into the FilterVehicle is lost with the local object; a test that needs it, as the one
  // for the distance does, builds its own.
  static std::string Reason(const AgentCriteria& agent, const VehicleDetails& vehicle) {
    FilterVehicle v(vehicle);
    return AS24ZRServerFilter().CheckVehicle(agent, v);
  }

  FakeClock clock_;
  bool saved_ = false;
  AS24ZRServerFilter filter_;
};

TEST_F(AS24Filter, CheckAgentGivesTheFirstFailingCodeInOrder) {
  struct Case {
    int visible;
    const char* market;
    unsigned char started, active;
    int code;
  };
  // The rows repair one fault after the other, which proves the order: visibility, market,
  // started, active. The first row fails all four and must give kNotListed; with visible set to 1
  // the same agent gives kWrongMarket. "autoscout24" is rejected although started and active are
  // set, so the market name is compared with its case.
  const Case cases[] = {
      {0, "AutoScout24 (Moto)", 0, 0, ZRServerFilterBase::kNotListed},
      {1, "AutoScout24 (Moto)", 0, 0, ZRServerFilterBase::kWrongMarket},
      {1, "autoscout24", 1, 1, ZRServerFilterBase::kWrongMarket},
      {1, "AutoScout24", 0, 0, ZRServerFilterBase::kNotStarted},
      {1, "AutoScout24", 1, 0, ZRServerFilterBase::kInactive},
      {1, "AutoScout24", 1, 1, 0},
  };
  for (const Case& c : cases) {
    const AgentCriteria agent = Agent([&](suchparameter& a) {
      a.visible = c.visible;
      a.Boerse = c.market;
      a.started = c.started;
      a.Agentaktiv = c.active;
    });
    EXPECT_EQ(filter_.CheckAgent(agent), c.code) << c.market << " " << int(c.started) << int(c.active);
  }
}

// One row of the table below: changes to the default agent, changes to the default vehicle, and
// the reason expected. Either edit may be nullptr, which leaves that side at its defaults.
struct GroupCase {
  const char* name;
  AgentEdit agent;
  VehicleEdit vehicle;
  const char* reason;  // "" when the agent takes the vehicle
  // Being last and having a default, this member can be left out of a row; unknown_zip_ignored
  // sets it.
  IgnoreConfig ignore = IgnoreNothing();
};

// gtest finds this function by argument lookup and uses it to name a failing row. Without it the
// parameter would be printed as raw bytes.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class AS24FilterGroups : public AS24Filter, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(AS24FilterGroups, Reason) {
  const GroupCase& c = GetParam();
  // Each row starts from a fresh default vehicle, so the edits of one row cannot affect another.
  // The edit is tested before the call because rows without changes pass nullptr.
  VehicleDetails v = Vehicle();
  if (c.vehicle) c.vehicle(v);
  EXPECT_EQ(Reason(Agent(c.agent, c.ignore), v), c.reason);
}

// Starts from a configuration that ignores nothing and lifts one rule, so that a vehicle without a
// usable distance is no longer rejected for it. The rows unknown_zip and unknown_zip_ignored
// differ in this alone.
IgnoreConfig IgnoreDistance() {
  IgnoreConfig i = IgnoreNothing();
  i.IgnoreMissingDistance = true;
  return i;
}

// The radius decides what the post code is used for. With "kein" the seller's code must be the
// same one, and 85221 fails; with "50" the distance counts, and 85221 passes while 01067 is too
// far.
void MunichAgent(suchparameter& a, const char* radius) {
  a.PLZ = "80331";
  a.PLZUmkreis = radius;
}

// The rows follow the order in which the filter runs its groups, and their reasons depend on it.
// An agent with two unmet wishes in group 3 reports the gearbox, since the last failure there
// stands. Limits are compared as numbers: "12.900" counts as 12900 and exceeds 10000, and "120 kW
// (163 PS)" asks for more than 110. A variant with a leading # keeps its blanks, so "#4 TSI" is
// found in "1.4 TSI Highline" and "#4TSI" is not. Row names become test names, so they must be
// unique and limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, AS24FilterGroups,
    ::testing::Values(
        GroupCase{"default_agent_takes_it", nullptr, nullptr, ""},
        // 1. make runs after a failed new-listing test and gives the reason
        GroupCase{"not_new_and_other_make",
                  [](suchparameter& a) { a.DoSearchOnlyNewAdverts = 1; a.Marke = "Audi"; }, nullptr, "Marke"},
        GroupCase{"not_new", [](suchparameter& a) { a.DoSearchOnlyNewAdverts = 1; }, nullptr, "kein neues Inserat"},
        GroupCase{"new_listing_passes", [](suchparameter& a) { a.DoSearchOnlyNewAdverts = 1; },
                  [](VehicleDetails& v) { v.changedListing = 0; v.newListing = 1; }, ""},
        GroupCase{"make_without_blanks", [](suchparameter& a) { a.Marke = "Volks wagen"; }, nullptr, ""},
        // 2. variant terms in the model version
        GroupCase{"variant_found", [](suchparameter& a) { a.Variante = "tsi high"; }, nullptr, ""},
        GroupCase{"variant_missing", [](suchparameter& a) { a.Variante = "GTI"; }, nullptr, "Variante 2"},
        GroupCase{"variant_list_second_missing", [](suchparameter& a) { a.Variante = "TSI,GTI"; }, nullptr,
                  "Variante 1"},
        GroupCase{"variant_hash_keeps_blanks", [](suchparameter& a) { a.Variante = "#4 TSI"; }, nullptr, ""},
        GroupCase{"variant_hash_blank_matters", [](suchparameter& a) { a.Variante = "#4TSI"; }, nullptr,
                  "Variante 2"},
        // 3. within the group the last failure stands
        GroupCase{"fuel_and_gearbox_fail_gearbox_wins",
                  [](suchparameter& a) { a.Kraftstoff = "Diesel"; a.Getriebe = "Automatik"; }, nullptr,
                  "Getriebe: SCHALTGETRIEBE"},
        GroupCase{"fuel_whole_text", [](suchparameter& a) { a.Kraftstoff = "Diesel"; }, nullptr, "Kraftstoff"},
        GroupCase{"hybrid_all_takes_electric_petrol", [](suchparameter& a) { a.Kraftstoff = "Hybrid (alle)"; },
                  [](VehicleDetails& v) { v.fuel = "Elektro/Benzin"; }, ""},
        GroupCase{"hybrid_all_rejects_petrol", [](suchparameter& a) { a.Kraftstoff = "Hybrid (alle)"; }, nullptr,
                  "Nicht hybrid"},
        GroupCase{"hybrid_all_rejects_electric", [](suchparameter& a) { a.Kraftstoff = "Hybrid (alle)"; },
                  [](VehicleDetails& v) { v.fuel = "Elektro"; }, "Nicht hybrid"},
        GroupCase{"hybrid_diesel_rejects_petrol_kind",
                  [](suchparameter& a) { a.Kraftstoff = "Hybrid (Elektro/Diesel)"; },
                  [](VehicleDetails& v) { v.fuel = "Elektro/Benzin"; }, "Nicht elektro/diesel"},
        GroupCase{"hybrid_diesel_takes_its_kind", [](suchparameter& a) { a.Kraftstoff = "Hybrid (Elektro/Diesel)"; },
                  [](VehicleDetails& v) { v.fuel = "Elektro/Diesel"; }, ""},
        GroupCase{"hybrid_petrol_rejects_diesel_kind",
                  [](suchparameter& a) { a.Kraftstoff = "Hybrid (Elektro/Benzin)"; },
                  [](VehicleDetails& v) { v.fuel = "Elektro/Diesel"; }, "Nicht elektro/benzin"},
        GroupCase{"category", [](suchparameter& a) { a.Aufbau = "Kombi"; }, nullptr, "Kategorie"},
        GroupCase{"doors_4_of_4_5", [](suchparameter& a) { a.Tuerenbis = "4/5"; }, nullptr, ""},
        GroupCase{"doors_text_4_5_fails", [](suchparameter& a) { a.Tuerenbis = "4/5"; },
                  [](VehicleDetails& v) { v.doors = "4/5"; }, "4/5 Türer"},
        GroupCase{"doors_2_3", [](suchparameter& a) { a.Tuerenbis = "2/3"; }, nullptr, "2/3 Türer"},
        GroupCase{"country_austria_takes_A", [](suchparameter& a) { a.Land = "Österreich"; MunichAgent(a, "50"); },
                  [](VehicleDetails& v) { v.sellerCountry = "A"; v.sellerZipcode = "99999"; }, ""},
        GroupCase{"country_austria_rejects_D", [](suchparameter& a) { a.Land = "Österreich"; }, nullptr, "Land"},
        GroupCase{"all_countries_no_distance_test",
                  [](suchparameter& a) { a.Land = "(alle Länder)"; MunichAgent(a, "50"); },
                  [](VehicleDetails& v) { v.sellerZipcode = "99999"; }, ""},
        // 4. colour without "metallic", metallic wish, seller, accident, new or used
        GroupCase{"colour_plain_wish_takes_metallic", [](suchparameter& a) { a.Farbe = "Schwarz"; },
                  [](VehicleDetails& v) { v.exteriorColor = "Schwarz metallic"; }, ""},
        GroupCase{"colour_other", [](suchparameter& a) { a.Farbe = "Blau"; }, nullptr, "Farbe"},
        GroupCase{"colour_list_contains_vehicle", [](suchparameter& a) { a.Farbe = "Blau, Schwarz"; }, nullptr, ""},
        GroupCase{"metallic_wished_plain_vehicle", [](suchparameter& a) { a.Metallic = 1; }, nullptr, "Metallic"},
        GroupCase{"only_dealer_private_vehicle", [](suchparameter& a) { a.NurHaendler = 1; },
                  [](VehicleDetails& v) { v.privateSeller = 1; }, "Nicht Händler"},
        GroupCase{"only_private_dealer_vehicle", [](suchparameter& a) { a.NurPrivat = 1; }, nullptr, "Nicht Privat"},
        GroupCase{"accident_hidden", [](suchparameter& a) { a.Unfallfahrzeug = "Nicht anzeigen"; },
                  [](VehicleDetails& v) { v.description = "Händler,Unfallfahrzeug"; }, "Unfall"},
        GroupCase{"accident_only", [](suchparameter& a) { a.Unfallfahrzeug = "Nur anzeigen"; }, nullptr,
                  "kein Unfall"},
        GroupCase{"new_car_wished", [](suchparameter& a) { a.Fahrzeugart = "Neuwagen"; }, nullptr, "nicht neu"},
        GroupCase{"used_car_wished", [](suchparameter& a) { a.Fahrzeugart = "Gebrauchtwagen"; }, nullptr, ""},
        // 5.-8. registration, price, power, mileage
        GroupCase{"registration_too_old", [](suchparameter& a) { a.EZvon = "2020"; }, nullptr, "EZ zu alt"},
        GroupCase{"price_exact_max", [](suchparameter& a) { a.genauPreisbis = 10000; }, nullptr,
                  "zu teuer genau:12.900"},
        GroupCase{"price_choice_max", [](suchparameter& a) { a.Preisbis = "10.000"; }, nullptr, "zu teuer: 12.900"},
        GroupCase{"price_exact_min", [](suchparameter& a) { a.genauPreisvon = 20000; }, nullptr, "zu billig 1"},
        GroupCase{"price_choice_min", [](suchparameter& a) { a.Preisvon = "15.000"; }, nullptr, "zu billig 2"},
        GroupCase{"power_choice_min", [](suchparameter& a) { a.kwvon = "120 kW (163 PS)"; }, nullptr,
                  "zu wenig kW: 110 kW"},
        GroupCase{"power_exact_max", [](suchparameter& a) { a.genaukwbis = 100; }, nullptr, "zu viel kW: 110 kW"},
        GroupCase{"km_min", [](suchparameter& a) { a.genaukmvon = 50000; }, nullptr, "km vom Fahrzeug zu gering"},
        GroupCase{"km_max", [](suchparameter& a) { a.genaukmbis = 40000; }, nullptr, "km vom Fahrzeug zu hoch"},
        // 9. distance
        GroupCase{"zip_only_same", [](suchparameter& a) { MunichAgent(a, "kein"); }, nullptr, ""},
        GroupCase{"zip_only_other", [](suchparameter& a) { MunichAgent(a, "kein"); },
                  [](VehicleDetails& v) { v.sellerZipcode = "85221"; }, "nicht die plz"},
        GroupCase{"too_far", [](suchparameter& a) { MunichAgent(a, "50"); },
                  [](VehicleDetails& v) { v.sellerZipcode = "01067"; }, "zu weit weg"},
        GroupCase{"near_enough", [](suchparameter& a) { MunichAgent(a, "50"); },
                  [](VehicleDetails& v) { v.sellerZipcode = "85221"; }, ""},
        GroupCase{"unknown_zip", [](suchparameter& a) { MunichAgent(a, "50"); },
                  [](VehicleDetails& v) { v.sellerZipcode = "99999"; }, "keine PLZ"},
        GroupCase{"unknown_zip_ignored", [](suchparameter& a) { MunichAgent(a, "50"); },
                  [](VehicleDetails& v) { v.sellerZipcode = "99999"; }, "", IgnoreDistance()},
        // 10.-12. sticker, emission class, VAT
        GroupCase{"sticker_green_rejects_yellow", [](suchparameter& a) { a.Feinstaubplakette = "Grün"; },
                  [](VehicleDetails& v) { v.emissionSticker = "Gelb"; }, "Plakette nicht grün"},
        GroupCase{"sticker_import_form_green", [](suchparameter& a) { a.Feinstaubplakette = "4 (Grün)"; },
                  [](VehicleDetails& v) { v.emissionSticker = "Gelb"; }, "Plakette nicht grün"},
        GroupCase{"sticker_red_takes_yellow", [](suchparameter& a) { a.Feinstaubplakette = "Rot"; },
                  [](VehicleDetails& v) { v.emissionSticker = "Gelb"; }, ""},
        GroupCase{"sticker_red_rejects_none", [](suchparameter& a) { a.Feinstaubplakette = "Rot"; },
                  [](VehicleDetails& v) { v.emissionSticker = "Keine"; }, "keine Plakette"},
        GroupCase{"sticker_yellow_rejects_red", [](suchparameter& a) { a.Feinstaubplakette = "Gelb"; },
                  [](VehicleDetails& v) { v.emissionSticker = "Rot"; }, "Plakette nicht gelb"},
        GroupCase{"euro4_takes_euro6d", [](suchparameter& a) { a.Schadstoffklasse = "Euro4"; },
                  [](VehicleDetails& v) { v.emissionClass = "Euro 6d"; }, ""},
        GroupCase{"euro6_takes_euro6d_temp", [](suchparameter& a) { a.Schadstoffklasse = "Euro 6"; },
                  [](VehicleDetails& v) { v.emissionClass = "Euro 6d-TEMP"; }, ""},
        GroupCase{"euro4_rejects_euro3", [](suchparameter& a) { a.Schadstoffklasse = "Euro4"; },
                  [](VehicleDetails& v) { v.emissionClass = "Euro 3"; }, "nicht euro4"},
        GroupCase{"euro4_rejects_unknown", [](suchparameter& a) { a.Schadstoffklasse = "Euro4"; },
                  [](VehicleDetails& v) { v.emissionClass = ""; }, "nicht euro4"},
        GroupCase{"vat_wished", [](suchparameter& a) { a.Mwst_ausweisbar = 1; },
                  [](VehicleDetails& v) { v.vatable = 0; }, "nicht Mwst"},
        // a group that runs "while passing" does not replace an earlier reason
        GroupCase{"later_groups_keep_first_reason",
                  [](suchparameter& a) { a.Marke = "Audi"; a.Mwst_ausweisbar = 1; a.genaukmbis = 1; },
                  [](VehicleDetails& v) { v.vatable = 0; }, "Marke"}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

TEST_F(AS24Filter, DistanceIsWrittenIntoTheVehicle) {
  const AgentCriteria agent = Agent([](suchparameter& a) { MunichAgent(a, "50"); });
  VehicleDetails v = Vehicle();
  v.sellerZipcode = "85221";
  // A stale value is put in first, so the test fails if the filter leaves the field alone instead
  // of overwriting it.
  v.distance = "old";
  FilterVehicle fv(v);
  ASSERT_EQ(filter_.CheckVehicle(agent, fv), "");
  // The expected number comes from the same location manager the filter uses. The test therefore
  // checks that the distance is written, rounded as the manager gives it and followed by " km",
  // and not that the number itself is right.
  const int km = TheZipLocationManager().GetDistance("80331", "85221");
  EXPECT_EQ(fv.details.distance, std::to_string(km) + " km");
}

// For each row an agent with just that flag set must take a vehicle that has every code and reject
// one that lacks this row's code. A new table row is covered without a change here, but two rows
// with the same code would fail: leaving out one of them would still leave the code in the list.
TEST_F(AS24Filter, EquipmentTableRowByRow) {
  const auto& rows = AS24EquipmentRows();
  std::string all;
  for (const AS24EquipmentRow& row : rows) all += std::string(row.code) + ",";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The row holds a pointer to a member of suchparameter, so the flag is set without naming the
    // field. The other flags stay at their defaults, which makes the reason that comes back belong
    // to this row.
    const AgentCriteria agent = Agent([&](suchparameter& a) { a.*(rows[i].flag) = 1; });
    VehicleDetails v = Vehicle();
    v.features = all;
    EXPECT_EQ(Reason(agent, v), "") << rows[i].reason;
    // Every code but this row's; codes compare whole, so "1" is not found in "133".
    v.features.clear();
    for (std::size_t j = 0; j < rows.size(); ++j)
      if (j != i) v.features += std::string(rows[j].code) + ",";
    EXPECT_EQ(Reason(agent, v), rows[i].reason) << i;
  }
}

// "5,30" has no code 1, and the reason names ABS although a second wish is set. "1, 5" satisfies
// ABS in spite of the blank after the comma, so the check moves on and reports the CD. An empty
// list passes: equipment that is not stated does not lead to a rejection.
TEST_F(AS24Filter, FirstMissingEquipmentDecidesAndEmptyFeaturesPass) {
  const AgentCriteria agent = Agent([](suchparameter& a) {
    a.ABS = 1;
    a.CD = 1;
  });
  VehicleDetails v = Vehicle();
  v.features = "5,30";
  EXPECT_EQ(Reason(agent, v), "Kein ABS");
  v.features = "1, 5";
  EXPECT_EQ(Reason(agent, v), "Kein CD");
  v.features = "";
  EXPECT_EQ(Reason(agent, v), "");
}

TEST_F(AS24Filter, ModelGroupAndModelText) {
  // A group is matched through the codes of its children and not through its text. isGroup has to
  // be set for that, and the children need no text of their own. The group owns them through
  // unique_ptr.
  HierarchicalLookupData group("G1", "Golf (alle)", "G1", "Golf (alle)");
  group.isGroup = true;
  group.children.push_back(std::make_unique<HierarchicalLookupData>("1233", "", "1233", ""));
  group.children.push_back(std::make_unique<HierarchicalLookupData>("1234", "", "1234", ""));
  HierarchicalLookupData model("1234", "Golf", "1234", "Golf");
  struct Case {
    const HierarchicalLookupData* entry;
    const char* agentModel;
    int atStart;
    const char* vehicleModel;
    const char* code;
    const char* reason;
  };
  // For a group the vehicle's code decides: 1234 is a child and passes, while 1235 and an empty
  // code fail although the text says "Golf". For a single model the text decides and the code "1"
  // is not looked at. "Golf" is found inside "E-Golf" unless the match is required at the start.
  // Without an entry, or with "(beliebig)", the model is not checked.
  const Case cases[] = {
      {&group, "Golf (alle)", 0, "Golf", "1234", ""},
      {&group, "Golf (alle)", 0, "Golf", "1235", "Model nicht in Gruppe"},
      {&group, "Golf (alle)", 0, "Golf", "", "Model nicht in Gruppe"},
      {&model, "Golf", 0, "Golf Plus", "1", ""},
      {&model, "Golf", 0, "Polo", "1", "Model nicht gefunden"},
      {&model, "Golf", 1, "E-Golf", "1", "Model nicht am Anfang gefunden"},
      {&model, "Golf", 0, "E-Golf", "1", ""},
      {nullptr, "Golf", 0, "Polo", "1", ""},            // no model record: nothing checked
      {&model, "(beliebig)", 0, "Polo", "1", ""},
  };
  for (const Case& c : cases) {
    const AgentCriteria agent = Agent([&](suchparameter& a) {
      a.Model = c.agentModel;
      // The agent keeps a plain pointer to the entry, so group and model are declared outside the
      // loop and outlive each agent built in it.
      a.modelEntry = c.entry;
      a.ModelMatchOnlyAtTextStart = c.atStart;
    });
    VehicleDetails v = Vehicle();
    v.modelDescription = c.vehicleModel;
    v.modelCode = c.code;
    EXPECT_EQ(Reason(agent, v), c.reason) << c.agentModel << " / " << c.vehicleModel << " " << c.code;
  }
}

// An empty name counts as Deutschland and gives "D". The name is matched with its case, so
// "deutschland" is unknown. Unknown names give an empty code, the same result as "(alle Länder)",
// and a caller cannot tell the two apart by the code.
TEST_F(AS24Filter, CountryCodesOfItsOwnTable) {
  const std::pair<const char*, const char*> cases[] = {
      {"(alle Länder)", ""}, {"Deutschland", "D"}, {"", "D"},          {"Österreich", "A"},
      {"Weißrußland", "BY"}, {"Estland", "EST"},   {"deutschland", ""}, {"Atlantis", ""},
  };
  for (const auto& [name, code] : cases) EXPECT_EQ(AS24ZRServerFilter::GetCountryCode(name), code) << name;
}

// ---- hit text and driver ------------------------------------------------------------------

AgentSnapshot SnapshotOf(const AgentArray& agents) { return *BuildAgentSnapshot(agents, IgnoreNothing()); }

// The id is set after AutoScoutAgent because that function writes its own, and the edit comes last
// so that it has the final word. Tests with several agents need different ids to see which one got
// the hit.
std::shared_ptr<suchparameter> MakeAgent(const std::string& id, const AgentEdit& edit = {}) {
  auto a = std::make_shared<suchparameter>();
  AutoScoutAgent(*a);
  a->ID = id;
  if (edit) edit(*a);
  return a;
}

// Fills the fields that the filter itself does not need but the hit text shows. The angle brackets
// in the model version and the & in the detail address are there to prove that the text is
// escaped. The net price differs from the price, so a test can tell which one was written.
VehicleDetails HitVehicle() {
  VehicleDetails v = Vehicle();
  v.modificationDate = "2024-03-15T08:00:00+01:00";  // 25 characters
  v.creationDate = "2024-03-01";
  v.netPrice = "10840";
  v.phone = "089 123";
  v.phone2 = "0171 999";
  v.imageUrls = "http://img.test/a.jpg";
  v.detailUrl = "http://x.test/4711?a=1&b=2";
  v.generalInspection = "Neu";
  v.modelVersion = "1.4 <TSI>";
  v.newListing = 1;
  return v;
}

// The part of the hit text that is the same with the developer view on and off; it ends before
// autobau, where the two differ. The distance is empty because the agent H1 has no post code, and
// the second phone number of the vehicle does not appear. Order and spelling of the elements are
// fixed by this text.
constexpr const char* kGoldenHead =
    "<treffer>neu</treffer><modificationTime>2024-03-15T08:00:00+01:00</modificationTime>"
    "<creationTime>2024-03-01</creationTime><autoname>Volkswagen Golf 1.4 &lt;TSI&gt;</autoname>"
    "<make>Volkswagen</make><model>Golf</model><autoez>03/19</autoez><autokilometer>45000 km</autokilometer>"
    "<autoleistung>110 kW</autoleistung><autofarbe>Schwarz</autofarbe><autoort>D-80331 München</autoort>"
    "<autoboerse>AutoScout24</autoboerse><telefon>089 123</telefon><autoid>4711</autoid>"
    "<autourlid>4711</autourlid><agentid>H1</agentid><entfernung></entfernung>"
    "<getriebeart>Schaltgetriebe</getriebeart><kraftstoff>Benzin</kraftstoff>"
    "<galleryImage>http://img.test/a.jpg</galleryImage><emissionc>Euro 6</emissionc><emissions>Grün</emissions>"
    "<detailurl>http://x.test/4711?a=1&amp;b=2</detailurl><mwst>ja</mwst><huDate>Neu</huDate><auDate></auDate>";

// The same vehicle and agent are run twice, so the developer view is the one difference. With it
// on, the body type gives way to the advert id 4711, the first 14 of the 25 characters of the
// modification date, "2024-03-15T08:", and a fixed ending. The agent's DoSendEmail shows up as
// "Ja" in eMailsenden.
TEST_F(AS24Filter, GoldenHitTextWithDeveloperViewOffAndOn) {
  const AgentSnapshot agents = SnapshotOf({MakeAgent("H1", [](suchparameter& a) { a.DoSendEmail = 1; })});
  const std::string off = filter_.Filter(HitVehicle(), agents);
  EXPECT_EQ(off, std::string(kGoldenHead) +
                     "<autobau>Limousine</autobau><autopreis>12.900</autopreis><eMailsenden>Ja</eMailsenden>"
                     "<privat>Nein</privat><justAd>Ja</justAd>");
  SetDeveloperView(true);
  const std::string on = filter_.Filter(HitVehicle(), agents);
  EXPECT_EQ(on, std::string(kGoldenHead) +
                    "<autobau>47112024-03-15T08: NEU SERVER!</autobau><autopreis>12.900</autopreis>"
                    "<eMailsenden>Ja</eMailsenden><privat>Nein</privat><justAd>Ja</justAd>");
}

// Nettpreis makes the hit carry 10840 instead of 12.900. The post code and radius are set as well,
// so the distance that CheckVehicle writes into the vehicle has to reach the hit text.
TEST_F(AS24Filter, NetPriceAgentGetsTheNetPriceAndTheDistance) {
  const AgentSnapshot agents = SnapshotOf({MakeAgent("N", [](suchparameter& a) {
    a.Nettpreis = 1;
    MunichAgent(a, "50");
  })});
  VehicleDetails v = HitVehicle();
  v.sellerZipcode = "85221";
  const std::string hit = filter_.Filter(v, agents);
  EXPECT_EQ(ReadHitValue(hit, "autopreis"), "10840");
  const int km = TheZipLocationManager().GetDistance("80331", "85221");
  EXPECT_EQ(ReadHitValue(hit, "entfernung"), std::to_string(km) + " km");
}

// M belongs to another market and R wants another make, so both are passed over. T1 and T2 would
// both take the vehicle; the one that comes first in the snapshot gets the hit, and T2 gets none.
// The second call with the same advert must give the same text, so the filter does not suppress
// repeats.
TEST_F(AS24Filter, FirstTakerGetsTheHitAndARepeatIsAHitAgain) {
  const auto other = MakeAgent("M", [](suchparameter& a) { a.Boerse = "Mobile (PKW)"; });
  const auto rejecting = MakeAgent("R", [](suchparameter& a) { a.Marke = "Audi"; });
  const AgentSnapshot agents =
      SnapshotOf({other, rejecting, MakeAgent("T1"), MakeAgent("T2")});
  const std::string first = filter_.Filter(HitVehicle(), agents);
  EXPECT_EQ(ReadHitValue(first, "agentid"), "T1");
  EXPECT_EQ(filter_.Filter(HitVehicle(), agents), first);
}

TEST_F(AS24Filter, NoTakerGivesNothing) {
  const AgentSnapshot agents = SnapshotOf({MakeAgent("R", [](suchparameter& a) { a.Marke = "Audi"; })});
  EXPECT_EQ(filter_.Filter(HitVehicle(), agents), "");
}

// The error log may already hold entries from other tests, so its bytes before and after the call
// are compared. A file that does not exist counts as empty, which also catches a log created by
// the call.
TEST_F(AS24Filter, EmptySnapshotGivesNothingAndLogsNothing) {
  const fs::path errors = fs::path(GetLogsFolder()) / kErrorLogFile;
  const std::string before = fs::exists(errors) ? ReadFileBytes(errors) : std::string();
  EXPECT_EQ(filter_.Filter(HitVehicle(), AgentSnapshot{}), "");
  EXPECT_EQ(fs::exists(errors) ? ReadFileBytes(errors) : std::string(), before);
}

// Replaces the check with one that throws, which works because Filter calls CheckVehicle as a
// virtual function. The rest of the driver stays as it is, so its error handling is what gets
// tested.
class ThrowingAS24Filter : public AS24ZRServerFilter {
 public:
  std::string CheckVehicle(const AgentCriteria&, FilterVehicle&) const override {
    throw std::runtime_error("defekt im Filter");
  }
};

TEST_F(AS24Filter, ExceptionGivesNothingAndOneErrorEntry) {
  // The agent keeps the default market and started state so that the driver gets as far as
  // CheckVehicle. The exception must not leave Filter: the caller receives the same empty text as
  // for a vehicle nobody takes, and the log holds both the place and the message of the exception.
  const AgentSnapshot agents = SnapshotOf({MakeAgent("X")});
  EXPECT_EQ(ThrowingAS24Filter().Filter(HitVehicle(), agents), "");
  const std::string log = ReadFileBytes(fs::path(GetLogsFolder()) / kErrorLogFile);
  EXPECT_NE(log.find("AS24ZRServerFilter::Filter"), std::string::npos);
  EXPECT_NE(log.find("defekt im Filter"), std::string::npos);
}

}  // namespace
