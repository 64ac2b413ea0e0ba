// A page of the Mobile feed of the maker's vehicle server (1,000 vehicles,
// MobileFeedPage.h: every element the feed fills, UTF-8 as the server sends
// it, about 1.6 MB) on the reader's own way (feeds/FeedReaderThreads.cpp):
// the records of the data set read one by one straight from the answer,
// their texts' character set repaired as they are taken (DataSetWalk,
// MobileZRServerParser::ParseNext), each vehicle marked and handed to the
// filter of its class (DispatchMobileServerVehicle) with the dealer's agents,
// within one FilterRun per page, as the reader's walk hands them.
// Today's filter-reason file has reached its cap (FilterReasonFolders.h), as
// on a busy day: the rejections of a page of 1,000 vehicles times 500 agents
// reach the 50 MiB cap after about two pages.
//
//   BM_ReadPagedFeedPage: the reading alone (subject) against pugixml
//     loading the same data set into a document (base). Mark: ratio <= 2.
//   BM_PagedFeedPageToAgents/agents: reading and dispatch to 100, 500 or
//     2,000 agents (subject) against pugixml loading the data set plus one
//     compare per vehicle and agent: each vehicle's class element against
//     each agent's market key (base). Mark: ratio <= 3.
// Fresh agents each round (outside both timed steps), so the known keys of
// the last round do not turn hits into repeats. Page-sized blocks stay in
// the heap (mallopt): otherwise whether a side gets fresh pages from the
// system, and pays their faults, changes from run to run with the heap's
// history, and the bare side's time with it.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <pugixml.hpp>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "BenchRatio.h"
#include "FilterReasonFolders.h"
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
  UseReasonFolder(ReasonFile::kPastItsCap);
  const PageData& page = ThePage();
  const int agentCount = static_cast<int>(state.range(0));
  const std::vector<Make> makes = CarMakes();
  const MobileFilterSet filters;
  RatioTimer timer;
  std::size_t hits = 0, matches = 0;
  for (auto _ : state) {
    const std::shared_ptr<const AgentSnapshot> agents = Agents(makes, agentCount);
    timer.Base([&] {
      pugi::xml_document doc;
      LoadBare(doc, page.dataSet);
      for (pugi::xml_node table : doc.first_child().children("Table")) {
        const char* vehicleClass = table.child_value("cs");
        for (const AgentCriteria& agent : agents->agents) matches += agent.marketKey == vehicleClass;
      }
    });
    timer.Subject(state, [&] {
      // Each record handed over within the page's run, as the reader's walk
      // hands it.
      const FilterRun run;
      ReadPage(page.answer, [&](VehicleDetails&& v) {
        hits += DispatchMobileServerVehicle(std::move(v), *agents, filters, run).empty() ? 0 : 1;
      });
    });
  }
  timer.Report(state);
  state.counters["hits_per_page"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(matches);
}
BENCHMARK(BM_PagedFeedPageToAgents)
    ->ArgName("agents")
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
