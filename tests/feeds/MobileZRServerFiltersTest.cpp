// The Mobile category filters through the real driver and dispatch: which
// agent takes a vehicle of each class (with the all-trucks fallback), the
// agent check, the precedence of the steps that always run, and the car
// filter's own criteria (days online, model groups, equipment lists, free-text
// patterns, doors, interior, the filtered-out line).
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "FeedTestSupport.h"
#include "core/DataFolders.h"
#include "feeds/FeedDumps.h"
#include "feeds/FilterReasonLog.h"
#include "feeds/MobileEquipment.h"
#include "feeds/MobileVehicleDispatch.h"
#include "feeds/MobileZRServerParser.h"
#include "lookup/LookupData.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Indexed by vehicle class, with an empty filler at 0 so that class 1 lands on the car market. It
// ends at 10, so a dispatch row for class 11 to 13 must not ask for an own agent. The spelling has
// to match the filters' markets to the last blank, as the agent check compares exactly.
const char* const kMarketOfClass[] = {
    "",                       // 0
    "Mobile (PKW)",           "Mobile (LKW bis 7,5t)", "Mobile (Auflieger)", "Mobile (Anhänger)",
    "Mobile (Busse)",         "Mobile (Motorrad)",     "Mobile (LKW über 7,5t)", "Mobile (SZM)",
    "Mobile (Wohn)",          "Mobile (Baumaschinen)",
};

// Tests add agents with Agent(), edit them through the returned pointer, and only then call
// Snapshot(), which builds from the current list. The members are destroyed in reverse order after
// TearDown, so the reason log is closed while the data folder object still exists.
class MobileFilters : public ::testing::Test {
 protected:
  // The fixed time carries two expectations: the date in the name of the reason file, and the 7
  // days online counted from 2024-03-08.
  void SetUp() override { clock_.SetLocal(2024, 3, 15, 10, 20, 30); }
  // The log is reached through a global function and outlives a single test, so it is closed here
  // before data_ is destroyed.
  void TearDown() override { TheFilterReasonLog().Close(); }

  // An active, started, listed agent of the market that wishes for nothing.
  std::shared_ptr<suchparameter> Agent(const std::string& id, const std::string& market) {
    auto a = std::make_shared<suchparameter>();
    a->ID = id;
    a->Agentname = "Agent " + id;
    a->Boerse = market;
    a->started = 1;
    // The list and the caller share one object. That is why Agent(...)->Marke = "MAN" after the
    // call still reaches the next snapshot.
    agents_.push_back(a);
    return a;
  }
  AgentSnapshot Snapshot(const IgnoreConfig& ignore = IgnoreConfig{}) const {
    return *BuildAgentSnapshot(agents_, ignore);
  }
  // A used Audi that an agent without wishes accepts. Several tests lean on these values: the make
  // fails a wish for BMW or MAN, the price of 15000 fails a limit of 1000, and the filled first
  // registration makes the vehicle count as used.
  static VehicleDetails Vehicle(int vehicleClass) {
    VehicleDetails v;
    v.vehicleClass = vehicleClass;
    v.adId = "4711";
    v.make = "Audi";
    v.model = "A4";
    v.modelDescription = "A4 Avant 2.0 TDI";
    v.firstRegistration = "05/2020";
    v.sellerCountry = "DE";
    v.price = "15000";
    v.modificationDate = "2024-03-15T08:00:00";
    return v;
  }
  // The agent id of the hit text, "" for none.
  static std::string Taker(const std::string& hit) {
    const auto start = hit.find("<agentid>");
    if (start == std::string::npos) return {};
    const auto end = hit.find("</agentid>", start);
    // 9 is the length of "<agentid>". In "x<agentid>OWN</agentid>" start is 1 and end is 13, so
    // the id begins at 10 and is 13 - 1 - 9 = 3 characters long.
    return hit.substr(start + 9, end - start - 9);
  }

  ScopedDataDir data_;
  FakeClock clock_;
  // Takes the address of clock_, so it must be declared after it; that way it is also destroyed
  // first and never points to a dead clock.
  ScopedClock scoped_{&clock_};
  AgentArray agents_;
  MobileFilterSet filters_;
};

// ---- dispatch ----------------------------------------------------------------------------------

struct DispatchCase {
  int vehicleClass;
  bool ownAgent;         // an agent of the class's own market is in the array
  const char* taker;     // "OWN", "ALL" or ""
};

// Adding the parameter interface to the fixture, instead of using TestWithParam, lets the
// parameterised test use the same helpers as the plain TEST_F tests.
class MobileDispatch : public MobileFilters, public ::testing::WithParamInterface<DispatchCase> {};

