// Adding a hit once the hit list is at its limit must cost at most 1.5 times
// adding it below the limit, for a dealer with 100 or 1,000 agents and a
// drop count of 1 or 1,000.
//
// Both sides run the main window's own filing (app/HitReception.h, File) with
// the window's agent manager (FindAgent over the agent array), the settings'
// duplicate suppression on, and a container owner that hands drops to the
// reception as the window does. Each iteration files a batch of 2,000 fresh
// hits from agents across the whole list, each read (HitReception::ReadHit,
// outside the timed steps, as the sending worker does) from an AutoScout24
// hit text with every element such a hit fills (RealisticHits.h for the
// varying values; dealer, phones, dates, equipment and a description of real
// length, about 2 KB a text as a real one):
//   subject: into a list that already holds its limit of 10,000 hits, so
//            every drop-count hits make the list drop the oldest and take
//            them off their agents' counters;
//   base:    the same hits into a list without limit that holds the same
//            10,000 hits (the bare side: filing below the limit).
// The window's rows, sounds and balloons are no part of either side (no host).
// "ratio" is subject over base.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "DiscardingLogs.h"
#include "RealisticHits.h"
#include "agents/AgentenManager.h"
#include "app/HitReception.h"
#include "config/ApplicationConfig.h"
#include "core/AgentIdentity.h"
#include "core/HitText.h"
#include "platform/Clock.h"

namespace {

constexpr int kLimit = 10000;
constexpr int kBatch = 2000;

struct Agents {
  AgentArray array;
  AgentenManager manager{array};
  explicit Agents(int count) {
    for (int i = 0; i < count; ++i) {
      auto a = std::make_shared<suchparameter>();
      a->ID = CreateAgentId();
      a->Agentname = "Suchauftrag " + std::to_string(i) + " Kombi Diesel bis 25.000 €";
      a->Boerse = i % 2 ? "Mobile (PKW)" : "AutoScout24";
      a->emailRecipient = "verkauf@autohaus-beispiel.de";
      array.push_back(a);
    }
  }
};

// Hits as the agents deliver them, read once: kLimit to fill the list, then
// the batches.
const std::vector<CarContainer>& Templates(const Agents& agents, int batches, std::size_t* textBytes) {
  static std::vector<CarContainer> hits;
  hits.clear();
  const std::size_t count = kLimit + static_cast<std::size_t>(batches) * kBatch;
  hits.reserve(count);
  *textBytes = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const auto& agent = *agents.array[(i * 7919) % agents.array.size()];
    const std::string text = realistic::AutoScout24HitText(static_cast<unsigned>(i), agent.ID);
    *textBytes += text.size();
    hits.push_back(*HitReception::ReadHit(text).record);
  }
  *textBytes /= count;
  return hits;
}

struct Owner : HitListOwner {
  HitReception* reception = nullptr;
  long OnRecountAgentHits(std::uintptr_t, std::intptr_t) override {
    reception->RecountAgentHits();
    return 0;
  }
  void OnHitsDropped(const CarContainerArray& dropped) override { reception->OnHitsDropped(dropped); }
  void TakeDroppedHits(DroppedHits& dropped) override { reception->TakeDroppedHits(dropped); }
};

// One window's filing: settings, container, counters and reception.
struct Window {
  ApplicationConfig config;
  CarContainerList container;
  Owner owner;
  int received = 0, newHits = 0, duplicates = 0, zip = 0, spare = 0;
  std::atomic<bool> terminate{false};
  std::unique_ptr<HitReception> reception;

  Window(Agents& agents, int limit, int dropCount) {
    config.supress.IsActive = true;
    config.sound = false;
    config.ballon = false;
    container.SetLimit(limit, dropCount);
    container.SetOwnerWindow(&owner);
    HitReception::Services s;
    s.settings = &config;
    s.container = &container;
    s.agents = &agents.array;
    s.agentLookup = &agents.manager;
    s.terminate = &terminate;
    s.counters = {&received, &newHits, &duplicates, &zip, &spare};
    reception = std::make_unique<HitReception>(s);
    owner.reception = reception.get();
  }

  void FileCopies(const std::vector<PreparedHit>& hits) {
    for (const PreparedHit& h : hits) reception->File(h);
  }
};

std::vector<PreparedHit> Prepared(const std::vector<CarContainer>& templates, std::size_t from, std::size_t count) {
  std::vector<PreparedHit> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    out[i].record = std::make_shared<CarContainer>(templates[from + i]);
    out[i].mailFlag = "Nein";
  }
  return out;
}

void BM_AddPastTheLimit(benchmark::State& state) {
  DiscardingLogs();
  PinLocalTimeZone();
  const int agentCount = static_cast<int>(state.range(0));
  const int dropCount = static_cast<int>(state.range(1));
  Agents agents(agentCount);
  constexpr int kIterations = 12;
  std::size_t textBytes = 0;
  const std::vector<CarContainer>& templates = Templates(agents, kIterations, &textBytes);
  RatioTimer timer;
  int round = 0;
  for (auto _ : state) {
    // Set-up outside the timed steps (the time is the timer's).
    Window full(agents, kLimit, dropCount);
    Window below(agents, 0, dropCount);
    full.FileCopies(Prepared(templates, 0, kLimit));
    below.FileCopies(Prepared(templates, 0, kLimit));
    const std::size_t from = kLimit + static_cast<std::size_t>(round++ % kIterations) * kBatch;
    const std::vector<PreparedHit> forFull = Prepared(templates, from, kBatch);
    const std::vector<PreparedHit> forBelow = Prepared(templates, from, kBatch);
    timer.Base([&] { below.FileCopies(forBelow); });
    timer.Subject(state, [&] { full.FileCopies(forFull); });
    if (full.container.GetCount() != static_cast<std::size_t>(kLimit)) state.SkipWithError("list not at its limit");
    if (below.container.GetCount() != static_cast<std::size_t>(kLimit + kBatch)) state.SkipWithError("list dropped");
  }
  timer.Report(state);
  state.counters["text_bytes"] = static_cast<double>(textBytes);
  state.counters["per_hit_us"] = timer.SubjectSeconds() / state.iterations() / kBatch * 1e6;
}
BENCHMARK(BM_AddPastTheLimit)
    ->ArgNames({"agents", "drop"})
    ->Args({100, 1})
    ->Args({100, 1000})
    ->Args({1000, 1})
    ->Args({1000, 1000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);

}  // namespace
