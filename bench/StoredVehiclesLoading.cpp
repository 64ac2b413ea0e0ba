// Loading the stored vehicles (".fahrzeuge") at start-up, for 5,000 and
// 50,000 vehicles ("ratio", BenchRatio.h; the whole load may cost at most
// three times the parse):
//   - BM_LoadStoredVehicles: the program's reader of the text
//     (CarContainerStorage::ReadVehiclesText - the parse, the 36 fields of
//     every vehicle, the agent lookup, the known keys and the duplicate
//     hashes) against a bare pugixml parse of the same text (load_buffer,
//     pugixml's default options);
//   - BM_LoadStoredVehiclesFile: the whole load from the file as start-up
//     calls it (LoadVehicles: read, lines joined, the reader above) against
//     pugixml's own load_file of the same file (read, parsed);
// and the time per vehicle of the large file over that of the small one in
// the same run ("flat_ratio", at most 1.2).
//
// Both sides warm: freed memory stays in the process (KeepFreedMemory) and
// each side runs once untimed before the iterations, so neither pays the
// first touch of its pages in the figures while the other reuses them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchRatio.h"
#include "ThreadClock.h"
#include "actions/CarContainerStorage.h"
#include "core/Suchparameter.h"
#include "core/TextHelpers.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"

namespace {

constexpr int kAgents = 40;

// A file of `count` vehicles as the end writes it, spread over the agents.
std::string FileText(int count) {
  CarContainerArray vehicles;
  vehicles.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto v = std::make_shared<CarContainer>();
    const std::string n = std::to_string(i);
    v->Uhrzeit = "19.06.26 - 10:00:00 ";
    v->Autoname = "Volkswagen Golf 2.0 TDI Comfortline " + n;
    v->Make = "VW";
    v->Model = "Golf";
    v->Aufbau = "Limousine";
    v->Preis = std::to_string(5 + i % 40) + ".500 \x80";
    v->EZ = "03/19";
    v->KM = std::to_string(10 + i % 200) + ".000 km";
    v->KW = std::to_string(60 + i % 200) + " kW";
    v->Farbe = "silber";
    v->Ort = "D-61348 Bad Homburg";
    v->Boerse = "AutoScout24";
    v->ID = "as-" + n;
    v->URLID = n;
    v->AgentID = "AGENT" + std::to_string(i % kAgents);
    v->Telefon = "06172 123" + n;
    v->Entfernung = "12 km";
    v->ModificationTime = "2026-06-19T09:00:00";
    v->Getriebeart = "Schaltgetriebe";
    v->Kraftstoff = "Diesel";
    v->ErstelltAm = "2026-06-01T08:00:00";
    v->Bild = "https://bilder.example/" + n + ".jpg?a=1&b=2";
    v->Features = "Klima, Navi & Leder";
    vehicles.push_back(std::move(v));
  }
  return CarContainerStorage().VehiclesDocument(vehicles, -1, 0, {});
}

// Fresh agents for each load (their known keys would drop a second load).
struct Agents {
  std::vector<std::unique_ptr<suchparameter>> list;
  IdMap hashes;
  Agents() {
    for (int i = 0; i < kAgents; ++i) {
      list.push_back(std::make_unique<suchparameter>());
      list.back()->ID = "AGENT" + std::to_string(i);
    }
  }
  StoredVehicleMatching Matching() {
    StoredVehicleMatching m;
    m.findAgent = [this](const std::string& id) -> suchparameter* {
      for (const auto& a : list)
        if (a->ID == id) return a.get();
      return nullptr;
    };
    m.duplicateHashes = &hashes;
    m.suppressDuplicates = true;
    return m;
  }
};

