#include "core/CarContainerList.h"

#include <gtest/gtest.h>

#include <memory>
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
