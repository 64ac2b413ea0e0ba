// The filter driver's quick walk (today's filter-reason file full: only the
// agents of the filter's market key, an agent whose make the vehicle does not
// meet passed over) against the full walk over every agent: the same taker,
// the same vehicle afterwards (the distance), the same hit text; and the full
// walk's reason for each criterion failing alone, bounds equal and one off,
// empty agent fields.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FeedTestSupport.h"
#include "core/DataFolders.h"
#include "core/DateText.h"
#include "feeds/FilterReasonLog.h"
#include "feeds/FilterRun.h"
#include "feeds/MobileVehicleDispatch.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using Tweak = std::function<void(suchparameter&)>;
using VehicleTweak = std::function<void(VehicleDetails&)>;

class FilterQuickWalk : public ::testing::Test {
 protected:
  void SetUp() override { clock_.SetLocal(2024, 3, 15, 10, 20, 30); }
  void TearDown() override { TheFilterReasonLog().Close(); }

  static std::shared_ptr<suchparameter> Agent(const std::string& id, const std::string& market,
                                              const Tweak& tweak = {}) {
    auto a = std::make_shared<suchparameter>();
    a->ID = id;
    a->Agentname = "Agent " + id;
    a->Boerse = market;
    a->started = 1;
    if (tweak) tweak(*a);
    return a;
  }
  static VehicleDetails Vehicle(int vehicleClass, const VehicleTweak& tweak = {}) {
    VehicleDetails v;
    v.vehicleClass = vehicleClass;
    v.adId = "4711";
    v.make = "Audi";
    v.model = "A4";
    v.modelDescription = "A4 Avant 2.0 TDI";
    v.firstRegistration = "05/2020";
    v.sellerCountry = "DE";
    v.sellerZipcode = "80331";
    v.price = "15000";
    v.mileage = "45000";
    v.power = "110";
    v.modificationDate = "2024-03-15T08:00:00";
    if (tweak) tweak(v);
    return v;
  }
  // Today's filter-reason file at its cap, opened by one dropped block.
  static void FillTodaysReasonFile() {
    const fs::path file = fs::path(GetLogsFolder()) /
                          ("FilterReasons " + FormatLocalTimeText(NowTime(), "%Y-%m-%d") + ".txt");
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).flush();
    fs::resize_file(file, FilterReasonLog::kDefaultCapBytes);
    TheFilterReasonLog().Close();
    TheFilterReasonLog().WriteBlock("x");
    ASSERT_TRUE(TheFilterReasonLog().TodayFull(GetLogsFolder()));
  }
  static std::string ReasonBytes() {
    const fs::path file = fs::path(GetLogsFolder()) / "FilterReasons 2024-03-15.txt";
    TheFilterReasonLog().Close();
    return fs::exists(file) ? ReadFileBytes(file) : std::string();
  }
  static std::string IdOf(const AgentCriteria* agent) { return agent ? agent->id : std::string(); }
  // A car agent for BMW, `truckAgent`, two all-trucks agents for Audi (the
  // first wishes buses only) and a car agent for Audi with a distance: what a
  // vehicle of each of kMixedClasses meets in a page's dispatch.
  static AgentArray MixedAgents(std::shared_ptr<suchparameter> truckAgent) {
    return AgentArray{
        Agent("P1", "Mobile (PKW)", [](suchparameter& a) { a.Marke = "BMW"; }),
        std::move(truckAgent),
        Agent("A1", "Mobile (Alle LKW)", [](suchparameter& a) { a.Marke = "Audi"; a.Kategorie = "alle Busse"; }),
        Agent("A2", "Mobile (Alle LKW)", [](suchparameter& a) { a.Marke = "Audi"; }),
        Agent("P2", "Mobile (PKW)", [](suchparameter& a) {
          a.Marke = "Audi";
          a.PLZ = "80331";
          a.Land = "Deutschland";
          a.PLZUmkreis = "alle";
        }),
    };
  }
  static constexpr int kMixedClasses[] = {VehicleClass::Car, VehicleClass::TruckOver7500,
                                          VehicleClass::Bus, VehicleClass::ForkliftTruck,
                                          VehicleClass::Motorbike, 0};

  ScopedDataDir data_;
  FakeClock clock_;
  ScopedClock scoped_{&clock_};
  MobileFilterSet filters_;
};

