#include "core/CarContainerList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

class RecordingOwner : public HitListOwner {
 public:
  long OnRecountAgentHits(std::uintptr_t wParam, std::intptr_t lParam) override {
    EXPECT_EQ(wParam, 0u);
    EXPECT_EQ(lParam, 0);
    ++calls;
    return 0;
  }
  int calls = 0;
};

CarContainerPtr Hit(const std::string& name, int found, const std::string& agent = "A") {
  auto h = std::make_shared<CarContainer>();
  h->Autoname = name;
  h->FoundType = found;
  h->AgentID = agent;
  return h;
}

std::string Names(const CarContainerList& list) {
  std::string out;
  for (const CarContainerPtr& h : list.GetArray()) out += (out.empty() ? "" : ",") + h->Autoname;
  return out;
}

constexpr int kNew = CarContainerFoundNew;
constexpr int kStock = CarContainerFoundStock;

}  // namespace

TEST(CarContainerList, OverflowDropsOldestNewHitsAndKeepsStock) {
  CarContainerList list;
  RecordingOwner owner;
  list.SetOwnerWindow(&owner);
  list.SetLimit(3, 2);
  list.AddLimited(Hit("s1", kStock));
  list.AddLimited(Hit("n1", kNew));
  list.AddLimited(Hit("n2", kNew));
  EXPECT_EQ(owner.calls, 0);
  list.AddLimited(Hit("fourth", kNew));
  EXPECT_EQ(Names(list), "s1,fourth");
  EXPECT_EQ(owner.calls, 1);
}

TEST(CarContainerList, OnlyStockLeftDropsOldestStockAndStaysBounded) {
  CarContainerList list;
  RecordingOwner owner;
  list.SetOwnerWindow(&owner);
  list.SetLimit(3, 2);
  list.AddLimited(Hit("s1", kStock));
  list.AddLimited(Hit("s2", kStock));
  list.AddLimited(Hit("s3", kStock));
  list.AddLimited(Hit("fourth", kStock));
  EXPECT_EQ(Names(list), "s3,fourth");
  EXPECT_EQ(owner.calls, 1);
  // The next add fits without a drop and without a recount.
  list.AddLimited(Hit("fifth", kStock));
  EXPECT_EQ(Names(list), "s3,fourth,fifth");
  EXPECT_EQ(owner.calls, 1);
  // A long run of stock hits stays within the limit and recounts once per drop.
  for (int i = 0; i < 100; ++i) list.AddLimited(Hit("x" + std::to_string(i), kStock));
  EXPECT_LE(list.GetArray().size(), 3u);
  EXPECT_EQ(owner.calls, 51);
}

TEST(CarContainerList, NewHitsGoBeforeStockWhenFewNewRemain) {
  CarContainerList list;
  list.SetLimit(4, 3);
  list.AddLimited(Hit("s1", kStock));
  list.AddLimited(Hit("n1", kNew));
  list.AddLimited(Hit("s2", kStock));
  list.AddLimited(Hit("s3", kStock));
  list.AddLimited(Hit("last", kNew));  // no owner window: no crash
  EXPECT_EQ(Names(list), "s3,last");  // n1 first, then the two oldest stock hits
}

TEST(CarContainerList, DropCountOfZeroOrLoweredLimitStillBounds) {
  CarContainerList list;
  RecordingOwner owner;
  list.SetOwnerWindow(&owner);
  list.SetLimit(2, 0);
  for (const char* n : {"a", "b", "c"}) list.AddLimited(Hit(n, kNew));
  EXPECT_EQ(Names(list), "b,c");
  for (const char* n : {"d", "e", "f"}) list.AddLimited(Hit(n, kNew));
  list.SetLimit(3, 1);
  list.AddLimited(Hit("g", kNew));
  EXPECT_EQ(Names(list), "e,f,g");
  list.SetLimit(1, 1);
  list.AddLimited(Hit("h", kNew));
  EXPECT_EQ(Names(list), "h");
}