// The all-trucks agent is present in every case. An empty taker for class 1, 6 or 9 thus shows
// that these classes are not handed on, and not merely that nobody was there to take them.
TEST_P(MobileDispatch, TakerByClass) {
  const DispatchCase& c = GetParam();
  if (c.ownAgent) Agent("OWN", kMarketOfClass[c.vehicleClass]);
  Agent("ALL", "Mobile (Alle LKW)");
  EXPECT_EQ(Taker(DispatchMobileVehicle(Vehicle(c.vehicleClass), Snapshot(), filters_)), c.taker);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, MobileDispatch,
    ::testing::Values(
        // The own filter's agent takes first.
        DispatchCase{1, true, "OWN"}, DispatchCase{2, true, "OWN"}, DispatchCase{3, true, "OWN"},
        DispatchCase{4, true, "OWN"}, DispatchCase{5, true, "OWN"}, DispatchCase{6, true, "OWN"},
        DispatchCase{7, true, "OWN"}, DispatchCase{8, true, "OWN"}, DispatchCase{9, true, "OWN"},
        DispatchCase{10, true, "OWN"},
        // Nobody of the own class: commercial vehicles go on to all trucks.
        DispatchCase{1, false, ""}, DispatchCase{2, false, "ALL"}, DispatchCase{3, false, "ALL"},
        DispatchCase{4, false, "ALL"}, DispatchCase{5, false, "ALL"}, DispatchCase{6, false, ""},
        DispatchCase{7, false, "ALL"}, DispatchCase{8, false, "ALL"}, DispatchCase{9, false, ""},
        DispatchCase{10, false, "ALL"},
        // No filter of their own.
        DispatchCase{0, false, "ALL"}, DispatchCase{11, false, "ALL"}, DispatchCase{12, false, "ALL"},
        DispatchCase{13, false, "ALL"}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) {
      // Classes 1 to 10 occur twice, so the suffix is needed to keep the names apart, as in
      // Class7Own and Class7Alone.
      return "Class" + std::to_string(info.param.vehicleClass) + (info.param.ownAgent ? "Own" : "Alone");
    });

TEST_F(MobileFilters, OwnAgentThatRejectsHandsTheTruckOnAndTheReasonIsWritten) {
  // The vehicle is an Audi, so the agent of the right market refuses it for its make and the
  // fallback gets its turn.
  Agent("OWN", "Mobile (LKW über 7,5t)")->Marke = "MAN";
  Agent("ALL", "Mobile (Alle LKW)");
  EXPECT_EQ(Taker(DispatchMobileVehicle(Vehicle(7), Snapshot(), filters_)), "ALL");
  // The car filter's market never takes a truck.
  agents_.clear();
  Agent("CAR", "Mobile (PKW)");
  EXPECT_EQ(DispatchMobileVehicle(Vehicle(7), Snapshot(), filters_), "");
  // Closing the log first makes sure that the written lines are in the file before it is read
  // back.
  TheFilterReasonLog().Close();
  const std::string reasons =
      ReadFileBytes(fs::path(GetLogsFolder()) / "FilterReasons 2024-03-15.txt");
  EXPECT_NE(reasons.find("Falsche Börse oder Klasse"), std::string::npos);
}

TEST_F(MobileFilters, RecordThatIsNoXmlReachesOnlyTheAllTrucksAgents) {
  ResetDumpCounts();
  Agent("CAR", "Mobile (PKW)")->Land = "(alle Länder)";
  Agent("ALL", "Mobile (Alle LKW)")->Land = "(alle Länder)";
  // The cs element is never closed, so the text is not well-formed. Although "Car" can be read in
  // it, the result has class 0, and the car agent is passed over in favour of the all-trucks
  // agent.
  const VehicleDetails broken = MobileZRServerParser::Parse("<Table><k>4711</k><cs>Car</Table>");
  EXPECT_EQ(broken.vehicleClass, 0);
  EXPECT_EQ(Taker(DispatchMobileVehicle(broken, Snapshot(), filters_)), "ALL");
}

TEST_F(MobileFilters, AllTrucksCategoryDecidesForkliftsAndAgriculturalVehicles) {
  // The category is compared exactly, including case. "alle Busse" refuses class 11 and takes
  // class 5, whereas "Alle Busse" is not a known text, sets no limit and lets class 3 through.
  const struct {
    const char* category;
    int vehicleClass;
    bool takes;
  } rows[] = {{"alle Stapler", 11, true},          {"alle Busse", 11, false},
              {"(beliebig)", 11, true},            {"alle Agrarfahrzeuge", 12, true},
              {"alle Stapler", 12, false},         {"alle Busse", 5, true},
              {"alle LKW über 7,5t", 7, true},     {"alle LKW über 7,5t", 2, false},
              {"Alle Busse", 3, true}};  // not one of the texts: every class
  for (const auto& row : rows) {
    // Each row needs the list to itself; an agent left from the row before could take the vehicle
    // under its own category.
    agents_.clear();
    Agent("ALL", "Mobile (Alle LKW)")->Kategorie = row.category;
    VehicleDetails v = Vehicle(row.vehicleClass);
    EXPECT_EQ(Taker(DispatchMobileVehicle(v, Snapshot(), filters_)), row.takes ? "ALL" : "")
        << row.category << " " << row.vehicleClass;
  }
}

