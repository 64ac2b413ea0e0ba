// Start-up cost of the built-in lookup data: loading the AutoScout24 reference
// data, the Classic Driver makes and the four CaraWorld lists, next to a bare
// pugixml parse of the same bytes (BM_LoadAllLookups prints the ratio).
#include <benchmark/benchmark.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "lookup/AutoscoutLookupManager.h"
#include "lookup/CaraworldLookUp.h"
#include "lookup/ClassicDriverLookupManager.h"
#include "lookup/XmlResources.h"

#include "BenchRatio.h"

namespace {

const int kIds[] = {kAutoscoutLookupResource,          kClassicDriverLookupResource,
                    kCaraworldWohnwagenMarkenResource, kCaraworldWohnwagenModelleResource,
                    kCaraworldWohnmobilMarkenResource, kCaraworldWohnmobilModelleResource};

const std::vector<std::string>& ResourceTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> all;
    for (int id : kIds) {
      std::string bytes;
      LoadXmlResource(id, bytes);
      all.push_back(std::move(bytes));
    }
    return all;
  }();
  return texts;
}

void ParseBare(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(t.data(), t.size(), pugi::parse_default, pugi::encoding_utf8);
    benchmark::DoNotOptimize(r.status);
  }
}

void LoadAll() {
  AutoscoutLookupManager autoscout;
  ClassicDriverLookupManager classicDriver;
  CaraworldLookUp caraworld;
  MakeList wohnwagenMarken, wohnmobilMarken;
  ModelList wohnwagenModelle, wohnmobilModelle;
  autoscout.LoadFromResource();
  classicDriver.LoadFromResource();
  caraworld.LoadWohnwagenMarken(wohnwagenMarken);
  caraworld.LoadWohnwagenModelle(wohnwagenModelle);
  caraworld.LoadWohnmobilMarken(wohnmobilMarken);
  caraworld.LoadWohnmobilModelle(wohnmobilModelle);
  benchmark::DoNotOptimize(autoscout.CarMakes().data());
  benchmark::DoNotOptimize(classicDriver.Makes().data());
  benchmark::DoNotOptimize(wohnmobilModelle.data());
}

// The six loaders against the bare parse of their texts, in turn ("ratio").
void BM_LoadAllLookups(benchmark::State& state) {
  const std::vector<std::string>& texts = ResourceTexts();  // resources registered before timing
  RatioTimer timer;
  for (auto _ : state) {
    timer.Base([&] { ParseBare(texts); });
    timer.Subject(state, [] { LoadAll(); });
  }
  timer.Report(state);
}
BENCHMARK(BM_LoadAllLookups)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Only taking the six texts out of the program's resources.
void BM_ReadResourcesOnly(benchmark::State& state) {
  ResourceTexts();
  for (auto _ : state) {
    for (int id : kIds) {
      std::string bytes;
      LoadXmlResource(id, bytes);
      benchmark::DoNotOptimize(bytes.data());
    }
  }
}
BENCHMARK(BM_ReadResourcesOnly)->Unit(benchmark::kMicrosecond);

void BM_BarePugixmlParse(benchmark::State& state) {
  const std::vector<std::string>& texts = ResourceTexts();
  std::size_t bytes = 0;
  for (const std::string& t : texts) bytes += t.size();
  for (auto _ : state) ParseBare(texts);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_BarePugixmlParse)->Unit(benchmark::kMicrosecond);

}  // namespace