TEST(CarContainerList, NoLimitNeverDropsOrRecounts) {
  CarContainerList list;
  RecordingOwner owner;
  list.SetOwnerWindow(&owner);
  EXPECT_EQ(list.GetMaxHits(), -1);
  for (int i = 0; i < 50; ++i) list.AddLimited(Hit("n", kNew));
  list.SetLimit(0, 10);
  for (int i = 0; i < 50; ++i) list.AddLimited(Hit("n", kNew));
  EXPECT_EQ(list.GetArray().size(), 100u);
  EXPECT_EQ(owner.calls, 0);
  list.AddLimited(nullptr);
  EXPECT_EQ(list.GetArray().size(), 100u);
}

TEST(CarContainerList, DroppedRecordsAreFreedUnlessHeldElsewhere) {
  CarContainerList list;
  list.SetLimit(2, 2);
  CarContainerPtr kept = Hit("kept", kNew);
  std::weak_ptr<CarContainer> freed;
  {
    CarContainerPtr h = Hit("freed", kNew);
    freed = h;
    list.AddLimited(h);
  }
  list.AddLimited(kept);
  list.AddLimited(Hit("third", kNew));
  EXPECT_EQ(Names(list), "third");
  EXPECT_TRUE(freed.expired());
  EXPECT_EQ(kept->Autoname, "kept");  // the result view's reference stays valid
  EXPECT_EQ(kept.use_count(), 1);
}

TEST(CarContainerList, DropOldestSkipsStock) {
  CarContainerList list;
  for (auto [n, f] : {std::pair{"s1", kStock}, {"n1", kNew}, {"s2", kStock}, {"n2", kNew}, {"n3", kNew}})
    list.AddLimited(Hit(n, f));
  EXPECT_EQ(list.DropOldest(0, 2), 2);
  EXPECT_EQ(Names(list), "s1,s2,n3");
  EXPECT_EQ(list.DropOldest(1, 5), 1);
  EXPECT_EQ(Names(list), "s1,s2");
  EXPECT_EQ(list.DropOldest(3, 2), 0);
}

TEST(CarContainerList, RecountAgentHitsFromList) {
  auto a = std::make_shared<suchparameter>();
  auto b = std::make_shared<suchparameter>();
  a->ID = "A";
  b->ID = "B";
  a->newHits = 99;
  a->stockHits = 99;
  a->loadedHits = 7;
  a->suppressedDuplicates = 5;
  AgentArray agents = {a, b};

  CarContainerArray hits = {Hit("1", kNew, "A"), Hit("2", kStock, "A"), Hit("3", kStock, "A"),
                            Hit("4", kNew, "B"), Hit("5", CarContainerFoundLoaded, "A"), Hit("6", kNew, "C")};
  hits[2]->SuppressionType = CarContainerSuppressionDuplicate;
  hits[3]->SuppressionType = CarContainerSuppressionZipFilter;
  EXPECT_EQ(RecountAgentHits(agents, hits), 6);
  EXPECT_EQ(a->newHits, 1);
  EXPECT_EQ(a->stockHits, 2);
  EXPECT_EQ(a->loadedHits, 7);
  EXPECT_EQ(a->suppressedDuplicates, 1);
  EXPECT_EQ(b->newHits, 1);
  EXPECT_EQ(b->suppressedZip, 1);
  // A second recount gives the same counts (nothing is counted twice).
  RecountAgentHits(agents, hits);
  EXPECT_EQ(a->stockHits, 2);
  EXPECT_EQ(a->newHits, 1);
}

TEST(CarContainerList, RecountOnDropThroughOwner) {
  // The main window's handler recounts from the container it belongs to.
  struct Owner : HitListOwner {
    CarContainerList* list = nullptr;
    AgentArray agents;
    int total = -1;
    long OnRecountAgentHits(std::uintptr_t, std::intptr_t) override {
      total = RecountAgentHits(agents, list->GetArray());
      return 0;
    }
  } owner;
  CarContainerList list;
  owner.list = &list;
  owner.agents = {std::make_shared<suchparameter>()};
  owner.agents[0]->ID = "A";
  list.SetOwnerWindow(&owner);
  list.SetLimit(3, 2);
  for (int i = 0; i < 3; ++i) {
    list.AddLimited(Hit("n", kNew));
    owner.agents[0]->CountHit(kNew);
  }
  list.AddLimited(Hit("n", kNew));  // drops two, recounts the one left before appending
  EXPECT_EQ(owner.total, 1);
  EXPECT_EQ(owner.agents[0]->newHits, 1);
}

