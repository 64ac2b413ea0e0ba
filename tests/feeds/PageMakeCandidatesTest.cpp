// What the quick walk keeps over a page: the agents of a market key that a
// make can meet (no make wish, or a wish the make contains; unlisted agents
// and agents of other keys never), the page's lists against the walk that
// asks every wish per vehicle, and the capped-file answer kept for a second.
#include <gtest/gtest.h>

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
#include "feeds/PageMakeCandidates.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using Tweak = std::function<void(suchparameter&)>;

// An active, started agent of the market with the tweak's wishes.
std::shared_ptr<suchparameter> Agent(const std::string& id, const std::string& market, const Tweak& tweak = {}) {
  AgentArray made;
  const std::shared_ptr<suchparameter> agent = AddMarketAgent(made, id, market);
  if (tweak) tweak(*agent);
  return agent;
}

Tweak MakeWish(const char* make) {
  return [make](suchparameter& a) { a.Marke = make; };
}

// The ids of the agents in the list, in its order.
std::string Ids(const AgentSnapshot& snapshot, const std::vector<IndexedAgent>& list) {
  std::string ids;
  for (const IndexedAgent& entry : list) {
    if (!ids.empty()) ids += ' ';
    ids += snapshot.agents[entry.agent].id;
  }
  return ids;
}

