// Reading an easyautosale feed into listings (ParseEasyautosaleRss: the
// conversion to the program's text, the parse with the XML layer, a record
// per item with its description read, the parsed document released) next to
// a bare pugixml parse of the same bytes (load_buffer_inplace with pugixml's
// default options on a copy of the feed made before the clock starts; its
// document is released after the clock stops, as are the reader's listings),
// interleaved in one benchmark that reports "ratio" = reader / bare parse.
// Both sides warm: freed memory stays in the process (KeepFreedMemory) and
// the sides take turns, so each reuses the pages of its earlier rounds.
// And the reader's time per item at
// 100 and at 2,000 items ("ratio" = per item at 2,000 / per item at 100), which
// stays flat when the reader is linear in the feed's size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "../tests/auctions/EasyautosaleFixtures.h"
#include "ThreadClock.h"
#include "auctions/EasyautosaleRss.h"

namespace {

using easyautosale_fixtures::GeneratedFeed;

const std::string& Feed(int items) {
  static const std::string small = GeneratedFeed(100);
  static const std::string large = GeneratedFeed(2000);
  return items == 100 ? small : large;
}

void BM_FeedReaderVsBareParse(benchmark::State& state) {
  KeepFreedMemory();
  const std::string& feed = Feed(2000);
  std::int64_t ours = 0, bare = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    for (int side = 0; side < 2; ++side) {
      const bool runOurs = (side == 0) == oursFirst;
      std::string copy = feed;
      // What each side made is released after the clock stops.
      EasyautosaleFeedRead read;
      pugi::xml_document doc;
      const std::int64_t t0 = ThreadNanos();
      if (runOurs) {
        read = ParseEasyautosaleRss(std::move(copy), "VW");
        benchmark::DoNotOptimize(read.listings.size());
      } else {
        benchmark::DoNotOptimize(doc.load_buffer_inplace(copy.data(), copy.size()).status);
      }
      (runOurs ? ours : bare) += ThreadNanos() - t0;
    }
    oursFirst = !oursFirst;
  }
  state.counters["ratio"] = bare > 0 ? static_cast<double>(ours) / static_cast<double>(bare) : 0;
  state.counters["items"] = 2000;
}
BENCHMARK(BM_FeedReaderVsBareParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Twenty feeds of 100 items against one of 2,000: the same number of items.
void BM_TimePerItemAt100And2000(benchmark::State& state) {
  KeepFreedMemory();
  std::int64_t small = 0, large = 0;
  bool smallFirst = true;
  for (auto _ : state) {
    for (int side = 0; side < 2; ++side) {
      const bool runSmall = (side == 0) == smallFirst;
      const std::int64_t t0 = ThreadNanos();
      if (runSmall) {
        for (int i = 0; i < 20; ++i)
          benchmark::DoNotOptimize(ParseEasyautosaleRss(Feed(100), "VW").listings.size());
      } else {
        benchmark::DoNotOptimize(ParseEasyautosaleRss(Feed(2000), "VW").listings.size());
      }
      (runSmall ? small : large) += ThreadNanos() - t0;
    }
    smallFirst = !smallFirst;
  }
  state.counters["ratio"] = small > 0 ? static_cast<double>(large) / static_cast<double>(small) : 0;
}
BENCHMARK(BM_TimePerItemAt100And2000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