TEST(CarContainerList, RemoveByAgentAndGuid) {
  CarContainerList list;
  list.AddLimited(Hit("a1", kNew, "A"));
  list.AddLimited(Hit("a2", kStock, "A"));
  list.AddLimited(Hit("a3", kStock, "A"));
  list.AddLimited(Hit("b1", kStock, "B"));
  list.AddLimited(Hit("a4", kNew, "A"));
  EXPECT_TRUE(list.RemoveByAgent("A", true));
  EXPECT_EQ(Names(list), "a1,b1,a4");
  EXPECT_TRUE(list.RemoveByAgent("a", false));  // exact comparison
  EXPECT_EQ(Names(list), "a1,b1,a4");
  EXPECT_TRUE(list.RemoveByAgent("A", false));
  EXPECT_EQ(Names(list), "b1");

  CarContainer copy(*list.GetArray()[0]);
  EXPECT_TRUE(list.RemoveByGuid(copy));  // another identity: nothing removed
  EXPECT_EQ(Names(list), "b1");
  EXPECT_TRUE(list.RemoveByGuid(*list.GetArray()[0]));
  EXPECT_EQ(Names(list), "");
}

TEST(CarContainerList, MarkSeenOnlyTheListedObject) {
  CarContainerList list;
  CarContainerPtr h = Hit("a", kNew);
  list.AddLimited(h);
  CarContainer copy(*h);
  list.MarkSeen(&copy, 0xFF0000);
  EXPECT_EQ(h->seen, 0);
  EXPECT_EQ(copy.seen, 0);
  list.MarkSeen(nullptr, 0xFF0000);
  list.MarkSeen(h.get(), 0xFF0000);
  EXPECT_EQ(h->seen, 1);
  EXPECT_EQ(h->Status, 0xFF0000u);
}

TEST(CarContainerList, FindHitAndTagValues) {
  CarContainerList list;
  CarContainerPtr h = Hit("a", kNew, "AG");
  h->URLID = "77";
  list.AddLimited(Hit("b", kNew, "AG"));
  list.AddLimited(h);
  EXPECT_EQ(list.FindHit("77", "AG"), h);
  EXPECT_EQ(list.FindHit("77", "ag"), nullptr);
  EXPECT_EQ(list.FindByTagText("<URLID>77</URLID><AGENTID>AG</AGENTID>"), h);
  EXPECT_EQ(list.FindByTagText("<autourlid>77</autourlid><agentid>AG</agentid>"), nullptr);

  EXPECT_EQ(CarContainerList::GetTagValue("<a> x </a>", "a"), " x ");
  EXPECT_EQ(CarContainerList::GetTagValue("</a><a>x", "a"), "");
  EXPECT_EQ(CarContainerList::GetTagValue("<a>1&amp;2</a>", "a"), "1&2");
  EXPECT_EQ(CarContainerList::GetTagValue("", "a"), "");
}

TEST(CarContainerList, EasyautosaleFromAWorker) {
  CarContainerList list;
  EXPECT_FALSE(list.HasEasyautosale());
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) list.AddEasyautosale(Hit("e", kNew));
  });
  for (int i = 0; i < 100; ++i) {
    const CarContainerArray snapshot = list.GetEasyautosaleArray();
    EXPECT_LE(snapshot.size(), 100u);
  }
  worker.join();
  EXPECT_TRUE(list.HasEasyautosale());
  EXPECT_EQ(list.GetEasyautosaleCount(), 100);
  EXPECT_TRUE(list.GetArray().empty());
}

namespace {

// The container as it behaved before gaps and scan positions: every drop
// walks the whole list. The tests below hold the real one against it.
struct ReferenceList {
  CarContainerArray hits;
  int maxHits = -1;
  int dropCount = -1;

