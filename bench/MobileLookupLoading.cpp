// Start-up cost of the Mobile reference data: loading the built-in text into
// the lookup (one parse, three passes, text cleaning, model groups), next to
// a bare pugixml parse and to the program's XML document parse of the same
// bytes; and the cost of the name look-ups that agents and feed readers make.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>
#include <string>

#include "lookup/MESALookUpManager.h"
#include "lookup/XmlResources.h"
#include "platform/XmlDocument.h"

#include "BenchRatio.h"

namespace {

const std::string& ReferenceText() {
  static const std::string text = [] {
    std::string bytes;
    LoadXmlResource(kMobileLookupResource, bytes);
    return bytes;
  }();
  return text;
}

void BM_LoadMobileReferenceData(benchmark::State& state) {
  const std::string& text = ReferenceText();
  for (auto _ : state) {
    MESALookUpManager manager;
    bool loaded = manager.LoadFromXml(text);
    benchmark::DoNotOptimize(loaded);
    benchmark::DoNotOptimize(manager.CarMakes().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadMobileReferenceData)->Unit(benchmark::kMicrosecond);

void BM_LoadAgainstBareParse(benchmark::State& state) {
  const std::string& text = ReferenceText();
  RatioTimer timer;
  for (auto _ : state) {
    timer.Base([&] {
      pugi::xml_document doc;
      pugi::xml_parse_result r =
          doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
      benchmark::DoNotOptimize(r.status);
    });
    MESALookUpManager manager;
    timer.Subject(state, [&] { benchmark::DoNotOptimize(manager.LoadFromXml(text)); });
  }
  timer.Report(state);
}
BENCHMARK(BM_LoadAgainstBareParse)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_BarePugixmlParse(benchmark::State& state) {
  const std::string& text = ReferenceText();
  for (auto _ : state) {
    pugi::xml_document doc;
    pugi::xml_parse_result r =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    benchmark::DoNotOptimize(r.status);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BarePugixmlParse)->Unit(benchmark::kMicrosecond);

void BM_XmlDocumentParse(benchmark::State& state) {
  const std::string& text = ReferenceText();
  for (auto _ : state) {
    XmlDocument doc;
    bool ok = doc.SetDoc(text);
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_XmlDocumentParse)->Unit(benchmark::kMicrosecond);

const MESALookUpManager& Loaded() {
  static MESALookUpManager* manager = [] {
    auto* m = new MESALookUpManager;
    m->LoadFromXml(ReferenceText());
    return m;
  }();
  return *manager;
}

// A make near the end of the car list, a model under it, a feature translation.
void BM_FindCarMakeAndModel(benchmark::State& state) {
  const MESALookUpManager& m = Loaded();
  for (auto _ : state) {
    const HierarchicalLookupData* make = m.FindCarMake(" volkswagen");
    benchmark::DoNotOptimize(m.FindModel(make, "golf (alle)"));
  }
}
BENCHMARK(BM_FindCarMakeAndModel);

void BM_TranslateFeatureKeys(benchmark::State& state) {
  const MESALookUpManager& m = Loaded();
  for (auto _ : state) benchmark::DoNotOptimize(m.TranslateFeatureKeys("ABS,ESP,NAVIGATION_SYSTEM,SUNROOF", 1));
}
BENCHMARK(BM_TranslateFeatureKeys);

}  // namespace
