// Reception of hits into the hit container with the duplicate checks the main
// window makes for each hit: the duplicate hash, the new-hit hash set, the
// agent's stock-hash set, the agent's known ids, the container's limit and the
// agent's counters. The figure "per_hit" is the time one hit costs; it must stay
// flat from 12,500 to 125,000 hits (and past the limit, where old hits are
// dropped and the agents recounted).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CarContainerList.h"
#include "core/Suchparameter.h"
#include "core/TextHelpers.h"

namespace {

constexpr int kAgents = 20;

struct Reception : HitListOwner {
  explicit Reception(int count) {
    list.SetOwnerWindow(this);
    list.SetLimit(125000, 25000);  // the settings' defaults
    for (int i = 0; i < kAgents; ++i) {
      agents.push_back(std::make_shared<suchparameter>());
      agents.back()->ID = "AGENT" + std::to_string(i);
    }
    hits.reserve(count);
    for (int i = 0; i < count; ++i) {
      auto h = std::make_shared<CarContainer>();
      h->Make = "VW";
      h->Model = "Golf";
      h->Autoname = "VW Golf " + std::to_string(i % 5000);
      h->Preis = std::to_string(5000 + i % 20000) + " €";
      h->KM = std::to_string(i % 200000) + " km";
      h->KW = std::to_string(50 + i % 200) + " kW";
      h->Farbe = i % 3 ? "schwarz" : "weiß";
      h->Ort = "D-80331 München";
      h->Boerse = "Mobile (PKW)";
      h->URLID = std::to_string(i % (count - count / 10 + 1));  // every tenth id comes again
      h->AgentID = agents[i % kAgents]->ID;
      h->FoundType = i % 5 ? CarContainerFoundNew : CarContainerFoundStock;
      hits.push_back(std::move(h));
    }
  }

  long OnRecountAgentHits(std::uintptr_t, std::intptr_t) override {
    RecountAgentHits(agents, list.GetArray());
    return 0;
  }

  void ReceiveAll() {
    for (std::size_t i = 0; i < hits.size(); ++i) {
      const CarContainerPtr& hit = hits[i];
      suchparameter& agent = *agents[i % kAgents];  // the agent whose ID the hit carries
      const std::string hash = hit->GetHash(switches);
      if (hit->FoundType == CarContainerFoundNew) {
        if (!newHashes.InsertIfAbsent(hash)) hit->SuppressionType = CarContainerSuppressionDuplicate;
      } else if (agent.IsKnownStockHash(hash)) {
        hit->SuppressionType = CarContainerSuppressionDuplicate;
      }
      agent.AddKnownId(hit->URLID, true);
      list.AddLimited(hit);
      agent.CountHit(hit->FoundType);
    }
  }

  CarContainerList list;
  AgentArray agents;
  CarContainerArray hits;
  IdMap newHashes;
  DuplicateKeySwitches switches;
};

void BM_ReceiveHits(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto reception = std::make_unique<Reception>(count);
    state.ResumeTiming();
    reception->ReceiveAll();
    state.PauseTiming();
    benchmark::DoNotOptimize(reception->list.GetArray().size());
    reception.reset();
    state.ResumeTiming();
  }
  state.counters["per_hit"] =
      benchmark::Counter(static_cast<double>(count),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ReceiveHits)->Arg(12500)->Arg(125000)->Arg(150000)->Unit(benchmark::kMillisecond);

namespace {

// The duplicate hash alone, the part of the reception that does not depend on
// the number of hits.
void BM_DuplicateHash(benchmark::State& state) {
  CarContainer hit;
  hit.Autoname = "VW Golf GTI";
  hit.Preis = "12.500 €";
  hit.KM = "45.000 km";
  hit.Ort = "D-80331 München";
  hit.AgentID = "ABCDEFGHIJ";
  const DuplicateKeySwitches switches;
  for (auto _ : state) benchmark::DoNotOptimize(hit.GetHash(switches));
}

}  // namespace

BENCHMARK(BM_DuplicateHash);