// ---- agent check ---------------------------------------------------------------------------------

TEST_F(MobileFilters, AgentCheckCodes) {
  // Some rows fail several checks at once to pin down which one answers. The first is inactive,
  // not started, in the wrong market and not listed, and reports kInactive; the third reports the
  // market before the missing listing. A different case, a trailing blank or a missing blank in
  // the market is already a wrong market. Code 0 means that the agent may be asked.
  const struct {
    unsigned char active, started;
    const char* market;
    int visible;
    int code;
  } rows[] = {
      {0, 0, "Mobile (Busse)", 0, ZRServerFilterBase::kInactive},
      {1, 0, "Mobile (PKW)", 1, ZRServerFilterBase::kNotStarted},
      {1, 1, "Mobile (Busse)", 0, ZRServerFilterBase::kWrongMarket},
      {1, 1, "mobile (pkw)", 1, ZRServerFilterBase::kWrongMarket},
      {1, 1, "Mobile (PKW) ", 1, ZRServerFilterBase::kWrongMarket},
      {1, 1, "Mobile(PKW)", 1, ZRServerFilterBase::kWrongMarket},
      {1, 1, "Mobile (PKW)", 0, ZRServerFilterBase::kNotListed},
      {1, 1, "Mobile (PKW)", 1, 0},
  };
  for (const auto& row : rows) {
    agents_.clear();
    auto a = Agent("1", row.market);
    a->Agentaktiv = row.active;
    a->started = row.started;
    a->visible = row.visible;
    EXPECT_EQ(filters_.car.CheckAgent(Snapshot().agents[0]), row.code) << row.market;
  }
  // Active and started are read live, after the snapshot was taken.
  agents_.clear();
  auto a = Agent("1", "Mobile (PKW)");
  const AgentSnapshot snapshot = Snapshot();
  a->Agentaktiv = 0;
  EXPECT_EQ(filters_.car.CheckAgent(snapshot.agents[0]), ZRServerFilterBase::kInactive);
}

// ---- steps that run whatever the flag says --------------------------------------------------------

class MobileSteps : public MobileFilters {
 protected:
  // Asks one filter directly, without the dispatch and its fallback, and returns the reason, which
  // is empty when the vehicle is accepted. Both edits come before the snapshot and the
  // FilterVehicle are built, so that these start from the edited values. A null edit leaves the
  // defaults in place.
  std::string Reason(const ZRServerFilterBase& filter, const std::string& market, const AgentEdit& edit,
                     const VehicleEdit& vehicleEdit, int vehicleClass, const IgnoreConfig& ignore = IgnoreConfig{}) {
    agents_.clear();
    auto a = Agent("1", market);
    if (edit) edit(*a);
    VehicleDetails v = Vehicle(vehicleClass);
    if (vehicleEdit) vehicleEdit(v);
    FilterVehicle fv(v);
    return filter.CheckVehicle(Snapshot(ignore).agents[0], fv);
  }
};

TEST_F(MobileSteps, BusEquipmentLastMissingItemWinsAndBeatsThePrice) {
  // With both items missing the toilet is reported, because a later missing item overwrites an
  // earlier one.
  auto absAndToilet = [](suchparameter& a) { a.ABS = 1; a.Toilette = 1; };
  auto noItems = [](VehicleDetails& v) { v.features = "Klimaanlage, Radio"; };
  EXPECT_EQ(Reason(filters_.bus, "Mobile (Busse)", absAndToilet, noItems, 5), "Nicht WC");
  // The price of 15000 is over this limit too. The missing ABS is reported nevertheless, and once
  // the ABS is there the vehicle is still refused.
  auto cheapAndAbs = [](suchparameter& a) { a.ABS = 1; a.genauPreisbis = 1000; };
  EXPECT_EQ(Reason(filters_.bus, "Mobile (Busse)", cheapAndAbs, noItems, 5), "Nicht ABS");
  auto withAbs = [](VehicleDetails& v) { v.features = "ABS, Klimaanlage"; };
  EXPECT_NE(Reason(filters_.bus, "Mobile (Busse)", cheapAndAbs, withAbs, 5), "");
  EXPECT_EQ(Reason(filters_.bus, "Mobile (Busse)", absAndToilet,
                   [](VehicleDetails& v) { v.features = "ABS, WC"; }, 5), "");
}

