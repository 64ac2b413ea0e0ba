// The agent file, loaded and saved the way the main window does it
// (AgentFileCommands with the program's search-request builder, the reference
// data and post codes loaded as at start-up), each next to its bare work in
// the same run, on the thread's CPU clock (BenchRatio.h):
//
//  - BM_LoadAgainstReadAndSplit/N: loading a file of N agents as the start
//    does (the file read and checked, the agents filled and bound to their
//    makes and models - their search requests wait for their first use, as in
//    the program - the day's backup, the agents handed to the list). Bare
//    side: one read of the file and a split into trimmed lines
//    (RealisticAgents.h). 1,000 realistic agents (about 10 MB) and 100,000
//    agents in the short form (about 15 MB). Both sides warm: freed memory
//    stays in the process (KeepFreedMemory), each side runs once untimed
//    before five timed iterations. (The start loads cold; the start-up
//    benchmark compares that path cold on both sides.)
//  - BM_SaveAgainstWrite/N: saving N agents as the save commands and the
//    background save do (AgentenManager::SaveSearchParameterFile builds the
//    text, AtomicWriteFile writes it through a temporary file). Bare side:
//    fwrite of the same bytes to a temporary file, fsync, rename over the file.
//  - BM_LoadAgainstBareParse: the line reader with every post-load step
//    against a bare pugixml parse of the same bytes plus a walk over every
//    element (kept from earlier rounds; wall clock).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <unistd.h>

#include "BenchRatio.h"
#include "RealisticAgents.h"
#include "ThreadClock.h"
#include "agents/AgentFileCommands.h"
#include "agents/AgentenManager.h"
#include "app/ProgramSearchUrls.h"
#include "lookup/AutoscoutLookupManager.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/XmlResources.h"
#include "lookup/ZipLocationManager.h"
#include "platform/AtomicFile.h"
#include "platform/SafeWrite.h"

namespace fs = std::filesystem;

namespace {

// A data folder of its own for the run (backups, registry), removed at exit;
// the reference data the search requests and the post codes need, loaded once.
const fs::path& DataFolder() {
  static const fs::path* folder = [] {
    // Large buffers come from the heap and stay there, so neither side pays
    // for fresh pages from the system in every iteration.
    KeepFreedMemory();
    auto* f = new fs::path(fs::temp_directory_path() / ("tamaro-bench-agentfile-" + std::to_string(getpid())));
    fs::create_directories(*f / "Suchparameter");
    setenv("TAMARO_DATA_DIR", f->c_str(), 1);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(DataFolder(), ec);
    });
    std::string mobile;
    LoadXmlResource(kMobileLookupResource, mobile);
    theMesaLookup.LoadFromXml(mobile);
    theAutoscoutLookup.LoadFromResource();
    TheZipLocationManager().ParseLocations(ZipLocationManager::LoadZipLocationsFromRescource());
    InstallSearchUrlDispatcher();
    return f;
  }();
  return *folder;
}

fs::path AgentFile(int agents) {
  const fs::path path = DataFolder() / "Suchparameter" / ("agents-" + std::to_string(agents) + ".suchparameter");
  if (!fs::exists(path))
    bench_agents::WriteWholeFile(path, agents > 10000 ? bench_agents::ShortAgentFileText(agents)
                                                      : bench_agents::FullAgentFileText(agents));
  return path;
}

// The window's side of the commands: no dialogs, no list.
class QuietHost : public AgentFileHost {
 public:
  std::string ChooseAgentFileToOpen(const std::string&) override { return {}; }
  std::string ChooseAgentFileToSave(const std::string&) override { return {}; }
  bool AskYesNo(const std::string&, const std::string&, int) override { return false; }
  void UpdateTitle(const std::string&) override {}
  void RefreshAgentList() override {}
};

void BM_LoadAgainstReadAndSplit(benchmark::State& state) {
  const fs::path path = AgentFile(static_cast<int>(state.range(0)));
  // One load of each side, untimed: both sides warm.
  const auto load = [&](RatioTimer* timer) {
    AgentArray agents;
    AgentenManager manager(agents);
    QuietHost host;
    AgentFileCommands commands(agents, manager, host);
    const auto step = [&] { benchmark::DoNotOptimize(commands.LoadSearchParameters(path.string(), false)); };
    if (timer) timer->Subject(state, step);
    else step();
    return agents.size() == static_cast<std::size_t>(state.range(0));
  };
  benchmark::DoNotOptimize(bench_agents::BareReadAndSplit(path));
  load(nullptr);
  RatioTimer timer;
  for (auto _ : state) {
    timer.Base([&] { benchmark::DoNotOptimize(bench_agents::BareReadAndSplit(path)); });
    if (!load(&timer)) state.SkipWithError("agents missing");
  }
  timer.Report(state);
  state.counters["file_mb"] = static_cast<double>(fs::file_size(path)) / 1e6;
}
BENCHMARK(BM_LoadAgainstReadAndSplit)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// fwrite to a temporary file beside the target, fsync, rename.
void BareWrite(const fs::path& target, const std::string& bytes) {
  const fs::path temp = target.string() + ".bare";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fflush(f);
  ::fsync(fileno(f));
  std::fclose(f);
  std::rename(temp.c_str(), target.c_str());
}

