// A page of the Mobile feed of the maker's vehicle server (1,000 vehicles,
// MobileFeedPage.h: every element the feed fills, UTF-8 as the server sends
// it, about 1.6 MB) on the reader's own way (feeds/FeedReaderThreads.cpp):
// the records of the data set read one by one straight from the answer,
// their texts' character set repaired as they are taken (DataSetWalk,
// MobileZRServerParser::ParseNext), each vehicle marked and handed to the
// filter of its class (DispatchMobileServerVehicle) with the dealer's agents,
// within one FilterRun per page, as the reader's walk hands them, and each
// hit handed to the main window, which reads and files it (HitFiling.h).
//
//   BM_ReadPagedFeedPage: the reading alone (subject) against pugixml
//     loading the same data set into a document (base). Mark: ratio <= 2.
//   BM_PagedFeedPageToAgents/agents/reasons: reading, dispatch to 100, 500
//     or 2,000 agents and the hits filed (subject) against pugixml loading
//     the data set plus, per vehicle, the list of the agents of its class
//     looked up in a table made once per page (base). Mark: ratio <= 3.
//     Today's filter-reason file (FilterReasonFolders.h) in either state:
//     reasons 1 = being written, as until the day's cap (the rejections of
//     a page of 1,000 vehicles times 500 agents reach the 50 MiB cap after
//     about two pages; each page starts on an empty file, and the writer
//     opens it again), and the base appends the very bytes the subject
//     added to the file to a plain file; reasons 0 = past its cap, as on a
//     busy day after it.
// Fresh agents each round (outside both timed steps), so the known keys of
// the last round do not turn hits into repeats. Page-sized blocks stay in
// the heap (mallopt): otherwise whether a side gets fresh pages from the
// system, and pays their faults, changes from run to run with the heap's
// history, and the bare side's time with it: both sides warm.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <pugixml.hpp>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "BenchRatio.h"
#include "FilterReasonFolders.h"
#include "HitFiling.h"
#include "MobileFeedPage.h"
#include "feeds/DataSetWalk.h"
#include "feeds/FeedReaderThreads.h"
#include "feeds/FilterRun.h"
#include "feeds/MobileVehicleDispatch.h"
#include "feeds/MobileZRServerParser.h"
#include "feeds/ZRServerReader.h"
#include "platform/Cp1252.h"

namespace {

using namespace mobile_page;

struct PageData {
  std::string answer;   // the server's answer, UTF-8
  std::string dataSet;  // its "<NewDataSet>" element as sent
};

const PageData& ThePage() {
  static const PageData data = [] {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    Setup();
    PageData d;
    d.answer = cp1252::Cp1252ToUtf8(Answer(Page(CarMakes())));
    const std::size_t from = d.answer.find("<NewDataSet>");
    const std::string close = "</NewDataSet>";
    d.dataSet = d.answer.substr(from, d.answer.find(close) + close.size() - from);
    return d;
  }();
  return data;
}

// The reader's walk over a page; `judge` gets every vehicle.
template <class Judge>
std::size_t ReadPage(const std::string& answer, Judge judge) {
  DataSetWalk walk(answer);
  std::size_t records = 0;
  for (bool read = true;;) {
    VehicleDetails vehicle = MobileZRServerParser::ParseNext(walk, read);
    if (!read) break;
    judge(std::move(vehicle));
    ++records;
  }
  return records;
}

// pugixml's document of the data set.
void LoadBare(pugi::xml_document& doc, const std::string& dataSet) {
  if (!doc.load_buffer(dataSet.data(), dataSet.size())) std::abort();
}

void BM_ReadPagedFeedPage(benchmark::State& state) {
  UseReasonFolder(ReasonFile::kPastItsCap);
  const PageData& page = ThePage();
  RatioTimer timer;
  std::size_t records = 0;
  for (auto _ : state) {
    timer.Base([&] {
      pugi::xml_document doc;
      LoadBare(doc, page.dataSet);
      benchmark::DoNotOptimize(doc.first_child());
    });
    timer.Subject(state, [&] { records = ReadPage(page.answer, [](VehicleDetails&& v) { benchmark::DoNotOptimize(v); }); });
  }
  timer.Report(state);
  state.counters["records"] = static_cast<double>(records);
  state.counters["page_kb"] = static_cast<double>(page.answer.size()) / 1024;
}
BENCHMARK(BM_ReadPagedFeedPage)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PagedFeedPageToAgents(benchmark::State& state) {
  const bool written = state.range(1) != 0;
  const std::string folder = UseReasonFolder(written ? ReasonFile::kWritten : ReasonFile::kPastItsCap);
  const std::string file = TodaysReasonFile(folder);
  if (written) EmptyWrittenReasonFile();
  PlainAppend plain;
  const PageData& page = ThePage();
  const int agentCount = static_cast<int>(state.range(0));
  const std::vector<Make> makes = CarMakes();
  const MobileFilterSet filters;
  RatioTimer timer;
  std::size_t hits = 0, filed = 0, matches = 0, reasonBytes = 0;
  for (auto _ : state) {
    // Fresh agents and a fresh window each round, outside both timed steps.
    const AgentArray list = AgentList(makes, agentCount);
    const std::shared_ptr<const AgentSnapshot> agents = BuildAgentSnapshot(list, IgnoreConfig{});
    FilingWindow window(list);
    // Each page starts on an empty file: a page for many agents may reach
    // the cap alone.
    if (written) {
      EmptyWrittenReasonFile();
      plain.Empty();
    }
    const std::uintmax_t before = written ? std::filesystem::file_size(file) : 0;
    timer.Subject(state, [&] {
      // Each record handed over within the page's run, as the reader's walk
      // hands it; each hit to the window.
      const FilterRun run;
      ReadPage(page.answer, [&](VehicleDetails&& v) {
        const std::string hit = DispatchMobileServerVehicle(std::move(v), *agents, filters, run);
        if (!hit.empty()) window.OnHitText(hit);
      });
    });
    const std::string added = written ? BytesFrom(file, before) : std::string();
    reasonBytes += added.size();
    timer.Base([&] {
      pugi::xml_document doc;
      LoadBare(doc, page.dataSet);
      std::unordered_map<std::string_view, std::vector<const AgentCriteria*>> byClass;
      for (const AgentCriteria& agent : agents->agents) byClass[agent.marketKey].push_back(&agent);
      for (pugi::xml_node table : doc.first_child().children("Table")) {
        const auto found = byClass.find(table.child_value("cs"));
        if (found != byClass.end()) matches += found->second.size();
      }
      if (!added.empty()) plain.Write(added);
    });
    hits += static_cast<std::size_t>(window.hits);
    filed += window.Filed();
  }
  timer.Report(state);
  const double n = static_cast<double>(state.iterations());
  state.counters["hits_per_page"] = static_cast<double>(hits) / n;
  state.counters["filed_per_page"] = static_cast<double>(filed) / n;
  state.counters["reasons_kb_per_page"] = static_cast<double>(reasonBytes) / 1024 / n;
  if (written && reasonBytes == 0) state.SkipWithError("nothing written");
  benchmark::DoNotOptimize(matches);
}
BENCHMARK(BM_PagedFeedPageToAgents)
    ->ArgNames({"agents", "reasons"})
    ->ArgsProduct({{100, 500, 2000}, {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
