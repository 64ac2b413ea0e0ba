// The hit container at the size a dealer reaches (125,000 hits, hundreds of
// agents), each figure against the bare library doing the same job in the
// same run ("ratio", see BenchRatio.h):
//  - BM_RemoveSelection / BM_MarkSelection: 40,000 selected of 125,000 hits,
//    against one std::erase_if pass over the same vector;
//  - BM_ReceivePastLimit: receiving hits into a full container (drop counts
//    1 and 1,000), against receiving them below the limit;
//  - BM_SortColumn: SortHits by every column, against std::sort of the
//    column's keys extracted beforehand;
//  - BM_ReceiveHits: receiving 125,000 hits (record, duplicate hash, known
//    ids, container), against make_shared of a plain struct, MD5, two
//    std::unordered_set and a std::vector;
#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "BenchRatio.h"
#include "HitReception.h"
#include "SortKeys.h"
#include "core/CarContainerList.h"
#include "core/Suchparameter.h"
#include "core/TextHelpers.h"
#include "platform/Clock.h"

namespace {

// 40,000 of the 125,000 hits, spread over the list.
CarContainerArray Listed() {
  const CarContainerArray& all = TheWorld().hits;
  return CarContainerArray(all.begin(), all.begin() + kHits);
}

std::vector<const CarContainer*> Selection(const CarContainerArray& hits) {
  std::vector<const CarContainer*> out;
  std::mt19937 gen(42);
  std::vector<std::size_t> order(hits.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), gen);
  for (std::size_t i = 0; i < 40000; ++i) out.push_back(hits[order[i]].get());
  return out;
}

void FillList(CarContainerList& list, const CarContainerArray& hits) {
  for (const CarContainerPtr& h : hits) list.AddLimited(h);
}

// The bare baseline of a selection: one erase_if pass with a ready set.
void EraseIfPass(RatioTimer& timer, const CarContainerArray& hits, const std::vector<const CarContainer*>& selection) {
  const std::unordered_set<const CarContainer*> selected(selection.begin(), selection.end());
  CarContainerArray copy = hits;
  timer.Base([&] {
    std::erase_if(copy, [&](const CarContainerPtr& h) { return selected.count(h.get()) != 0; });
  });
  benchmark::DoNotOptimize(copy.size());
}

void BM_RemoveSelection(benchmark::State& state) {
  const CarContainerArray hits = Listed();
  const std::vector<const CarContainer*> selection = Selection(hits);
  RatioTimer timer;
  for (auto _ : state) {
    EraseIfPass(timer, hits, selection);
    CarContainerList list;
    FillList(list, hits);
    int removed = 0;
    timer.Subject(state, [&] { removed = list.RemoveSelection(selection); });
    if (removed != 40000) state.SkipWithError("wrong count");
  }
  timer.Report(state);
}

void BM_MarkSelection(benchmark::State& state) {
  const CarContainerArray hits = Listed();
  const std::vector<const CarContainer*> selection = Selection(hits);
  RatioTimer timer;
  CarContainerList list;
  FillList(list, hits);
  for (auto _ : state) {
    EraseIfPass(timer, hits, selection);
    int marked = 0;
    timer.Subject(state, [&] { marked = list.MarkSeenSelection(selection, 0xFF0000); });
    if (marked != 40000) state.SkipWithError("wrong count");
  }
  timer.Report(state);
}

void BM_ReceivePastLimit(benchmark::State& state) {
  const int dropCount = static_cast<int>(state.range(0));
  TheWorld();
  RatioTimer timer;
  for (auto _ : state) {
    {
      Reception below(kHits, dropCount);
      below.ReceiveRange(0, kHits - kExtra);
      timer.Base([&] { below.ReceiveRange(kHits - kExtra, kHits); });
    }
    {
      Reception full(kHits, dropCount);
      full.ReceiveRange(0, kHits);
      timer.Subject(state, [&] { full.ReceiveRange(kHits, kHits + kExtra); });
    }
  }
  timer.Report(state);
}

// ---- Sorting -----------------------------------------------------------------

void BM_SortColumn(benchmark::State& state) {
  const SortListOrder& order = SortListOrders()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(order.caption);
  // The records as the container holds them: their keys were read on entry.
  static const CarContainerArray listed = [] {
    CarContainerList list;
    FillList(list, Listed());
    return list.GetArray();
  }();
  // The keys the column sorts by, extracted beforehand for the baseline.
  const ExtractedSortKeys keys = ExtractSortKeys(order.caption, listed);
  RatioTimer timer;
  for (auto _ : state) {
    SortBaseline(timer, keys);
    CarContainerArray hits = listed;
    timer.Subject(state, [&] { SortHits(hits, order.caption, state.range(1) == 1); });
    benchmark::DoNotOptimize(hits.data());
  }
  timer.Report(state);
}

void SortColumns(benchmark::internal::Benchmark* b) {
  for (int c = 0; c < static_cast<int>(SortListOrders().size()); ++c) b->Args({c, 1});
  b->Args({1, 0});   // Preis descending
  b->Args({14, 0});  // Datum - Uhrzeit descending
}

// ---- Receiving 125,000 hits ------------------------------------------------------

void BM_ReceiveHits(benchmark::State& state) {
  TheWorld();
  constexpr int kChunk = 5000;  // the two take turns, so both meet the same machine state
  RatioTimer timer;
  for (auto _ : state) {
    auto bare = std::make_unique<BareReception>();
    auto reception = std::make_unique<Reception>(kHits, 25000);
    for (int from = 0; from < kHits; from += kChunk) {
      timer.Base([&] { bare->ReceiveRange(from, from + kChunk); });
      double t = 0;
      const double start = RatioTimer::ThreadSeconds();
      reception->ReceiveRange(from, from + kChunk);
      t = RatioTimer::ThreadSeconds() - start;
      timer.AddSubject(t);
    }
    timer.EndIteration(state);
  }
  timer.Report(state);
  state.counters["per_hit_us"] = timer.SubjectSeconds() / static_cast<double>(state.iterations()) / kHits * 1e6;
}

}  // namespace

BENCHMARK(BM_RemoveSelection)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MarkSelection)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReceivePastLimit)->Arg(1)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortColumn)->Apply(SortColumns)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReceiveHits)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
