// The agent snapshot: what an agent's preparation keeps, that a published
// snapshot never changes, and the many-thread use of snapshots and records.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "FeedTestSupport.h"
#include "core/DataFolders.h"
#include "feeds/FeedDumps.h"
#include "feeds/FilterReasonLog.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace {

TEST(AgentPreparation, KeepsTheComparedForms) {
  const AgentCriteria c = Prepared([](suchparameter& a) {
    a.ID = "ABC";
    a.Agentname = "Golf";
    a.Marke = "Mercedes Benz";
    a.Model = "(beliebig)";
    a.Variante = "#1.9 TDI,comfort line";
    a.Kraftstoff = "Ethanol (FFV, E85, etc.)";
    a.Feinstaubplakette = "4 (Grün)";
    a.Land = "Österreich";
    a.PLZUmkreis = "50 km";
    a.Preisbis = "5.000";
    a.genauPreisvon = 1000;
    a.kwvon = "80 kW (109 PS)";
    a.Nettpreis = 1;
    a.Xenonscheinwerfer = 1;
    a.visible = 0;
  });
  EXPECT_EQ(c.id, "ABC");
  EXPECT_FALSE(c.listed);
  EXPECT_TRUE(c.netPriceWanted);
  EXPECT_EQ(c.make, "MERCEDESBENZ");
  EXPECT_FALSE(c.makeAny);
  EXPECT_EQ(c.model, "");
  ASSERT_EQ(c.variantTerms.size(), 2u);
  EXPECT_EQ(c.variantTerms[0].text, "1.9 TDI");
  EXPECT_TRUE(c.variantTerms[0].keepBlanks);
  EXPECT_EQ(c.variantTerms[1].text, "COMFORTLINE");
  EXPECT_EQ(c.fuel, "ETHANOL");
  EXPECT_EQ(c.sticker, "grün");
  EXPECT_EQ(c.countryCode, "A");
  EXPECT_EQ(c.radius, 50);
  EXPECT_TRUE(c.priceFrom.set && c.priceFrom.exact && c.priceFrom.value == 1000);
  EXPECT_TRUE(c.priceTo.set && !c.priceTo.exact && c.priceTo.value == 5000);
  EXPECT_TRUE(c.powerFrom.set && c.powerFrom.value == 80);
  EXPECT_FALSE(c.kmFrom.set);
  EXPECT_EQ(c.equipment.count(), 1u);
}

TEST(AgentSnapshotPublication, SnapshotStaysAsPublished) {
  AgentArray agents = {std::make_shared<suchparameter>(), nullptr, std::make_shared<suchparameter>()};
  agents[0]->ID = "ONE";
  agents[0]->Marke = "BMW";
  agents[2]->ID = "TWO";
  PublishAgentSnapshot(agents, IgnoreNothing());
  const auto snapshot = CurrentAgentSnapshot();
  ASSERT_EQ(snapshot->agents.size(), 2u);  // the empty slot is left out
  EXPECT_EQ(snapshot->agents[0].id, "ONE");
  EXPECT_EQ(snapshot->agents[1].id, "TWO");
  EXPECT_FALSE(snapshot->ignore.IgnoreMissingDistance);

  // A later change of the criteria reaches only the next snapshot; the
  // active flag is read live through the record.
  agents[0]->Marke = "Audi";
  agents[0]->Agentaktiv = 0;
  EXPECT_EQ(snapshot->agents[0].make, "BMW");
  EXPECT_EQ(snapshot->agents[0].record->Agentaktiv.load(), 0);
  // Dropped from the array, the record lives on with the snapshot.
  std::weak_ptr<suchparameter> dropped = agents[2];
  agents.pop_back();
  PublishAgentSnapshot(agents, IgnoreNothing());
  EXPECT_FALSE(dropped.expired());
  EXPECT_EQ(snapshot->agents[1].record->ID, "TWO");
  EXPECT_EQ(CurrentAgentSnapshot()->agents[0].make, "AUDI");
  PublishAgentSnapshot({}, IgnoreNothing());
}

// ---- many threads ------------------------------------------------------------------------------

// Takes a vehicle when the agent is active (read live) and its make matches.
class MakeFilter : public ZRServerFilterBase {
 public:
  int CheckAgent(const AgentCriteria& agent) const override {
    if (agent.record->Agentaktiv.load() != 1) return kInactive;
    return agent.listed ? 0 : kNotListed;
  }
  std::string CheckVehicle(const AgentCriteria& agent, FilterVehicle& vehicle) const override {
    bool pass = true;
    std::string reason;
    CheckMake(agent, vehicle, pass, reason);
    CheckPrice(agent, vehicle, pass, reason);
    CheckEquipment(agent, vehicle, pass, reason);
    return reason;
  }
};

TEST(FeedFilterThreads, FeedThreadsFilterWhileTheUiThreadPublishesAndDropsAgents) {
  ScopedDataDir data;
  FakeClock clock;
  clock.SetLocal(2024, 3, 15, 10, 0, 0);
  ScopedClock scoped(&clock);
  AgentArray agents;
  auto add = [&agents](int n) {
    auto a = std::make_shared<suchparameter>();
    a->ID = "AGENT" + std::to_string(n);
    a->Agentname = a->ID;
    a->Marke = n % 2 ? "VW" : "Audi";
    a->genauPreisbis = 20000;
    agents.push_back(a);
  };
  for (int i = 0; i < 6; ++i) add(i);
  PublishAgentSnapshot(agents, IgnoreNothing());

  const MakeFilter filter;
  std::atomic<bool> stop{false};
  std::atomic<int> hits{0}, calls{0};
  auto feed = [&](int thread) {
    for (int i = 0; !stop.load() || i < 200; ++i) {
      const auto snapshot = CurrentAgentSnapshot();  // one per "page"
      for (int ad = 0; ad < 5; ++ad) {
        VehicleDetails v;
        v.adId = std::to_string(thread) + "-" + std::to_string(i) + "-" + std::to_string(ad);
        v.make = ad % 2 ? "VW" : "Audi";
        v.price = ad == 4 ? "30000" : "10000";
        if (!filter.Filter(v, *snapshot).empty()) hits.fetch_add(1);
        calls.fetch_add(1);
        DumpMalformedRecord("threadtest", "x");
      }
      if (i > 5000) break;
    }
  };
  std::thread a(feed, 1), b(feed, 2);
  // The UI thread: add, drop, hide and switch agents, publishing after each change.
  ChurnAgents(agents, add, 300, IgnoreNothing(), [](int round) {
    if (round % 50 == 0) TheFilterReasonLog().Close();
  });
  stop = true;
  a.join();
  b.join();
  TheFilterReasonLog().Close();
  ResetDumpCounts();
  EXPECT_GE(calls.load(), 2000);
  EXPECT_GT(hits.load(), 0);
  EXPECT_LT(hits.load(), calls.load());  // the dear ones are never taken
  PublishAgentSnapshot({}, IgnoreNothing());
}

}  // namespace