  void Add(const CarContainerPtr& record) {
    const long long size = static_cast<long long>(hits.size());
    if (maxHits > 0 && size >= maxHits) {
      const int toDrop = static_cast<int>(std::max<long long>({size - maxHits + 1, dropCount, 1}));
      int dropped = Drop(toDrop, false);
      if (dropped < toDrop) Drop(toDrop - dropped, true);
    }
    hits.push_back(record);
  }
  int Drop(int count, bool stock) {
    int removed = 0;
    std::erase_if(hits, [&](const CarContainerPtr& h) {
      if (removed >= count || (h->FoundType == CarContainerFoundStock) != stock) return false;
      ++removed;
      return true;
    });
    return removed;
  }
};

std::vector<const CarContainer*> Ptrs(const CarContainerArray& hits) {
  std::vector<const CarContainer*> out;
  for (const CarContainerPtr& h : hits) out.push_back(h.get());
  return out;
}

// The counting the hit reception does for a hit it adds: what a recount
// counts for it.
void CountReceived(const AgentsById& byId, const CarContainer& hit) {
  if (hit.FoundType == CarContainerFoundLoaded) return;
  const auto it = byId.find(hit.AgentID);
  if (it == byId.end()) return;
  for (suchparameter* agent : it->second) {
    agent->CountHit(hit.FoundType);
    if (hit.SuppressionType == CarContainerSuppressionDuplicate) ++agent->suppressedDuplicates;
    if (hit.SuppressionType == CarContainerSuppressionSparePart) ++agent->suppressedSpareParts;
    if (hit.SuppressionType == CarContainerSuppressionZipFilter) ++agent->suppressedZip;
  }
}

std::vector<int> Counters(const AgentArray& agents) {
  std::vector<int> out;
  for (const auto& a : agents)
    for (int v : {a->newHits, a->stockHits, a->loadedHits, a->suppressedDuplicates, a->suppressedSpareParts,
                  a->suppressedZip})
      out.push_back(v);
  return out;
}

// Four agents, two of which share an ID.
AgentArray AgentsSharingAnId() {
  AgentArray agents;
  for (const char* id : {"A", "B", "B", "C"}) {
    agents.push_back(std::make_shared<suchparameter>());
    agents.back()->ID = id;
  }
  return agents;
}

// The random streams below: a hit of any found type, suppression and agent
// (one without an agent too), counted as the reception counts it and added
// to both lists.
void AddRandomHit(std::mt19937& gen, int i, const AgentsById& byId, AgentArray& agents, ReferenceList& reference,
                  CarContainerList& list) {
  auto h = Hit(std::to_string(i), static_cast<int>(gen() % 4), std::string(1, "ABCD"[gen() % 4]));
  h->SuppressionType = static_cast<int>(gen() % 4);
  CountReceived(byId, *h);
  if (h->FoundType == CarContainerFoundLoaded)
    for (auto& a : agents)
      if (a->ID == h->AgentID) a->CountLoaded();
  reference.Add(h);
  list.AddLimited(h);
}

// The dealer removes a few selected hits.
void RemoveRandomSelection(std::mt19937& gen, AgentArray& agents, ReferenceList& reference, CarContainerList& list) {
  CarContainerArray selection;
  for (int k = 0; k < 3; ++k) selection.push_back(reference.hits[gen() % reference.hits.size()]);
  for (const CarContainerPtr& s : selection) {
    const auto it = std::find(reference.hits.begin(), reference.hits.end(), s);
    if (it != reference.hits.end()) reference.hits.erase(it);
  }
  list.RemoveSelection(Ptrs(selection));
  RecountAgentHits(agents, list.GetArray());
}

}  // namespace