// Both walks over the snapshot: the same taker and the same vehicle
// afterwards; the full walk's reason of agent `id`, "" when it took the
// vehicle or was not judged by CheckVehicle.
struct WalkResult {
  std::string taker;
  std::string reasonOf;
};

WalkResult CompareWalks(const MobileCategoryFilter& filter, const VehicleDetails& vehicle,
                        const AgentSnapshot& snapshot, const std::string& id) {
  FilterVehicle full(vehicle), quick(vehicle);
  std::vector<ZRServerFilterBase::Rejection> rejections;
  const AgentCriteria* fullTaker = filter.FindTaker(full, snapshot, &rejections);
  const AgentCriteria* quickTaker = filter.FindTakerQuickly(quick, snapshot);
  EXPECT_EQ(fullTaker, quickTaker);
  EXPECT_EQ(full.details.distance, quick.details.distance);
  WalkResult result;
  result.taker = fullTaker ? fullTaker->id : std::string();
  for (const auto& r : rejections)
    if (r.agent->id == id && r.code == 0) result.reasonOf = r.reason;
  return result;
}

// Each criterion failing alone or passing at its bound, for a car agent "C"
// placed among agents every walk must pass over: another market key, an
// unlisted and an inactive agent of the car key that would take anything.
// Behind "C" a car agent "Z" that takes everything: it takes the vehicle
// exactly when "C" does not. The reasons are the car filter's own texts.
TEST_F(FilterQuickWalk, SameTakerAsTheFullWalkForEachCarCriterion) {
  struct Case {
    const char* name;
    Tweak agent;
    VehicleTweak vehicle;
    const char* reason;  // "" = "C" takes the vehicle
  } cases[] = {
      {"no wish", {}, {}, ""},
      {"make differs", [](suchparameter& a) { a.Marke = "BMW"; }, {}, "Marke"},
      {"make equal", [](suchparameter& a) { a.Marke = "Audi"; }, {}, ""},
      {"make other case and blanks", [](suchparameter& a) { a.Marke = " aU di"; }, {}, ""},
      {"make part of the vehicle's", [](suchparameter& a) { a.Marke = "Aud"; }, {}, ""},
      {"make longer than the vehicle's", [](suchparameter& a) { a.Marke = "Audis"; }, {}, "Marke"},
      {"make any", [](suchparameter& a) { a.Marke = "(beliebig)"; }, {}, ""},
      {"make empty", [](suchparameter& a) { a.Marke = ""; }, {}, ""},
      {"vehicle without make", [](suchparameter& a) { a.Marke = "Audi"; },
       [](VehicleDetails& v) { v.make.clear(); }, "Marke"},
      {"Windows-1252 make", [](suchparameter& a) { a.Marke = "Citroën"; },
       [](VehicleDetails& v) { v.make = "CITROËN"; }, ""},
      {"price at lower bound", [](suchparameter& a) { a.genauPreisvon = 15000; }, {}, ""},
      {"price one below lower bound", [](suchparameter& a) { a.genauPreisvon = 15001; }, {}, "zu billig 1"},
      {"price at upper bound", [](suchparameter& a) { a.genauPreisbis = 15000; }, {}, ""},
      {"price one above upper bound", [](suchparameter& a) { a.genauPreisbis = 14999; }, {}, "zu teuer 1"},
      {"price choice text above", [](suchparameter& a) { a.Preisbis = "10.000"; }, {}, "zu teuer 2"},
      {"price choice text at bound", [](suchparameter& a) { a.Preisbis = "15.000"; }, {}, ""},
      {"price choice text below", [](suchparameter& a) { a.Preisvon = "15.001"; }, {}, "zu billig 2"},
      {"exact bound wins over the choice", [](suchparameter& a) { a.Preisbis = "10.000"; a.genauPreisbis = 15000; },
       {}, ""},
      {"mileage at upper bound", [](suchparameter& a) { a.genaukmbis = 45000; }, {}, ""},
      {"mileage one above", [](suchparameter& a) { a.genaukmbis = 44999; }, {}, "km zu hoch 1"},
      {"mileage one below lower", [](suchparameter& a) { a.genaukmvon = 45001; }, {}, "km zu gering 1"},
      {"power at lower bound", [](suchparameter& a) { a.genaukwvon = 110; }, {}, ""},
      {"power one below lower", [](suchparameter& a) { a.genaukwvon = 111; }, {}, "Leistung zu gering 1"},
      {"power one above upper", [](suchparameter& a) { a.genaukwbis = 109; }, {}, "Leistung zu hoch 1"},
      {"only new adverts", [](suchparameter& a) { a.DoSearchOnlyNewAdverts = 1; }, {}, "kein neues Inserat"},
      {"only new vehicles", [](suchparameter& a) { a.Neufahrzeug = 1; }, {}, "Nicht Neufahrzeug"},
      {"same post code only", [](suchparameter& a) { a.PLZ = "10115"; a.PLZUmkreis = "kein"; }, {},
       "zu weit weg 1"},
      {"same post code, equal", [](suchparameter& a) { a.PLZ = "80331"; a.PLZUmkreis = "kein"; }, {}, ""},
      {"free text found in the description", [](suchparameter& a) { a.Freitext = "scheckheft"; },
       [](VehicleDetails& v) { v.description = "Scheckheftgepflegt, Nichtraucher"; }, ""},
      {"free text found in the model description", [](suchparameter& a) { a.Freitext = "avant"; }, {}, ""},
      {"free text missing", [](suchparameter& a) { a.Freitext = "garage"; },
       [](VehicleDetails& v) { v.description = "Scheckheftgepflegt"; }, "Freitext fehlt"},
      {"net price wanted, none given", [](suchparameter& a) { a.Nettpreis = 1; }, {}, "kein Nettopreis"},
      {"net price at upper bound", [](suchparameter& a) { a.Nettpreis = 1; a.genauPreisbis = 12605; },
       [](VehicleDetails& v) { v.netPrice = "12605"; }, ""},
      {"net price one above", [](suchparameter& a) { a.Nettpreis = 1; a.genauPreisbis = 12604; },
       [](VehicleDetails& v) { v.netPrice = "12605"; }, "zu teuer 1"},
      {"gross price counts without the net wish", [](suchparameter& a) { a.genauPreisbis = 12605; },
       [](VehicleDetails& v) { v.netPrice = "12605"; }, "zu teuer 1"},
      {"seats at lower bound", [](suchparameter& a) { a.Sitzevon = "5"; }, [](VehicleDetails& v) { v.seats = "5"; },
       ""},
      {"seats one below", [](suchparameter& a) { a.Sitzevon = "6"; }, [](VehicleDetails& v) { v.seats = "5"; },
       "zu wenig Sitze"},
      {"seats one above", [](suchparameter& a) { a.Sitzebis = "4"; }, [](VehicleDetails& v) { v.seats = "5"; },
       "zu viele Sitze"},
      {"no seats given", [](suchparameter& a) { a.Sitzebis = "4"; }, {}, "keine Sitze"},
      {"make and price fail: make first", [](suchparameter& a) { a.Marke = "BMW"; a.genauPreisbis = 1; }, {},
       "Marke"},
      {"make passes, price fails", [](suchparameter& a) { a.Marke = "Audi"; a.genauPreisbis = 1; }, {},
       "zu teuer 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AgentArray agents = {
        Agent("W", "Mobile (Wohn)"),
        Agent("U", "Mobile (PKW)", [](suchparameter& a) { a.visible = 0; }),
        Agent("I", "Mobile (PKW)", [](suchparameter& a) { a.Agentaktiv.store(0); }),
        Agent("N", "Mobile (PKW)", [](suchparameter& a) { a.started = 0; }),
        Agent("C", "Mobile (PKW)", c.agent),
    };
    const VehicleDetails vehicle = Vehicle(VehicleClass::Car, c.vehicle);
    {
      const auto snapshot = BuildAgentSnapshot(agents, IgnoreConfig{});
      const WalkResult alone = CompareWalks(filters_.car, vehicle, *snapshot, "C");
      EXPECT_EQ(alone.taker, *c.reason ? "" : "C");
      EXPECT_EQ(alone.reasonOf, c.reason);
    }
    agents.push_back(Agent("Z", "Mobile (PKW)"));
    const auto snapshot = BuildAgentSnapshot(agents, IgnoreConfig{});
    EXPECT_EQ(CompareWalks(filters_.car, vehicle, *snapshot, "C").taker, *c.reason ? "Z" : "C");
  }
}

