// Start-up cost of the built-in lookup data: loading the AutoScout24 reference
// data, the Classic Driver makes and the four CaraWorld lists, next to a bare
// pugixml parse of the same bytes.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "lookup/AutoscoutLookupManager.h"
#include "lookup/CaraworldLookUp.h"
#include "lookup/ClassicDriverLookupManager.h"
#include "lookup/XmlResources.h"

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

void BM_LoadAllLookups(benchmark::State& state) {
  ResourceTexts();  // resources registered before timing
  for (auto _ : state) {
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
}
BENCHMARK(BM_LoadAllLookups)->Unit(benchmark::kMicrosecond);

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
  for (auto _ : state) {
    for (const std::string& t : texts) {
      pugi::xml_document doc;
      pugi::xml_parse_result r =
          doc.load_buffer(t.data(), t.size(), pugi::parse_default, pugi::encoding_utf8);
      benchmark::DoNotOptimize(r.status);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_BarePugixmlParse)->Unit(benchmark::kMicrosecond);

}  // namespace