// Random streams of hits under several limits, with removals in between: the
// list keeps the same hits in the same order as the full-walk container, and
// the counters that dropped hits are subtracted from equal a full recount.
TEST(CarContainerList, DropsMatchTheFullWalkAndSubtractingMatchesARecount) {
  struct Case {
    int maxHits;
    int dropCount;
  };
  for (const Case c : {Case{50, 1}, Case{50, 7}, Case{50, 50}, Case{10, 25}, Case{40, 0}}) {
    struct Owner : HitListOwner {
      AgentsById byId;
      long OnRecountAgentHits(std::uintptr_t, std::intptr_t) override { return 0; }
      void OnHitsDropped(const CarContainerArray& dropped) override { SubtractAgentHits(byId, dropped); }
    } owner;
    AgentArray agents = AgentsSharingAnId();
    owner.byId = IndexAgentsById(agents);
    CarContainerList list;
    list.SetOwnerWindow(&owner);
    list.SetLimit(c.maxHits, c.dropCount);
    ReferenceList reference{{}, c.maxHits, c.dropCount};
    std::mt19937 gen(static_cast<unsigned>(c.maxHits * 100 + c.dropCount));
    for (int i = 0; i < 2000; ++i) {
      const int action = static_cast<int>(gen() % 100);
      if (action < 3 && !reference.hits.empty()) RemoveRandomSelection(gen, agents, reference, list);
      else AddRandomHit(gen, i, owner.byId, agents, reference, list);
      ASSERT_EQ(list.GetCount(), reference.hits.size()) << c.maxHits << "/" << c.dropCount << " step " << i;
      if (i % 97 == 0 || i > 1900) {
        ASSERT_EQ(list.GetArray(), reference.hits) << c.maxHits << "/" << c.dropCount << " step " << i;
        const std::vector<int> kept = Counters(agents);
        RecountAgentHits(agents, list.GetArray());
        ASSERT_EQ(kept, Counters(agents)) << c.maxHits << "/" << c.dropCount << " step " << i;
      }
    }
  }
}

// The owner hears of drops with each hit's mark and may take the records:
// every mark is what its record holds, and counting the hits off by their
// marks gives a full recount, through removals of every kind in between
// (which move the hits and their marks together).
TEST(CarContainerList, DropMarksMatchTheRecordsAndCountingOffByThemMatchesARecount) {
  struct Case {
    int maxHits;
    int dropCount;
  };
  for (const Case c : {Case{50, 1}, Case{50, 7}, Case{50, 50}, Case{10, 25}, Case{40, 0}}) {
    SCOPED_TRACE(std::to_string(c.maxHits) + "/" + std::to_string(c.dropCount));
    struct Owner : HitListOwner {
      AgentsById byId;
      CarContainerArray taken;
      int wrongMarks = 0;
      long OnRecountAgentHits(std::uintptr_t, std::intptr_t) override { return 0; }
      void OnHitsDropped(const CarContainerArray&) override { ADD_FAILURE() << "the marked drop is the one called"; }
      void TakeDroppedHits(DroppedHits& dropped) override {
        if (dropped.marks.size() != dropped.records.size()) ++wrongMarks;
        for (std::size_t i = 0; i < dropped.records.size() && i < dropped.marks.size(); ++i) {
          const CarContainer& r = *dropped.records[i];
          const HitMark& m = dropped.marks[i];
          if (m.found != r.FoundType || m.suppression != r.SuppressionType || dropped.AgentIdOf(m) != r.AgentID.str())
            ++wrongMarks;
        }
        SubtractDroppedHitsOf(
            [&](const HitMark& mark) -> const std::vector<suchparameter*>& {
              static const std::vector<suchparameter*> none;
              const auto it = byId.find(dropped.AgentIdOf(mark));
              return it == byId.end() ? none : it->second;
            },
            dropped);
        for (CarContainerPtr& r : dropped.records) taken.push_back(std::move(r));
      }
    } owner;
    AgentArray agents = AgentsSharingAnId();
    owner.byId = IndexAgentsById(agents);
    CarContainerList list;
    list.SetOwnerWindow(&owner);
    list.SetLimit(c.maxHits, c.dropCount);
    ReferenceList reference{{}, c.maxHits, c.dropCount};
    std::mt19937 gen(static_cast<unsigned>(c.maxHits * 31 + c.dropCount));
    for (int i = 0; i < 3000; ++i) {
      const int action = static_cast<int>(gen() % 100);
      if (action < 2 && !reference.hits.empty()) {
        RemoveRandomSelection(gen, agents, reference, list);
      } else if (action < 3) {
        const std::string agent(1, "ABCD"[gen() % 4]);
        const bool stockOnly = gen() % 2;
        std::erase_if(reference.hits, [&](const CarContainerPtr& h) {
          return h->AgentID == agent && (!stockOnly || h->FoundType == CarContainerFoundStock);
        });
        list.RemoveByAgent(agent, stockOnly);
        RecountAgentHits(agents, list.GetArray());
      } else if (action < 4 && !reference.hits.empty()) {
        const CarContainerPtr one = reference.hits[gen() % reference.hits.size()];
        reference.hits.erase(std::find(reference.hits.begin(), reference.hits.end(), one));
        list.RemoveByGuid(*one);
        RecountAgentHits(agents, list.GetArray());
      } else {
        AddRandomHit(gen, i, owner.byId, agents, reference, list);
      }
      ASSERT_EQ(list.GetCount(), reference.hits.size()) << "step " << i;
      if (i % 89 == 0 || i > 2900) {
        ASSERT_EQ(list.GetArray(), reference.hits) << "step " << i;
        const std::vector<int> kept = Counters(agents);
        RecountAgentHits(agents, list.GetArray());
        ASSERT_EQ(kept, Counters(agents)) << "step " << i;
      }
    }
    EXPECT_EQ(owner.wrongMarks, 0);
    EXPECT_FALSE(owner.taken.empty());
    for (const CarContainerPtr& r : owner.taken) EXPECT_NE(r, nullptr);  // taken whole, not copied out empty
  }
}