// A make the vehicle does not meet, or a price bound it misses, refuses the
// agent in every class's chain, also where other steps come before them (new
// adverts first, the body first, the price first, the category first): the
// quick walk passes the agent over and finds the same taker behind it, whose
// bounds equal the price.
TEST_F(FilterQuickWalk, MakeAndPriceRefuseInEveryClassChain) {
  struct Case {
    int vehicleClass;
    const MobileCategoryFilter* filter;
    const char* market;
  };
  const Case cases[] = {
      {VehicleClass::Car, &filters_.car, "Mobile (PKW)"},
      {VehicleClass::VanUpTo7500, &filters_.van, "Mobile (LKW bis 7,5t)"},
      {VehicleClass::SemiTrailer, &filters_.semiTrailer, "Mobile (Auflieger)"},
      {VehicleClass::Trailer, &filters_.trailer, "Mobile (Anhänger)"},
      {VehicleClass::Bus, &filters_.bus, "Mobile (Busse)"},
      {VehicleClass::Motorbike, &filters_.motorbike, "Mobile (Motorrad)"},
      {VehicleClass::TruckOver7500, &filters_.truck, "Mobile (LKW über 7,5t)"},
      {VehicleClass::SemiTrailerTruck, &filters_.tractor, "Mobile (SZM)"},
      {VehicleClass::Motorhome, &filters_.motorhome, "Mobile (Wohn)"},
      {VehicleClass::ConstructionMachine, &filters_.construction, "Mobile (Baumaschinen)"},
      {VehicleClass::ForkliftTruck, &filters_.allTrucks, "Mobile (Alle LKW)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.market);
    EXPECT_TRUE(c.filter->RefusalsDecidedEarly().make);
    EXPECT_TRUE(c.filter->RefusalsDecidedEarly().price);
    EXPECT_EQ(c.filter->AgentMarketKey(), c.market);
    const AgentArray agents = {
        Agent("M", c.market, [](suchparameter& a) { a.Marke = "MAN"; }),
        Agent("P", c.market, [](suchparameter& a) { a.Marke = "Audi"; a.genauPreisbis = 14999; }),
        Agent("Q", c.market, [](suchparameter& a) { a.genauPreisvon = 15001; }),
        Agent("T", c.market,
              [](suchparameter& a) {
                a.Marke = "Audi";
                a.genauPreisvon = 15000;
                a.genauPreisbis = 15000;
              }),
    };
    const auto snapshot = BuildAgentSnapshot(agents, IgnoreConfig{});
    const VehicleDetails vehicle = Vehicle(c.vehicleClass);
    EXPECT_EQ(CompareWalks(*c.filter, vehicle, *snapshot, "M").reasonOf, "Marke");
    EXPECT_EQ(CompareWalks(*c.filter, vehicle, *snapshot, "P").reasonOf, "zu teuer 1");
    const WalkResult result = CompareWalks(*c.filter, vehicle, *snapshot, "Q");
    EXPECT_EQ(result.reasonOf, "zu billig 1");
    EXPECT_EQ(result.taker, "T");
  }
}

// Of several agents that would take the vehicle, the first in the snapshot's
// order takes it, whichever of their makes the quick walk asks first; the
// distance written into the vehicle is the taker's.
TEST_F(FilterQuickWalk, FirstTakerInSnapshotOrderAndItsDistance) {
  const AgentArray agents = {
      Agent("A", "Mobile (PKW)", [](suchparameter& a) { a.Marke = "BMW"; }),
      Agent("B", "Mobile (PKW)", [](suchparameter& a) { a.Marke = "Audi"; a.genauPreisbis = 100; }),
      Agent("C", "Mobile (PKW)", [](suchparameter& a) { a.Marke = "(beliebig)"; a.genauPreisvon = 90000; }),
      Agent("D", "Mobile (PKW)", [](suchparameter& a) {
        a.Marke = "Audi";
        a.PLZ = "80331";
        a.Land = "Deutschland";
        a.PLZUmkreis = "alle";
      }),
      Agent("E", "Mobile (PKW)", [](suchparameter& a) { a.Marke = "AUDI"; }),
  };
  const auto snapshot = BuildAgentSnapshot(agents, IgnoreConfig{});
  FilterVehicle quick(Vehicle(VehicleClass::Car));
  EXPECT_EQ(IdOf(filters_.car.FindTakerQuickly(quick, *snapshot)), "D");
  EXPECT_EQ(quick.details.distance, "0 km");
  EXPECT_EQ(CompareWalks(filters_.car, Vehicle(VehicleClass::Car), *snapshot, "B").reasonOf, "zu teuer 1");
}

// A snapshot put together without its index, and a filter that names no
// market key, are walked in full.
TEST_F(FilterQuickWalk, WithoutIndexTheWalkIsTheFullOne) {
  const AgentArray agents = {
      Agent("A", "Mobile (PKW)", [](suchparameter& a) { a.Marke = "BMW"; }),
      Agent("B", "Mobile (PKW)", [](suchparameter& a) { a.Marke = "Audi"; }),
  };
  AgentSnapshot byHand;
  for (const auto& a : agents) byHand.agents.push_back(PrepareAgentCriteria(a, IgnoreConfig{}));
  FilterVehicle vehicle(Vehicle(VehicleClass::Car));
  EXPECT_EQ(IdOf(filters_.car.FindTakerQuickly(vehicle, byHand)), "B");
  // The index of a copied snapshot still fits its agents.
  const AgentSnapshot copy = *BuildAgentSnapshot(agents, IgnoreConfig{});
  EXPECT_EQ(IdOf(filters_.car.FindTakerQuickly(vehicle, copy)), "B");
}

// Through the dispatcher, with today's file full and with reasons written:
// the same hit text for each vehicle, the commercial-vehicle fallback to the
// all-trucks agents included.
TEST_F(FilterQuickWalk, DispatchGivesTheSameHitTextWithTheFileFull) {
  const auto agentsFor = [] {
    return MixedAgents(Agent("L1", "Mobile (LKW über 7,5t)", [](suchparameter& a) { a.Marke = "MAN"; }));
  };
  std::vector<std::string> written;
  {
    const auto snapshot = BuildAgentSnapshot(agentsFor(), IgnoreConfig{});
    for (int cls : kMixedClasses) written.push_back(DispatchMobileVehicle(Vehicle(cls), *snapshot, filters_));
  }
  EXPECT_NE(written[0].find("<agentid>P2</agentid>"), std::string::npos);
  EXPECT_NE(written[1].find("<agentid>A2</agentid>"), std::string::npos);
  EXPECT_NE(written[2].find("<agentid>A1</agentid>"), std::string::npos);
  EXPECT_EQ(written[4], "");
  FillTodaysReasonFile();
  const auto snapshot = BuildAgentSnapshot(agentsFor(), IgnoreConfig{});
  for (std::size_t i = 0; i < std::size(kMixedClasses); ++i)
    EXPECT_EQ(DispatchMobileVehicle(Vehicle(kMixedClasses[i]), *snapshot, filters_), written[i]) << kMixedClasses[i];
}

// More make wishes than the quick walk keeps answers for on the stack: the
// same taker as the full walk, for a make early, late and not wished.
TEST_F(FilterQuickWalk, ManyMakeWishesGiveTheFullWalksTaker) {
  AgentArray agents;
  for (int i = 0; i < 300; ++i) {
    char make[16];
    std::snprintf(make, sizeof make, "M%03dX", i);
    agents.push_back(Agent("C" + std::to_string(i), "Mobile (PKW)", [&](suchparameter& a) { a.Marke = make; }));
  }
  const auto snapshot = BuildAgentSnapshot(agents, IgnoreConfig{});
  const struct {
    const char* make;
    const char* taker;
  } cases[] = {{"M000X", "C0"}, {"M127X", "C127"}, {"M128X", "C128"}, {"M299X", "C299"}, {"M300X", ""}};
  for (const auto& c : cases) {
    const VehicleDetails vehicle = Vehicle(VehicleClass::Car, [&](VehicleDetails& v) { v.make = c.make; });
    EXPECT_EQ(CompareWalks(filters_.car, vehicle, *snapshot, "").taker, c.taker) << c.make;
  }
}

// A page's vehicles handed over within one run give the hit texts and the
// reason-file bytes that copies dispatched one by one give, with reasons
// written and with the file full; the all-trucks fallback gets the record's
// own distance also when the record is judged in place.
TEST_F(FilterQuickWalk, APageInOneRunGivesWhatSingleDispatchesGive) {
  const auto agentsFor = [] {
    return MixedAgents(Agent("T", "Mobile (LKW über 7,5t)", [](suchparameter& a) {
      a.PLZ = "80331";
      a.Land = "Deutschland";
      a.PLZUmkreis = "alle";
      a.Freitext = "Kran";
    }));
  };
  const auto page = [&](bool inOneRun) {
    const auto snapshot = BuildAgentSnapshot(agentsFor(), IgnoreConfig{});
    const FilterRun run;
    std::vector<std::string> hits;
    for (int cls : kMixedClasses) {
      if (inOneRun) {
        hits.push_back(DispatchMobileVehicle(Vehicle(cls), *snapshot, filters_, run));
      } else {
        const VehicleDetails copy = Vehicle(cls);
        hits.push_back(DispatchMobileVehicle(copy, *snapshot, filters_));
      }
    }
    return hits;
  };
  const std::vector<std::string> single = page(false);
  const std::string singleBytes = ReasonBytes();
  EXPECT_NE(single[0].find("<agentid>P2</agentid>"), std::string::npos);
  EXPECT_NE(single[1].find("<agentid>A2</agentid>"), std::string::npos);
  EXPECT_NE(single[1].find("<entfernung></entfernung>"), std::string::npos);
  EXPECT_NE(single[2].find("<agentid>A1</agentid>"), std::string::npos);
  EXPECT_EQ(single[4], "");
  EXPECT_NE(singleBytes.find("Freitext fehlt"), std::string::npos);
  fs::remove(fs::path(GetLogsFolder()) / "FilterReasons 2024-03-15.txt");
  EXPECT_EQ(page(true), single);
  EXPECT_EQ(ReasonBytes(), singleBytes);
  FillTodaysReasonFile();
  EXPECT_EQ(page(true), single);
}

// A truck agent that writes its distance into the vehicle and then refuses
// it leaves no trace for the all-trucks agent that takes it.
TEST_F(FilterQuickWalk, AllTrucksAgentsGetTheVehicleWithoutTheFirstFiltersDistance) {
  const AgentArray agents = {
      Agent("T", "Mobile (LKW über 7,5t)", [](suchparameter& a) {
        a.PLZ = "80331";
        a.Land = "Deutschland";
        a.PLZUmkreis = "alle";
        a.Freitext = "garage";
      }),
      Agent("A", "Mobile (Alle LKW)"),
  };
  const auto snapshot = BuildAgentSnapshot(agents, IgnoreConfig{});
  const VehicleDetails truck = Vehicle(VehicleClass::TruckOver7500);
  FilterVehicle judged(truck);
  std::vector<ZRServerFilterBase::Rejection> rejections;
  EXPECT_EQ(filters_.truck.FindTaker(judged, *snapshot, &rejections), nullptr);
  ASSERT_EQ(rejections.size(), 2u);
  EXPECT_EQ(rejections[0].reason, "Freitext fehlt");
  EXPECT_EQ(judged.details.distance, "0 km");
  const std::string hit = DispatchMobileVehicle(truck, *snapshot, filters_);
  EXPECT_NE(hit.find("<agentid>A</agentid>"), std::string::npos);
  EXPECT_NE(hit.find("<entfernung></entfernung>"), std::string::npos);
}

// With today's file taking blocks, a vehicle without a hit still gets a line
// for every agent, in snapshot order, with the reason of the first failing
// check: other market keys, unlisted, inactive and waiting agents included;
// a taker that knows the vehicle ends the block.
TEST_F(FilterQuickWalk, ReasonsNameEveryAgentWhenNoHitResults) {
  const AgentArray agents = {
      Agent("W", "Mobile (Wohn)"),
      Agent("U", "Mobile (PKW)", [](suchparameter& a) { a.visible = 0; }),
      Agent("I", "Mobile (PKW)", [](suchparameter& a) { a.Agentaktiv.store(0); }),
      Agent("N", "Mobile (PKW)", [](suchparameter& a) { a.started = 0; }),
      Agent("M", "Mobile (PKW)", [](suchparameter& a) { a.Marke = "BMW"; }),
      Agent("P", "Mobile (PKW)", [](suchparameter& a) { a.Marke = "Audi"; a.genauPreisbis = 14999; }),
      Agent("K", "Mobile (PKW)", [](suchparameter& a) { a.Marke = "Audi"; }),
      Agent("L", "Mobile (PKW)"),
  };
  const auto snapshot = BuildAgentSnapshot(agents, IgnoreConfig{});
  const std::string head =
      "AdId: 4711\t Fahrzeug: Audi A4 A4 Avant 2.0 TDI\t Datum: 15.03.24 - 10:20:30 \r\n"
      "Reason\t\t\tAgentenname\r\n";
  const std::string lines =
      "Falsche Börse oder Klasse\t\t\tAgent W\r\n"
      "Unsichtbar\t\t\tAgent U\r\n"
      "Inaktiv\t\t\tAgent I\r\n"
      "Bestand lesen\t\t\tAgent N\r\n"
      "Marke\t\t\tAgent M\r\n"
      "zu teuer 1\t\t\tAgent P\r\n";
  const std::string hit = filters_.car.Filter(Vehicle(VehicleClass::Car), *snapshot);
  EXPECT_NE(hit.find("<agentid>K</agentid>"), std::string::npos);
  EXPECT_EQ(ReasonBytes(), "");
  EXPECT_EQ(filters_.car.Filter(Vehicle(VehicleClass::Car), *snapshot), "");
  EXPECT_EQ(ReasonBytes(), head + lines + "Suchparameter kennt das Fahrzeug schon\t\t\tAgent K\r\n\r\n");
  // Without K and L nobody takes it: a line for each of the others.
  const AgentArray withoutTakers(agents.begin(), agents.end() - 2);
  EXPECT_EQ(filters_.car.Filter(Vehicle(VehicleClass::Car), *BuildAgentSnapshot(withoutTakers, IgnoreConfig{})), "");
  EXPECT_EQ(ReasonBytes(), head + lines + "Suchparameter kennt das Fahrzeug schon\t\t\tAgent K\r\n\r\n" + head +
                               lines + "\r\n");
}

}  // namespace
