// Loading an agent file of 1,000 agents (the line reader with every post-load
// step; no search request is built) next to a bare pugixml parse of the same
// bytes plus a walk over every element. Both read the file from disk in every
// iteration. BM_LoadAgainstBareParse measures the two in turns and reports
// "ratio" = load time / bare time; it must stay at 2 or below.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <malloc.h>
#include <unistd.h>

#include "agents/AgentFileFormat.h"
#include "agents/AgentenManager.h"
#include "core/ColourScheme.h"
#include "platform/SafeWrite.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAgents = 1000;

const char* const kMarkets[] = {"AutoScout24", "Mobile (PKW)", "Mobile (LKW über 7,5t)", "AutoScout24 (Moto)",
                                "Caraworld (Wohnwagen)"};
const char* const kMakes[] = {"Volkswagen", "BMW", "Mercedes-Benz", "Audi", "Škoda", "(beliebig)"};

// A file of varied agents, written once per run into the temporary folder.
const fs::path& AgentFilePath() {
  static const fs::path* path = [] {
    // Large buffers come from the heap and stay there, so neither side pays
    // for fresh pages from the system in every iteration (in a virtual
    // machine a page fault can cost more than parsing the page).
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    AgentArray agents;
    for (int i = 0; i < kAgents; ++i) {
      auto a = std::make_shared<suchparameter>();
      char id[24];
      std::snprintf(id, sizeof id, "BENCH%05d", i);
      a->ID = id;
      a->Agentname = "Agent " + std::to_string(i) + " & Co. <Süd>";
      a->Boerse = kMarkets[i % std::size(kMarkets)];
      a->Marke = kMakes[i % std::size(kMakes)];
      a->Model = i % 3 ? "Golf" : "(beliebig)";
      a->Preisbis = std::to_string(5000 + i * 250);
      a->EZvon = std::to_string(2005 + i % 15);
      a->PLZ = "8033" + std::to_string(i % 10);
      a->PLZUmkreis = "50 km";
      a->Freitext = i % 5 ? "" : "Scheckheft\r\nunfallfrei";
      a->Agentenfarbe = MakeRgb(100 + i % 150, 200, 250 - i % 100);
      a->genauPreisvon = i % 7 ? -1 : i * 100;
      a->Klimaanlage = i % 2;
      a->Navigationssystem = i % 3 == 0;
      a->Agentaktiv = i % 4 != 0;
      agents.push_back(a);
    }
    // Kept for the whole run (never destroyed), removed at exit.
    auto* p = new fs::path(fs::temp_directory_path() /
                           ("tamaro-bench-agents-" + std::to_string(getpid()) + ".suchparameter"));
    WriteFileReplacing(*p, WriteAgentFileText(agents, 0, "BENCH"));
    std::atexit([] {
      std::error_code ec;
      fs::remove(AgentFilePath(), ec);
    });
    return p;
  }();
  return *path;
}

std::size_t LoadAgentFile() {
  std::string bytes;
  ReadWholeFile(AgentFilePath(), &bytes);
  AgentArray agents;
  AgentenManager(agents).LoadSearchParameterText(bytes);
  return agents.size();
}

std::size_t ParseAndWalk() {
  std::string bytes;
  ReadWholeFile(AgentFilePath(), &bytes);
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
  AgentFilePath();
  for (auto _ : state) benchmark::DoNotOptimize(LoadAgentFile());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(AgentFilePath())));
}
BENCHMARK(BM_LoadAgentFile)->Unit(benchmark::kMillisecond);

void BM_BarePugixmlParseAndWalk(benchmark::State& state) {
  AgentFilePath();
  for (auto _ : state) benchmark::DoNotOptimize(ParseAndWalk());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(AgentFilePath())));
}
BENCHMARK(BM_BarePugixmlParseAndWalk)->Unit(benchmark::kMillisecond);

void BM_LoadAgainstBareParse(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  AgentFilePath();
  Clock::duration load{}, bare{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(LoadAgentFile());
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(ParseAndWalk());
    const auto t2 = Clock::now();
    load += t1 - t0;
    bare += t2 - t1;
  }
  state.counters["ratio"] = bare.count() > 0 ? static_cast<double>(load.count()) / static_cast<double>(bare.count()) : 0;
}
BENCHMARK(BM_LoadAgainstBareParse)->Unit(benchmark::kMillisecond);

}  // namespace
