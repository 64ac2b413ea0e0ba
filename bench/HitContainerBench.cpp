// Reception of hits into the hit container with the duplicate checks the main
// window makes for each hit: the duplicate hash, the new-hit hash set, the
// agent's stock-hash set, the agent's known ids, the container's limit and the
// agent's counters. The figure "per_hit" is the time one hit costs; it must stay
// flat from 12,500 to 125,000 hits (and past the limit, where old hits are
// dropped and taken off the agents' counters).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "HitReception.h"

namespace {

void BM_ReceiveHits(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TheWorld();
  for (auto _ : state) {
    state.PauseTiming();
    auto reception = std::make_unique<Reception>(kHits, 25000);  // the settings' defaults
    state.ResumeTiming();
    reception->ReceiveRange(0, count);
    state.PauseTiming();
    benchmark::DoNotOptimize(reception->list.GetCount());
    reception.reset();
    state.ResumeTiming();
  }
  state.counters["per_hit"] =
      benchmark::Counter(static_cast<double>(count),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ReceiveHits)->Arg(12500)->Arg(125000)->Arg(kHits + kExtra)->Unit(benchmark::kMillisecond);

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