// The car key's agents a make can meet: the make criterion's rule (the wish,
// upper case without blanks, contained in the vehicle's make; "(beliebig)"
// and no wish let every make pass), unlisted agents and other keys left out.
TEST(PageMakeCandidates, TheAgentsAMakeCanMeet) {
  const AgentArray agents = {
      Agent("audi", "Mobile (PKW)", MakeWish("Audi")),
      Agent("any", "Mobile (PKW)", MakeWish("(beliebig)")),
      Agent("bmw", "Mobile (PKW)", MakeWish("BMW")),
      Agent("none", "Mobile (PKW)"),
      Agent("benz", "Mobile (PKW)", MakeWish("Benz")),
      Agent("mercedes", "Mobile (PKW)", MakeWish("Mercedes-Benz")),
      Agent("blank", "Mobile (PKW)", MakeWish(" mer cedes")),
      Agent("hidden", "Mobile (PKW)", [](suchparameter& a) { a.Marke = "Audi"; a.visible = 0; }),
      Agent("truck", "Mobile (LKW über 7,5t)", MakeWish("Audi")),
      Agent("inactive", "Mobile (PKW)", [](suchparameter& a) { a.Marke = "Audi"; a.Agentaktiv.store(0); }),
      Agent("citroen", "Mobile (PKW)", MakeWish("Citroën")),
      Agent("aud", "Mobile (PKW)", MakeWish("Aud")),
      Agent("audis", "Mobile (PKW)", MakeWish("Audis")),
  };
  const auto snapshot = BuildAgentSnapshot(agents, IgnoreConfig{});
  const MarketAgents* cars = snapshot->index.Find("Mobile (PKW)");
  ASSERT_NE(cars, nullptr);
  const struct {
    const char* make;  // the vehicle's, as FilterVehicle::Make gives it
    const char* ids;
  } cases[] = {
      {"AUDI", "audi any none inactive aud"},
      {"BMW", "any bmw none"},
      {"MERCEDES-BENZ", "any none benz mercedes blank"},
      {"BENZ", "any none benz"},
      {"CITROËN", "any none citroen"},
      {"CITROEN", "any none"},
      {"", "any none"},
      {"AUDIS", "audi any none inactive aud audis"},
      {"VW", "any none"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Ids(*snapshot, AgentsMeetingMake(snapshot->index, *cars, c.make)), c.ids) << c.make;
  const MarketAgents* trucks = snapshot->index.Find("Mobile (LKW über 7,5t)");
  ASSERT_NE(trucks, nullptr);
  EXPECT_EQ(Ids(*snapshot, AgentsMeetingMake(snapshot->index, *trucks, "AUDI")), "truck");
  EXPECT_EQ(Ids(*snapshot, AgentsMeetingMake(snapshot->index, *trucks, "BMW")), "");
}

// The first ask of a walk lists nothing (a walk of one vehicle pays nothing);
// later asks give the list of that make and key, also after another index
// was asked in between.
TEST(PageMakeCandidates, ListsFromTheSecondAskOnAndPerIndex) {
  const AgentArray agents = {Agent("a", "Mobile (PKW)", MakeWish("Audi")), Agent("b", "Mobile (PKW)", MakeWish("BMW"))};
  const auto one = BuildAgentSnapshot(agents, IgnoreConfig{});
  const auto other = BuildAgentSnapshot({agents[1]}, IgnoreConfig{});
  EXPECT_NE(one->index.serial, other->index.serial);
  PageMakeCandidates page;
  const MarketAgents& cars = *one->index.Find("Mobile (PKW)");
  EXPECT_EQ(page.Find(one->index, cars, "AUDI"), nullptr);
  const std::vector<IndexedAgent>* audi = page.Find(one->index, cars, "AUDI");
  ASSERT_NE(audi, nullptr);
  EXPECT_EQ(Ids(*one, *audi), "a");
  const std::vector<IndexedAgent>* fromOther = page.Find(other->index, *other->index.Find("Mobile (PKW)"), "BMW");
  ASSERT_NE(fromOther, nullptr);
  EXPECT_EQ(Ids(*other, *fromOther), "b");
  ASSERT_NE(page.Find(one->index, cars, "BMW"), nullptr);
  EXPECT_EQ(Ids(*one, *page.Find(one->index, cars, "BMW")), "b");
  EXPECT_EQ(Ids(*one, *page.Find(one->index, cars, "AUDI")), "a");
}

class PageWalk : public ::testing::Test {
 protected:
  void SetUp() override { clock_.SetLocal(2024, 3, 15, 10, 20, 30); }
  void TearDown() override { TheFilterReasonLog().Close(); }

  static std::string TodaysFile() {
    return (fs::path(GetLogsFolder()) / ("FilterReasons " + FormatLocalTimeText(NowTime(), "%Y-%m-%d") + ".txt"))
        .string();
  }
  // Today's filter-reason file at its cap: a file of the cap's size, which
  // the writer finds full when it opens it for one more block.
  static void FillTodaysReasonFile() {
    fs::create_directories(GetLogsFolder());
    {
      std::ofstream file(TodaysFile(), std::ios::binary | std::ios::trunc);
    }
    fs::resize_file(TodaysFile(), FilterReasonLog::kDefaultCapBytes);
    FilterReasonLog& log = TheFilterReasonLog();
    log.Close();
    log.WriteBlock("one block past the cap");
    ASSERT_TRUE(log.TodayFull(GetLogsFolder()));
  }

  ScopedDataDir data_;
  FakeClock clock_;
  ScopedClock scoped_{&clock_};
  MobileFilterSet filters_;
};

// Agents of every kind a page meets: makes that contain one another, no make,
// "(beliebig)", unlisted, inactive, not started, other keys, price bounds,
// net-price wishes, a radius.
AgentArray VariedAgents() {
  const char* const markets[] = {"Mobile (PKW)", "Mobile (LKW über 7,5t)", "Mobile (Alle LKW)", "Mobile (Motorrad)",
                                 "Mobile (Wohn)", "Mobile (Busse)", "AutoScout24"};
  const char* const makes[] = {"Audi", "BMW", "Benz", "Mercedes-Benz", "", "(beliebig)", "MAN", "Citroën", "Aud"};
  AgentArray agents;
  for (int i = 0; i < 160; ++i) {
    agents.push_back(Agent("A" + std::to_string(i), markets[i % 7], [i, &makes](suchparameter& a) {
      a.Marke = makes[(i / 7) % 9];
      // Narrow price windows, a few agents without bounds or with one only.
      if (i % 10 != 0) a.genauPreisvon = 8000 + (i * 977) % 11000;
      if (i % 10 != 0 && i % 10 != 1) a.genauPreisbis = a.genauPreisvon + 1500;
      if (i % 11 == 3) a.Nettpreis = 1;
      if (i % 13 == 4) a.visible = 0;
      if (i % 17 == 5) a.Agentaktiv.store(0);
      if (i % 19 == 6) a.started = 0;
      if (i % 9 == 7) {
        a.PLZ = "80331";
        a.Land = "Deutschland";
        a.PLZUmkreis = "alle";
      }
      if (i % 23 == 8) a.Freitext = "garage";
    }));
  }
  return agents;
}

std::vector<VehicleDetails> VariedVehicles() {
  const int classes[] = {VehicleClass::Car, VehicleClass::TruckOver7500, VehicleClass::Motorbike, VehicleClass::Bus,
                         VehicleClass::Motorhome, VehicleClass::ForkliftTruck, 0, VehicleClass::VanUpTo7500};
  const char* const makes[] = {"Audi", "BMW", "Mercedes-Benz", "MAN", "Citroën", "", "VW", "audi a"};
  std::vector<VehicleDetails> vehicles;
  for (int i = 0; i < 240; ++i) {
    VehicleDetails v;
    v.vehicleClass = classes[i % 8];
    v.adId = std::to_string(5000 + i);
    v.make = makes[(i / 8) % 8];
    v.model = "A4";
    v.modelDescription = "Modell " + std::to_string(i);
    v.firstRegistration = "05/2020";
    v.sellerCountry = "DE";
    v.sellerZipcode = "80331";
    v.price = std::to_string(8000 + (i * 733) % 12000);
    if (i % 3 == 0) v.netPrice = std::to_string(7000 + (i * 511) % 9000);
    v.mileage = "45000";
    v.power = "110";
    v.modificationDate = "2024-03-15T08:00:00";
    vehicles.push_back(v);
  }
  return vehicles;
}

// Every vehicle of a page walked within one run finds the taker, and leaves
// the distance, that the walk asking every make wish finds (and the full
// walk over every agent).
TEST_F(PageWalk, OneRunFindsTheTakersOfTheWalkThatAsksEveryWish) {
  const auto snapshot = BuildAgentSnapshot(VariedAgents(), IgnoreConfig{});
  const MobileCategoryFilter* const filters[] = {&filters_.car,       &filters_.truck,     &filters_.allTrucks,
                                                 &filters_.motorbike, &filters_.motorhome, &filters_.bus};
  const FilterRun run;
  int taken = 0;
  for (int round = 0; round < 2; ++round) {
    for (const VehicleDetails& vehicle : VariedVehicles()) {
      for (const MobileCategoryFilter* filter : filters) {
        FilterVehicle inRun(vehicle), alone(vehicle), full(vehicle);
        const AgentCriteria* taker = filter->FindTakerQuickly(inRun, *snapshot, &run);
        EXPECT_EQ(taker, filter->FindTakerQuickly(alone, *snapshot)) << vehicle.adId << " " << filter->MarketKey();
        EXPECT_EQ(taker, filter->FindTaker(full, *snapshot, nullptr)) << vehicle.adId << " " << filter->MarketKey();
        EXPECT_EQ(inRun.details.distance, alone.details.distance);
        taken += taker != nullptr;
      }
    }
  }
  // The page is one where makes and bounds decide: some vehicles are taken,
  // most are not.
  EXPECT_GT(taken, 2 * 240 * 6 / 10);
  EXPECT_LT(taken, 2 * 240 * 6 * 8 / 10);
}

// Through the dispatcher: a page in one run gives the hit texts and the
// reason-file bytes of single dispatches, with reasons written and with the
// file full.
TEST_F(PageWalk, APageInOneRunGivesTheHitTextsOfSingleDispatches) {
  const std::vector<VehicleDetails> vehicles = VariedVehicles();
  const auto page = [&](bool inOneRun) {
    const auto snapshot = BuildAgentSnapshot(VariedAgents(), IgnoreConfig{});
    const FilterRun run;
    std::vector<std::string> hits;
    for (const VehicleDetails& v : vehicles) {
      VehicleDetails copy = v;
      hits.push_back(inOneRun ? DispatchMobileVehicle(std::move(copy), *snapshot, filters_, run)
                              : DispatchMobileVehicle(copy, *snapshot, filters_));
    }
    return hits;
  };
  const auto reasonBytes = [] {
    TheFilterReasonLog().Close();
    std::ifstream in(TodaysFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::vector<std::string> single = page(false);
  const std::string singleBytes = reasonBytes();
  EXPECT_NE(singleBytes.find("Marke"), std::string::npos);
  fs::remove(TodaysFile());
  EXPECT_EQ(page(true), single);
  EXPECT_EQ(reasonBytes(), singleBytes);
  FillTodaysReasonFile();
  EXPECT_EQ(page(true), single);
  int hits = 0;
  for (const std::string& hit : single) hits += !hit.empty();
  EXPECT_GT(hits, 10);
}

// The run's capped-file answer: no before the file is full, yes once it is,
// and no again on the next day (that day's file takes blocks) within the
// same run.
TEST_F(PageWalk, TheCappedFileAnswerHoldsForItsSecondOnly) {
  const FilterRun run;
  EXPECT_FALSE(run.ReasonFileFull());
  FillTodaysReasonFile();
  EXPECT_TRUE(run.ReasonFileFull());
  EXPECT_TRUE(run.ReasonFileFull());
  clock_.SetLocal(2024, 3, 15, 23, 59, 59);
  EXPECT_TRUE(run.ReasonFileFull());
  clock_.SetLocal(2024, 3, 16, 0, 0, 0);
  EXPECT_FALSE(run.ReasonFileFull());
  EXPECT_FALSE(TheFilterReasonLog().TodayFull(run.logsFolder));
}

}  // namespace