// Removing a selection in one pass removes what RemoveByGuid per row removes,
// in the same order: copies (other guids) stay, a record selected twice takes
// two of its entries, null rows are skipped.
TEST(CarContainerList, RemoveSelectionEqualsRemovingRowByRow) {
  std::mt19937 gen(7);
  for (int round = 0; round < 20; ++round) {
    CarContainerArray records;
    for (int i = 0; i < 200; ++i) records.push_back(Hit(std::to_string(i), i % 3 ? kNew : kStock));
    CarContainerList batch, single;
    for (int i = 0; i < 300; ++i) {
      const CarContainerPtr& r = records[gen() % records.size()];  // some records twice
      batch.AddLimited(r);
      single.AddLimited(r);
    }
    CarContainer copy(*records[0]);
    std::vector<const CarContainer*> selection = {&copy, nullptr};
    for (int i = 0; i < 80; ++i) selection.push_back(records[gen() % records.size()].get());
    int removedSingly = 0;
    for (const CarContainer* r : selection) {
      if (!r) continue;
      const std::size_t before = single.GetArray().size();
      single.RemoveByGuid(*r);
      removedSingly += static_cast<int>(before - single.GetArray().size());
    }
    EXPECT_EQ(batch.RemoveSelection(selection), removedSingly);
    EXPECT_EQ(batch.GetArray(), single.GetArray());
  }
  CarContainerList empty;
  EXPECT_EQ(empty.RemoveSelection({}), 0);
}

TEST(CarContainerList, MarkSeenSelectionEqualsMarkingRowByRow) {
  CarContainerList list;
  CarContainerArray records;
  for (int i = 0; i < 10; ++i) {
    records.push_back(Hit(std::to_string(i), kNew));
    list.AddLimited(records.back());
  }
  CarContainer copy(*records[3]);
  CarContainerPtr unlisted = Hit("x", kNew);
  const std::vector<const CarContainer*> selection = {records[1].get(), records[5].get(), records[5].get(), &copy,
                                                      unlisted.get(), nullptr, records[9].get()};
  EXPECT_EQ(list.MarkSeenSelection(selection, 0xFF0000), 3);
  for (int i = 0; i < 10; ++i) {
    const bool marked = i == 1 || i == 5 || i == 9;
    EXPECT_EQ(records[i]->seen, marked ? 1 : 0) << i;
    EXPECT_EQ(records[i]->Status, marked ? 0xFF0000u : 0u) << i;
  }
  EXPECT_EQ(copy.seen, 0);
  EXPECT_EQ(unlisted->seen, 0);
}
