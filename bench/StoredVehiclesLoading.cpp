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
// the same run ("flat_ratio", at most 1.2);
//   - BM_LoadStoredVehiclesAtLimit: the whole load from the file of the hit
//     container's 125,000 vehicles with long records (every field filled,
//     about 1,500 bytes a vehicle), as start-up calls it, in a fresh child
//     process: its time ("load_s", wall clock), the file's size ("file_mb"),
//     the growth of resident memory at the load's peak ("peak_mb") and what
//     the loaded vehicles hold once it is done ("held_mb"), and the peak over
//     what is held ("peak_over_held": what reading costs beyond the vehicles).
//
// Both sides warm: freed memory stays in the process (KeepFreedMemory) and
// each side runs once untimed before the iterations, so neither pays the
// first touch of its pages in the figures while the other reuses them.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include <sys/wait.h>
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

// A file of `count` vehicles as the end writes it, spread over the agents;
// with longRecords every field is filled as long as busy listings fill them.
std::string FileText(int count, bool longRecords = false) {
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
    if (longRecords) {
      v->Autoname = "Mercedes-Benz E 220 d T-Modell 9G-TRONIC Avantgarde AHK Panorama Distronic LED " + n;
      v->Source = "https://www.autoscout24.de/lst/mercedes-benz/e-220?sort=age&desc=1&ustate=N%2CU&size=20&page=1";
      v->ID = "as-" + n + "-2b7f8c1e-4d3a-4f0e-9a51-" + n;
      v->URLID = "2b7f8c1e-4d3a-4f0e-9a51-" + n;
      v->huDate = "06/2027";
      v->auDate = "06/2027";
      v->Bild = "https://prod.pictures.autoscout24.net/listing-images/2b7f8c1e-4d3a-4f0e-9a51-" + n +
                "_6f1d2e0a-1b7c-4d2e-8f3a-9c0b1a2d3e4f.jpg/640x480.webp";
      v->PricingID = "P" + n;
      v->PricingPrice = "10.490";
      v->EmissionClass = "Euro 6d-TEMP";
      v->EmissionSticker = "4 (Gr\xFCn)";
      v->Features = "ABS, Abstandstempomat, Allradantrieb, Anh\xE4ngerkupplung, Armlehne, Bluetooth, Bordcomputer, "
                    "CD, Elektr. Fensterheber, Elektr. Heckklappe, Elektr. Seitenspiegel, Elektr. Sitzeinstellung, "
                    "ESP, Freisprecheinrichtung, Head-up display, Isofix, Klimaautomatik, LED-Scheinwerfer, "
                    "Lederausstattung, Lichtsensor, Multifunktionslenkrad, Navigationssystem, Panoramadach, "
                    "Regensensor, Sitzheizung, Sprachsteuerung, Start-Stopp-Automatik, Totwinkel-Assistent, "
                    "Tuner/Radio, USB, Verkehrszeichenerkennung & Spurhalteassistent <Paket Plus>";
    }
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

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string name = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(name, 0) == 0) return std::stol(line.substr(name.size()));
  return 0;
}

// Runs `work` in a child process (a heap that has freed nothing) and returns
// the numbers it writes back.
template <std::size_t N, class F>
bool InChild(F work, std::array<double, N>& out) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::array<double, N> figures = work();
    const ssize_t w = write(fds[1], figures.data(), sizeof figures);
    _exit(w == static_cast<ssize_t>(sizeof figures) ? 0 : 1);
  }
  close(fds[1]);
  const bool read = ::read(fds[0], out.data(), sizeof out) == static_cast<ssize_t>(sizeof out);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_LoadStoredVehiclesAtLimit(benchmark::State& state) {
  PinLocalTimeZone();
  constexpr int kCount = 125000;
  const std::string path = "/tmp/bench_stored_vehicles_limit_" + std::to_string(getpid()) + ".fahrzeuge";
  // Written by a child of its own: the writer's freed memory stays out of the
  // process the load is measured in.
  std::array<double, 1> written{};
  if (!InChild([&] { return std::array<double, 1>{AtomicWriteFile(path, FileText(kCount, true)) ? 1.0 : 0.0}; },
               written) ||
      written[0] != 1.0) {
    state.SkipWithError("file not written");
    return;
  }
  std::array<double, 4> figures{};  // seconds, peak growth, held growth, vehicles
  for (auto _ : state) {
    if (!InChild([&] {
          Agents agents;
          const StoredVehicleMatching matching = agents.Matching();
          CarContainerArray out;
          // The peak from here on: writing "5" to clear_refs resets it.
          { std::ofstream("/proc/self/clear_refs") << "5"; }
          const long before = StatusKb("VmRSS");
          const auto start = std::chrono::steady_clock::now();
          const VehicleFileResult result = CarContainerStorage().LoadVehicles(out, matching, path);
          const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          const long peak = StatusKb("VmHWM"), held = StatusKb("VmRSS");
          benchmark::DoNotOptimize(out.data());
          return std::array<double, 4>{seconds, (peak - before) / 1024.0, (held - before) / 1024.0,
                                       static_cast<double>(result.counts.loaded)};
        }, figures) ||
        figures[3] != kCount) {
      state.SkipWithError("vehicles lost");
      break;
    }
    state.SetIterationTime(figures[0]);
  }
  std::error_code ec;
  state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(path, ec)) / (1024.0 * 1024.0);
  std::remove(path.c_str());
  state.counters["load_s"] = figures[0];
  state.counters["peak_mb"] = figures[1];
  state.counters["held_mb"] = figures[2];
  state.counters["peak_over_held"] = figures[2] > 0 ? figures[1] / figures[2] : 0;
}

}  // namespace

BENCHMARK(BM_LoadStoredVehiclesAtLimit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadStoredVehicles)->Arg(5000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadStoredVehiclesFile)->Arg(5000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StoredVehiclesPerVehicleStaysFlat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
