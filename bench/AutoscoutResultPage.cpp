// Reading an AutoScout24 result page the way the search threads do: trim,
// count, then cut every listing front to back and run every reader and
// cross-listing test on it. The figure "per_listing" is the time one listing
// costs; it must stay flat from a page of 12 listings to one of 120 (the
// threads' most per page), which holds only while listings are cut by offsets.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/MarketHosts.h"
#include "search/AutoscoutListingReader.h"
#include "../tests/search/AutoscoutPageFixture.h"

namespace {

std::string Page(int count) {
  std::vector<std::string> listings;
  for (int i = 0; i < count; ++i) {
    CarListingFields f;
    f.id = "bmw-320d-touring-" + std::to_string(i);
    listings.push_back(CarListing(f));
  }
  return CarResultPage(std::to_string(count), listings, true);
}

void BM_ReadResultPage(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string raw = Page(count);
  const MarketHosts hosts;
  for (auto _ : state) {
    const std::string page = TrimResultPage(raw);
    benchmark::DoNotOptimize(CountListings(page));
    benchmark::DoNotOptimize(ReadResultTotal(page));
    std::size_t from = 0;
    while (const auto span = NextListingSpan(page, from)) {
      const std::string_view l = std::string_view(page).substr(span->begin, span->end - span->begin);
      benchmark::DoNotOptimize(IsMobileCrossListing(l, hosts) || IsTruckscoutCrossListing(l, hosts) ||
                               IsB2bListing(l, hosts));
      for (auto reader : {ReadListingTitle, ReadListingPrice, ReadListingMileage, ReadListingFirstRegistration,
                          ReadListingPower, ReadListingGearbox, ReadListingFuel, ReadListingCountry,
                          ReadListingAddress, ReadListingSellerType, ReadListingId, ReadListingImage})
        benchmark::DoNotOptimize(reader(l));
      from = span->end;
    }
  }
  state.counters["per_listing"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ReadResultPage)->Arg(12)->Arg(120)->Unit(benchmark::kMicrosecond);