TEST_F(MobileSteps, CarRegistrationAndNewUsedSteps) {
  // The values are positional, so they depend on the order of the fields in IgnoreConfig. Under
  // this configuration a car without a first registration is refused; under the default one it can
  // pass.
  const IgnoreConfig strict{true, true, false, true};
  auto noRegistration = [](VehicleDetails& v) { v.firstRegistration.clear(); };
  auto wrongMake = [](suchparameter& a) { a.Marke = "BMW"; };
  // "keine Erstzulassung" replaces an earlier reason.
  EXPECT_EQ(Reason(filters_.car, "Mobile (PKW)", wrongMake, noRegistration, 1, strict), "keine Erstzulassung");
  EXPECT_EQ(Reason(filters_.car, "Mobile (PKW)", wrongMake, nullptr, 1, strict), "Marke");
  // With the setting on, the construction year decides.
  auto from2015 = [](suchparameter& a) { a.EZvon = "2015"; };
  auto built2010 = [](VehicleDetails& v) { v.firstRegistration.clear(); v.constructionYear = "2010"; };
  auto built2018 = [](VehicleDetails& v) { v.firstRegistration.clear(); v.constructionYear = "2018"; };
  EXPECT_EQ(Reason(filters_.car, "Mobile (PKW)", from2015, built2010, 1), "Baujahr zu alt");
  EXPECT_EQ(Reason(filters_.car, "Mobile (PKW)", from2015, built2018, 1), "");
  // New and used wishes, also over an earlier failure.
  auto onlyNew = [](suchparameter& a) { a.Neufahrzeug = 1; };
  auto onlyUsed = [](suchparameter& a) { a.Gebrauchtanzeigen = 1; };
  EXPECT_EQ(Reason(filters_.car, "Mobile (PKW)", onlyNew, nullptr, 1), "Nicht Neufahrzeug");
  // For the car filter a construction year is enough to rule out a new vehicle, even with the
  // first registration empty. The next check clears the registration and sets no year, and that
  // car counts as new.
  EXPECT_EQ(Reason(filters_.car, "Mobile (PKW)", onlyNew, built2018, 1), "Nicht Neufahrzeug");
  EXPECT_EQ(Reason(filters_.car, "Mobile (PKW)", onlyNew, [](VehicleDetails& v) { v.firstRegistration.clear(); }, 1),
            "");
  EXPECT_EQ(Reason(filters_.car, "Mobile (PKW)", onlyUsed, noRegistration, 1), "Nicht Gebrauchfahrzeug");
  // Strict settings would give "keine Erstzulassung" here, but the new/used step comes later and
  // its reason replaces that one.
  EXPECT_EQ(Reason(filters_.car, "Mobile (PKW)", onlyUsed, noRegistration, 1, strict), "Nicht Gebrauchfahrzeug");
  EXPECT_EQ(Reason(filters_.car, "Mobile (PKW)",
                   [](suchparameter& a) { a.Neufahrzeug = 1; a.Marke = "BMW"; }, nullptr, 1),
            "Nicht Neufahrzeug");
  // The van trims the first registration; it has no construction-year rule.
  auto blankRegistration = [](VehicleDetails& v) { v.firstRegistration = "  "; };
  // The two blanks are trimmed to nothing, so the van counts as new and fails the wish for a used
  // one.
  EXPECT_EQ(Reason(filters_.van, "Mobile (LKW bis 7,5t)", onlyUsed, blankRegistration, 2), "Nicht Gebrauchfahrzeug");
  EXPECT_EQ(Reason(filters_.van, "Mobile (LKW bis 7,5t)", onlyNew, blankRegistration, 2), "");
  // The same vehicle data that the car filter refuses as not new passes here, since the van filter
  // looks only at the first registration.
  EXPECT_EQ(Reason(filters_.van, "Mobile (LKW bis 7,5t)", onlyNew, built2018, 2), "");
}

TEST_F(MobileSteps, TrailerHasNoVatStep) {
  auto wantsVat = [](suchparameter& a) { a.Mwst_ausweisbar = 1; };
  auto noVat = [](VehicleDetails& v) { v.vatable = 0; };
  EXPECT_EQ(Reason(filters_.trailer, "Mobile (Anhänger)", wantsVat, noVat, 4), "");
  // The semi-trailer filter serves as the counter-check: it refuses the same wish and vehicle
  // data, so the trailer's pass above is due to the trailer filter itself.
  EXPECT_NE(Reason(filters_.semiTrailer, "Mobile (Auflieger)", wantsVat, noVat, 3), "");
  // Its price bounds still hold.
  EXPECT_NE(Reason(filters_.trailer, "Mobile (Anhänger)", [](suchparameter& a) { a.genauPreisbis = 1000; }, noVat, 4),
            "");
}