// The agents a save benchmark writes, and the files of its two sides.
struct SaveSetup {
  SaveSetup(int count, const std::string& name)
      : agents((DataFolder(), bench_agents::MakeAgents(count))),
        manager(agents),
        target(DataFolder() / "Suchparameter" / (name + "-" + std::to_string(count) + ".suchparameter")),
        bareTarget(DataFolder() / "Suchparameter" / (name + "-bare-" + std::to_string(count) + ".suchparameter")) {}
  AgentArray agents;
  AgentenManager manager;
  fs::path target, bareTarget;
};

void BM_SaveAgainstWrite(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  SaveSetup setup(count, "saved");
  AgentenManager& manager = setup.manager;
  const fs::path& target = setup.target;
  const fs::path& bareTarget = setup.bareTarget;
  AtomicWriteFile(target, manager.SaveSearchParameterFile());
  std::string bytes;
  ReadWholeFile(target, &bytes);
  RatioTimer timer;
  for (auto _ : state) {
    timer.Base([&] { BareWrite(bareTarget, bytes); });
    timer.Subject(state, [&] { benchmark::DoNotOptimize(AtomicWriteFile(target, manager.SaveSearchParameterFile())); });
  }
  timer.Report(state);
  state.counters["file_mb"] = static_cast<double>(bytes.size()) / 1e6;
  state.counters["subject_us_per_agent"] = timer.SubjectSeconds() / static_cast<double>(state.iterations()) * 1e6 / count;
}
BENCHMARK(BM_SaveAgainstWrite)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The save in its two parts, each on the thread's CPU clock: building the text
// (text_ms) and writing the finished text through AtomicWriteFile (write_ms),
// next to the bare write of BM_SaveAgainstWrite (base_ms). For finding where a
// slow save spends its time; the iteration time is the whole save.
void BM_SaveParts(benchmark::State& state) {
  SaveSetup setup(static_cast<int>(state.range(0)), "parts");
  AgentenManager& manager = setup.manager;
  const fs::path& target = setup.target;
  const fs::path& bareTarget = setup.bareTarget;
  const std::string bytes = manager.SaveSearchParameterFile();
  double base = 0, text = 0, write = 0;
  for (auto _ : state) {
    double t0 = RatioTimer::ThreadSeconds();
    BareWrite(bareTarget, bytes);
    double t1 = RatioTimer::ThreadSeconds();
    std::string built = manager.SaveSearchParameterFile();
    double t2 = RatioTimer::ThreadSeconds();
    benchmark::DoNotOptimize(AtomicWriteFile(target, built));
    double t3 = RatioTimer::ThreadSeconds();
    base += t1 - t0;
    text += t2 - t1;
    write += t3 - t2;
    state.SetIterationTime(t3 - t1);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["base_ms"] = base / n * 1e3;
  state.counters["text_ms"] = text / n * 1e3;
  state.counters["write_ms"] = write / n * 1e3;
}
BENCHMARK(BM_SaveParts)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->UseManualTime();

std::size_t LoadAgentFile(const fs::path& path) {
  std::string bytes;
  ReadWholeFile(path, &bytes);
  AgentArray agents;
  AgentenManager(agents).LoadSearchParameterText(bytes);
  return agents.size();
}

std::size_t ParseAndWalk(const fs::path& path) {
  std::string bytes;
  ReadWholeFile(path, &bytes);
  pugi::xml_document doc;
  // The bytes unchanged, as our XML layer hands them to pugixml.
  doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
  std::size_t seen = 0;
  struct Walker : pugi::xml_tree_walker {
    std::size_t* seen;
    bool for_each(pugi::xml_node& node) override {
      if (node.type() == pugi::node_element) *seen += std::char_traits<char>::length(node.child_value()) + 1;
      return true;
    }
  } walker;
  walker.seen = &seen;
  doc.traverse(walker);
  return seen;
}

void BM_LoadAgentFile(benchmark::State& state) {
  const fs::path path = AgentFile(1000);
  for (auto _ : state) benchmark::DoNotOptimize(LoadAgentFile(path));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
}
BENCHMARK(BM_LoadAgentFile)->Unit(benchmark::kMillisecond);

void BM_BarePugixmlParseAndWalk(benchmark::State& state) {
  const fs::path path = AgentFile(1000);
  for (auto _ : state) benchmark::DoNotOptimize(ParseAndWalk(path));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
}
BENCHMARK(BM_BarePugixmlParseAndWalk)->Unit(benchmark::kMillisecond);

void BM_LoadAgainstBareParse(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const fs::path path = AgentFile(1000);
  Clock::duration load{}, bare{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(LoadAgentFile(path));
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(ParseAndWalk(path));
    const auto t2 = Clock::now();
    load += t1 - t0;
    bare += t2 - t1;
  }
  state.counters["ratio"] = bare.count() > 0 ? static_cast<double>(load.count()) / static_cast<double>(bare.count()) : 0;
}
BENCHMARK(BM_LoadAgainstBareParse)->Unit(benchmark::kMillisecond);

}  // namespace