// Seconds of one load of the file at `path` (LoadVehicles: read, lines
// joined, parsed, matched), the agents made beforehand.
double LoadFileSeconds(const std::string& path, int expected) {
  Agents agents;
  const StoredVehicleMatching matching = agents.Matching();
  CarContainerArray out;
  out.reserve(static_cast<std::size_t>(expected));
  const double start = RatioTimer::ThreadSeconds();
  const VehicleFileResult result = CarContainerStorage().LoadVehicles(out, matching, path);
  const double seconds = RatioTimer::ThreadSeconds() - start;
  if (result.counts.loaded != expected) return -1;
  return seconds;
}

// Seconds of one load of `text`, the agents made beforehand.
double LoadSeconds(const std::string& text, int expected) {
  Agents agents;
  const StoredVehicleMatching matching = agents.Matching();
  CarContainerArray out;
  out.reserve(static_cast<std::size_t>(expected));
  VehicleLoadCounts counts;
  const double start = RatioTimer::ThreadSeconds();
  CarContainerStorage().ReadVehiclesText(text, out, matching, counts);
  const double seconds = RatioTimer::ThreadSeconds() - start;
  if (counts.loaded != expected) return -1;
  return seconds;
}

// The bare baselines: pugixml with its defaults on the same bytes.
void BareParse(const std::string& text) {
  pugi::xml_document doc;
  benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()).status);
}
void BareLoadFile(const std::string& path) {
  pugi::xml_document doc;
  benchmark::DoNotOptimize(doc.load_file(path.c_str()).status);
}

void BM_LoadStoredVehicles(benchmark::State& state) {
  PinLocalTimeZone();  // as the program's main does
  const int count = static_cast<int>(state.range(0));
  const std::string text = FileText(count);
  KeepFreedMemory();
  BareParse(text);
  LoadSeconds(text, count);
  RatioTimer timer;
  for (auto _ : state) {
    timer.Base([&] { BareParse(text); });
    const double seconds = LoadSeconds(text, count);
    if (seconds < 0) {
      state.SkipWithError("vehicles lost");
      return;
    }
    timer.AddSubject(seconds);
    timer.EndIteration(state);
  }
  timer.Report(state);
  state.counters["us_per_vehicle"] = timer.SubjectSeconds() / static_cast<double>(state.iterations()) /
                                     static_cast<double>(count) * 1e6;
}

// The whole load from the file, as start-up does it, against pugixml's
// loading of the same file (read, parsed).
void BM_LoadStoredVehiclesFile(benchmark::State& state) {
  PinLocalTimeZone();
  const int count = static_cast<int>(state.range(0));
  const std::string path = "/tmp/bench_stored_vehicles_" + std::to_string(getpid()) + ".fahrzeuge";
  if (!AtomicWriteFile(path, FileText(count))) {
    state.SkipWithError("file not written");
    return;
  }
  KeepFreedMemory();
  BareLoadFile(path);
  LoadFileSeconds(path, count);
  RatioTimer timer;
  for (auto _ : state) {
    timer.Base([&] { BareLoadFile(path); });
    const double seconds = LoadFileSeconds(path, count);
    if (seconds < 0) {
      state.SkipWithError("vehicles lost");
      break;
    }
    timer.AddSubject(seconds);
    timer.EndIteration(state);
  }
  std::remove(path.c_str());
  timer.Report(state);
}

void BM_StoredVehiclesPerVehicleStaysFlat(benchmark::State& state) {
  PinLocalTimeZone();
  KeepFreedMemory();
  const std::string small = FileText(5000), large = FileText(50000);
  LoadSeconds(small, 5000);
  LoadSeconds(large, 50000);
  double smallSeconds = 0, largeSeconds = 0;
  for (auto _ : state) {
    smallSeconds += LoadSeconds(small, 5000);
    const double t = LoadSeconds(large, 50000);
    largeSeconds += t;
    state.SetIterationTime(t);
  }
  state.counters["flat_ratio"] = smallSeconds > 0 ? (largeSeconds / 50000) / (smallSeconds / 5000) : 0;
}

}  // namespace

BENCHMARK(BM_LoadStoredVehicles)->Arg(5000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadStoredVehiclesFile)->Arg(5000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StoredVehiclesPerVehicleStaysFlat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