TEST_F(MobileSteps, AllTrucksCategoryComesBeforeEverything) {
  // Two wishes that can both fail. A class 3 vehicle fails on category and make and reports the
  // category; a class 5 vehicle gets past the category, and then the Audi fails on the make.
  auto busesOfMan = [](suchparameter& a) { a.Kategorie = "alle Busse"; a.Marke = "MAN"; };
  EXPECT_EQ(Reason(filters_.allTrucks, "Mobile (Alle LKW)", busesOfMan, nullptr, 3), "Nicht Busse");
  EXPECT_EQ(Reason(filters_.allTrucks, "Mobile (Alle LKW)", busesOfMan, nullptr, 5), "Marke");
}

TEST_F(MobileSteps, MotorbikeDriveRunsAfterAFailure) {
  // The motorbike filter reads the wanted drive from Aufbau, the field in which the car filter
  // finds the number of doors.
  auto chain = [](suchparameter& a) { a.Aufbau = "Kette"; };
  auto cardan = [](VehicleDetails& v) { v.drivingMode = "Kardan"; };
  auto chainDrive = [](VehicleDetails& v) { v.drivingMode = "Kette"; };
  EXPECT_EQ(Reason(filters_.motorbike, "Mobile (Motorrad)", chain, cardan, 6), "Antriebsart");
  EXPECT_EQ(Reason(filters_.motorbike, "Mobile (Motorrad)", chain, chainDrive, 6), "");
  // Make and drive both fail here. The drive is reported because its step still runs after the
  // make has failed and overwrites the reason.
  auto chainOfBmw = [](suchparameter& a) { a.Aufbau = "Kette"; a.Marke = "BMW"; };
  EXPECT_EQ(Reason(filters_.motorbike, "Mobile (Motorrad)", chainOfBmw, cardan, 6), "Antriebsart");
  auto anyDrive = [](suchparameter& a) { a.Aufbau = "(Beliebig)"; };
  EXPECT_EQ(Reason(filters_.motorbike, "Mobile (Motorrad)", anyDrive, cardan, 6), "");
}

// ---- the car filter's own criteria --------------------------------------------------------------------

Outcome RunCar(Criterion check, const AgentEdit& agent, const VehicleEdit& vehicle) {
  VehicleDetails v;
  if (vehicle) vehicle(v);
  return RunCriterion(check, Prepared(agent), v);
}

using PKW = MobileZRServerFilterPKW;

TEST_F(MobileFilters, DaysOnline) {
  // From 10:00 on the 8th to 10:20:30 on the 15th is 7 days and some minutes, which counts as 7.
  auto created7DaysAgo = [](VehicleDetails& v) { v.creationDate = "2024-03-08T10:00:00"; };
  // A bound of -1 means no bound, and both bounds are inclusive, as 7/7 shows. With 10/5 both are
  // broken and the lower one is reported. A vehicle without a creation date counts as 0 days
  // online, so it passes a maximum of 5 but fails a minimum of 1.
  const struct {
    int min, max;
    VehicleEdit vehicle;
    bool pass;
    const char* reason;
  } rows[] = {
      {10, 5, created7DaysAgo, false, "Zu wenig Standtage: 7"},
      {-1, 5, created7DaysAgo, false, "Zu viele Standtage: 7"},
      {7, 7, created7DaysAgo, true, ""},
      {-1, 5, nullptr, true, ""},
      {1, -1, nullptr, false, "Zu wenig Standtage: 0"},
      {-1, -1, created7DaysAgo, true, ""},
  };
  for (const auto& row : rows) {
    const Outcome o = RunCar(&PKW::CheckDaysOnline,
                             [&](suchparameter& a) { a.standtageMin = row.min; a.standtageMax = row.max; },
                             row.vehicle);
    EXPECT_EQ(o.pass, row.pass) << row.min << "/" << row.max;
    EXPECT_EQ(o.reason, row.reason);
  }
}

