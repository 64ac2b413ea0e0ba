// Matching a page of the Mobile feed against a dealer's agents must cost less
// than reading the page. A page of 1,000 "<Table>" records is parsed into
// vehicles (the baseline: MobileZRServerParser::Parse, record by record) and
// the same vehicles are dispatched to 500 agents through the Mobile category
// filters (the subject), both in each iteration; "ratio" is subject over
// baseline and must stay at or below 1.
//
// The agents spread over the Mobile market keys as a dealer's list does:
// about half car agents, the rest over the commercial classes, motorbikes and
// motorhomes, with make, price, mileage, registration, equipment, free-text
// and radius wishes. Most vehicles are taken by nobody, so every vehicle
// formats its filter-reason block; the blocks go to a sink that discards them
// (a Logs folder that cannot be opened).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "DiscardingLogs.h"
#include "MobileFeedPage.h"
#include "core/Suchparameter.h"
#include "feeds/AgentSnapshot.h"
#include "feeds/MobileVehicleDispatch.h"
#include "feeds/MobileZRServerParser.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/XmlResources.h"
#include "lookup/ZipLocationManager.h"

namespace {

using namespace mobile_page;

constexpr int kAgents = 500;

void BM_MatchMobilePageAgainstAgents(benchmark::State& state) {
  DiscardingLogs();
  Setup();
  const std::vector<Make> makes = CarMakes();
  const std::vector<std::string> page = Page(makes);
  const MobileFilterSet filters;
  RatioTimer timer;
  std::size_t hits = 0;
  for (auto _ : state) {
    // Fresh agents each round, so the known keys of the last round do not
    // turn hits into repeats.
    state.PauseTiming();
    const std::shared_ptr<const AgentSnapshot> agents = Agents(makes, kAgents);
    state.ResumeTiming();
    std::vector<VehicleDetails> vehicles;
    vehicles.reserve(page.size());
    timer.Base([&] {
      for (const std::string& record : page) vehicles.push_back(MobileZRServerParser::Parse(record));
    });
    timer.Subject(state, [&] {
      for (const VehicleDetails& v : vehicles) hits += DispatchMobileVehicle(v, *agents, filters).empty() ? 0 : 1;
    });
  }
  timer.Report(state);
  state.counters["hits_per_page"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MatchMobilePageAgainstAgents)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