TEST_F(MobileFilters, ModelSingleAndGroupByMemberKey) {
  HierarchicalLookupData a4("A4", "A4", "85", "A4");
  HierarchicalLookupData tt("TT", "TT", "23", "TT");
  HierarchicalLookupData tts("TT S", "TTS", "4", "TTS");
  HierarchicalLookupData group("Kompakt", "TT (alle)", "23,4", "TT (alle)");
  group.isGroup = true;
  // The group holds plain pointers to the local records, which therefore have to live until the
  // last row has run.
  group.members = {&tts, &tt};
  auto agent = [](const char* model, const HierarchicalLookupData* entry, bool atStart) {
    // Captures by value, because the returned function is called long after this call has ended;
    // only the pointed-to lookup records must stay alive.
    return [=](suchparameter& a) {
      a.Model = model;
      a.modelEntry = entry;
      a.ModelMatchOnlyAtTextStart = atStart ? 1 : 0;
    };
  };
  auto model = [](const char* m) { return [=](VehicleDetails& v) { v.model = m; }; };
  // A single model is searched without regard to case, and at the start of the text only if the
  // agent asks for that. A group passes if one of its members is found, and the start rule does
  // not apply to it: "Audi TTS Roadster" passes with the rule on. The group's own name is not a
  // search text. Without a lookup record no model is checked at all.
  const struct {
    const char* name;
    AgentEdit agent;
    VehicleEdit vehicle;
    const char* reason;
  } rows[] = {
      {"single found", agent("A4", &a4, true), model("a4 Avant"), ""},
      {"single not at start", agent("A4", &a4, true), model("S4 A4"), "Model nicht am Anfang gefunden"},
      {"single anywhere", agent("A4", &a4, false), model("S4 A4"), ""},
      {"single missing", agent("A4", &a4, false), model("A6"), "Model nicht gefunden"},
      {"any in mixed case", agent("(BeLiebig)", &a4, false), model("A6"), ""},
      {"no model record", agent("Quattro X", nullptr, false), model("A6"), ""},
      {"group member", agent("TT (alle)", &group, true), model("Audi TTS Roadster"), ""},
      {"group member with blank key", agent("TT (alle)", &group, true), model("TT S"), ""},
      {"group none", agent("TT (alle)", &group, false), model("A6"), "Model nicht in Gruppe"},
      {"group name not searched", agent("Kompakt", &group, false), model("Kompakt"), "Model nicht in Gruppe"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(RunCar(&PKW::CheckModel, row.agent, row.vehicle).reason, row.reason) << row.name;
}

TEST_F(MobileFilters, CarEquipmentLastMissingRowWins) {
  // With both missing, the USB reason wins, so the USB row is checked after the TV row. Reordering
  // the equipment table can change which reason is reported.
  auto usbAndTv = [](suchparameter& a) { a.HasUsb = 1; a.TV = 1; };
  EXPECT_EQ(RunCar(&PKW::CheckEquipment, usbAndTv, [](VehicleDetails& v) { v.features = "Radio"; }).reason, "Kein USB");
  EXPECT_EQ(RunCar(&PKW::CheckEquipment, usbAndTv, [](VehicleDetails& v) { v.features = "USB, Radio"; }).reason,
            "Kein TV");
  EXPECT_TRUE(RunCar(&PKW::CheckEquipment, usbAndTv, [](VehicleDetails& v) { v.features = "USB, TV"; }).pass);
  // Every row: its keyword as a feed writes it passes, its absence gives the reason.
  for (const MobileEquipmentRow& row : MobileCarEquipmentRows()) {
    // Each table row names the agent flag it belongs to, so a row added to the table is tested
    // here without further changes. Its keyword must not occur in "nichts", or the second check
    // would fail.
    auto wish = [&](suchparameter& a) { a.*(row.flag) = 1; };
    const std::string keyword = row.keyword;
    EXPECT_TRUE(RunCar(&PKW::CheckEquipment, wish, [&](VehicleDetails& v) { v.features = "X, " + keyword; }).pass)
        << row.reason;
    EXPECT_EQ(RunCar(&PKW::CheckEquipment, wish, [](VehicleDetails& v) { v.features = "nichts"; }).reason, row.reason);
  }
}

TEST_F(MobileFilters, FreeTextPatternsEachMatchedAndMissed) {
  // Matched to the pattern rows by position, so a reordered table needs the same order here. If
  // the row count grows without a new text, the last entries are null pointers, from which no
  // std::string may be built.
  const char* const hits[kMobilePatternRowCount] = {
      "Mit SPURHALTEASSISTENT und mehr", "Abstandsregeltempomat", "LED-Scheinwerfer rundum",
      "city-notbremsassistent", "Keyless Go", "Totwinkel-Assistent", "Sitzbelüftung vorn"};
  const auto& rows = MobilePatternRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto wish = [&](suchparameter& a) { a.*(rows[i].flag) = 1; };
    const std::string hit = hits[i];
    EXPECT_TRUE(RunCar(&PKW::CheckEquipmentRegex, wish, [&](VehicleDetails& v) { v.description = hit; }).pass)
        << rows[i].reason;
    // The features are not searched.
    EXPECT_EQ(RunCar(&PKW::CheckEquipmentRegex, wish,
                     [&](VehicleDetails& v) { v.description = "Gepflegt"; v.features = hit; })
                  .reason,
              rows[i].reason);
  }
  // "acc" inside another word counts.
  EXPECT_TRUE(RunCar(&PKW::CheckEquipmentRegex, [](suchparameter& a) { a.HasAdaptiveCruiseControl = 1; },
                     [](VehicleDetails& v) { v.description = "Viel Zubehör: Accessoires"; })
                  .pass);
}

TEST_F(MobileFilters, PatternAnswersKeptPerVehicleServeEveryAgent) {
  // The first agent's pattern misses and the second agent's pattern hits on the same vehicle. An
  // answer kept for one pattern must therefore not be given for the other.
  Agent("LED", "Mobile (PKW)")->HasLEDHeadlights = 1;
  Agent("LANE", "Mobile (PKW)")->HasLaneDepatureWarning = 1;
  Agent("BOTH", "Mobile (PKW)")->HasLEDHeadlights = 1;
  VehicleDetails v = Vehicle(1);
  v.description = "Mit Spurassistent";
  EXPECT_EQ(Taker(DispatchMobileVehicle(v, Snapshot(), filters_)), "LANE");
  agents_.clear();
  auto both = Agent("BOTH", "Mobile (PKW)");
  both->HasLEDHeadlights = 1;
  both->HasLaneDepatureWarning = 1;
  Agent("LANE", "Mobile (PKW)")->HasLaneDepatureWarning = 1;
  Agent("LED", "Mobile (PKW)")->HasLEDHeadlights = 1;
  // The text changes on the same object, so answers from the first dispatch must not be used
  // again. With the old ones the lane pattern would still count as found and LANE would take the
  // car. Now BOTH and LANE fail on the lane pattern, and LED takes it.
  v.description = "LED-Scheinwerfer, kein Assistent";
  EXPECT_EQ(Taker(DispatchMobileVehicle(v, Snapshot(), filters_)), "LED");
}

TEST(MobilePatterns, OnlyLiteralAlternativesCompile) {
  // An escaped hyphen and a plain one both end up as a hyphen. The alternatives keep their order.
  EXPECT_EQ(CompileAlternatives("(led scheinwerfer|led\\-scheinwerfer|keyless-entry)"),
            (std::vector<std::string>{"led scheinwerfer", "led-scheinwerfer", "keyless-entry"}));
  // In turn: no enclosing parentheses, an unescaped dot, an empty alternative, a character class,
  // a nested group, a repetition, an empty group, and a backslash with nothing after it.
  for (const char* refused : {"abc", "(a.b)", "(a|)", "(a\\d)", "(a|(b))", "(a*)", "()", "(a\\"})
    EXPECT_FALSE(CompileAlternatives(refused).has_value()) << refused;
  // The table's own patterns must stay within this small syntax, so a new row that uses more of
  // the regex language is caught here.
  for (const MobileEquipmentRow& row : MobilePatternRows())
    EXPECT_TRUE(CompileAlternatives(row.keyword).has_value()) << row.keyword;
}

TEST_F(MobileFilters, DoorsAndInterior) {
  auto doors = [](const char* choice) { return [=](suchparameter& a) { a.Aufbau = choice; }; };
  auto car = [](const char* d) { return [=](VehicleDetails& v) { v.doors = d; }; };
  EXPECT_EQ(RunCar(&PKW::CheckDoors, doors("4/5"), car("2/3")).reason, "Nicht 4/5");
  // A car that gives no door count fails a concrete choice; only the wildcard, in either spelling,
  // lets it through.
  EXPECT_EQ(RunCar(&PKW::CheckDoors, doors("2/3"), car("")).reason, "Nicht 2/3");
  EXPECT_TRUE(RunCar(&PKW::CheckDoors, doors("6/7"), car("6/7")).pass);
  EXPECT_TRUE(RunCar(&PKW::CheckDoors, doors("(Beliebig)"), car("2/3")).pass);
  EXPECT_TRUE(RunCar(&PKW::CheckDoors, doors("(beliebig)"), car("")).pass);

  auto partLeather = [](suchparameter& a) { a.HasPartLeatherInterior = 1; };
  // Case and blanks within the interior text do not matter, so "Teil Leder" and "teilLEDER" are
  // the same. An advert without an interior has a reason of its own, but only if the agent wishes
  // for one.
  auto interior = [](const char* t) { return [=](VehicleDetails& v) { v.interiorType = t; }; };
  EXPECT_TRUE(RunCar(&PKW::CheckInterior, partLeather, interior("Teil Leder")).pass);
  EXPECT_TRUE(RunCar(&PKW::CheckInterior, partLeather, interior("teilLEDER")).pass);
  EXPECT_EQ(RunCar(&PKW::CheckInterior, partLeather, interior("")).reason, "Keine Innenausstattung im Inserat");
  EXPECT_EQ(RunCar(&PKW::CheckInterior, partLeather, interior("Stoff")).reason,
            "Keine übereinstimmende Innenausstattung");
  EXPECT_TRUE(RunCar(&PKW::CheckInterior, nullptr, interior("")).pass);
  EXPECT_TRUE(RunCar(&PKW::CheckInterior, [](suchparameter& a) { a.HasVeloursInterior = 1; }, interior("Velour")).pass);
}

TEST_F(MobileFilters, WriteFilteredOutAppendsALineExceptForTheMake) {
  const AgentCriteria agent = Prepared([](suchparameter& a) { a.Agentname = "Kombi"; });
  VehicleDetails v;
  v.adId = "4711";
  v.modelDescription = "Golf Variant";
  const fs::path file = fs::path(GetLogsFolder()) / "FilteredOut.txt";
  // A refusal for the make writes nothing and does not even create the file.
  PKW::WriteFilteredOut(agent, v, "Marke");
  EXPECT_FALSE(fs::exists(file));
  PKW::WriteFilteredOut(agent, v, "Preis zu hoch");
  PKW::WriteFilteredOut(agent, v, "Kein USB");
  // No blank stands between the model description and "SP:". The file is read with nothing closed
  // beforehand, so each line must be on disk when the call returns.
  EXPECT_EQ(ReadFileBytes(file), "4711 Golf VariantSP:Kombi, Preis zu hoch\n4711 Golf VariantSP:Kombi, Kein USB\n");
}

// The Mobile feed thread and the push feed thread, each with its own filter
// set, parse and dispatch while the UI thread changes and publishes the
// agents (run under ThreadSanitizer with the label "tsan").
TEST(FeedFilterThreads, MobileFeedAndPushFeedDispatchWhileAgentsChange) {
  ScopedDataDir data;
  FakeClock clock;
  clock.SetLocal(2024, 3, 15, 10, 0, 0);
  ScopedClock scoped(&clock);
  AgentArray agents;
  // Called here for the first six agents and passed on to ChurnAgents for more. Numbers divisible
  // by 3 get the all-trucks market and the rest the car market; odd numbers wish for lane
  // departure warning, and each agent has a price limit of 20000.
  auto add = [&agents](int n) {
    auto a = std::make_shared<suchparameter>();
    a->ID = "AGENT" + std::to_string(n);
    a->Agentname = a->ID;
    a->Boerse = n % 3 ? "Mobile (PKW)" : "Mobile (Alle LKW)";
    a->started = 1;
    a->HasLaneDepatureWarning = n % 2 ? 1 : 0;
    a->genauPreisbis = 20000;
    agents.push_back(a);
  };
  for (int i = 0; i < 6; ++i) add(i);
  // Published before the threads start, so that their first round already finds agents.
  PublishAgentSnapshot(agents, IgnoreConfig{});

  std::atomic<bool> stop{false};
  std::atomic<int> hits{0}, calls{0};
  auto feed = [&](int thread) {
    const MobileFilterSet filters;  // one set per reader
    // Runs at least 100 rounds even if stop is set at once, which the lower bound on the calls
    // relies on. The break after round 3000 ends the loop if the agent changes take long.
    for (int i = 0; !stop.load() || i < 100; ++i) {
      // Fetched once per round, so its four ads meet the same published list, and a newer one is
      // picked up in the next round.
      const auto snapshot = CurrentAgentSnapshot();
      for (int ad = 0; ad < 4; ++ad) {
        const std::string id = std::to_string(thread) + "-" + std::to_string(i) + "-" + std::to_string(ad);
        // Ads 1 and 3 are cars, 0 and 2 are buses. Ad 3 costs 30000, above the limit that add
        // sets, which keeps the hits below the calls; the others cost 9000 and can be taken.
        const std::string record = "<Table><k>" + id + "</k><cs>" + (ad % 2 ? "Car" : "Bus") +
                                   "</cs><fr>05/2020</fr><coc>DE</coc><cp>" + (ad == 3 ? "30000" : "9000") +
                                   "</cp><d>Spurassistent</d></Table>";
        if (!DispatchMobileVehicle(MobileZRServerParser::Parse(record), *snapshot, filters).empty())
          hits.fetch_add(1);
        calls.fetch_add(1);
      }
      if (i > 3000) break;
    }
  };
  std::thread a(feed, 1), b(feed, 2);
  // This thread plays the UI thread and is the one that works on the agents array; the feed
  // threads see agents only through published snapshots.
  ChurnAgents(agents, add, 200, IgnoreConfig{});
  stop = true;
  // Both threads must have ended before the log is closed and before the local clock, data folder
  // and counters go out of scope.
  a.join();
  b.join();
  TheFilterReasonLog().Close();
  // Two threads times 100 rounds times 4 ads give 800 calls at the least.
  EXPECT_GE(calls.load(), 800);
  EXPECT_GT(hits.load(), 0);
  EXPECT_LT(hits.load(), calls.load());
  // The published snapshot is shared by the whole process, so an empty one is left behind to keep
  // these agents out of later tests.
  PublishAgentSnapshot({}, IgnoreConfig{});
}

}  // namespace
